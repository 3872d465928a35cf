#include "runtime/ChildProcess.h"

#include "runtime/Ui.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

// AddressSanitizer reserves terabytes of address space at start: a program
// built with it cannot run under an address-space limit.
#if defined(__SANITIZE_ADDRESS__)
#define KV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ADDRESS_SANITIZER 1
#endif
#endif

namespace rt {

namespace {

constexpr bool kAddressSpaceLimited =
#ifdef KV_ADDRESS_SANITIZER
    false;
#else
    true;
#endif

// How often the limits are looked at while the child writes nothing.
constexpr int kPollMs = 20;
// Read or sent at most this much at a time.
constexpr qint64 kPiece = 64 * 1024;

// The child's resident memory in bytes; 0 when it cannot be read.
qint64 residentBytes(qint64 pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readLine().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { close(); }
    void close()
    {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// One of the child's standard streams. They are read and written here, not
// through QProcess, which would keep everything the child writes.
struct Stream {
    Fd ours, childs;
};

// Standard input is a socket rather than a pipe: sending to a child that no
// longer reads then fails instead of raising SIGPIPE in the editor.
bool openStreams(Stream& in, Stream& out, Stream& err)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    in.ours.fd = ends[0], in.childs.fd = ends[1];
    for (Stream* s : {&out, &err}) {
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        s->ours.fd = ends[0], s->childs.fd = ends[1];
    }
    for (Stream* s : {&in, &out, &err}) ::fcntl(s->ours.fd, F_SETFL, O_NONBLOCK);
    return true;
}

// Sends what the child takes now of the rest of input. Our end closes once
// all is sent or the child stopped reading: the child sees its input end.
void feed(Fd& to, const QByteArray& input, qint64& sent)
{
    while (sent < input.size()) {
        const ssize_t n =
            ::send(to.fd, input.constData() + sent, size_t(std::min(input.size() - sent, kPiece)), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EAGAIN)
            return;
        else if (n == 0 || errno != EINTR)
            break;
    }
    to.close();
}

// Adds what the child has written to data, up to limit bytes in all. One
// byte more is read to see that it wrote more than that: false when it did.
bool take(Fd& from, QByteArray& data, qint64 limit)
{
    char piece[kPiece];
    for (int i = 0; i < 16 && from.fd >= 0; ++i) {
        const qint64 room = limit > 0 ? limit - data.size() + 1 : kPiece;
        const ssize_t n = ::read(from.fd, piece, size_t(std::min(room, kPiece)));
        if (n > 0 && limit > 0 && data.size() + n > limit) {
            data.append(piece, limit - data.size());
            return false;
        }
        if (n > 0)
            data.append(piece, n);
        else if (n < 0 && errno == EAGAIN)
            break;
        else if (n == 0 || errno != EINTR)
            from.close();
    }
    return true;
}

} // namespace

ChildRun runLimited(const QString& program, const QStringList& arguments, const QByteArray& input,
                    const ChildLimits& limits)
{
    ChildRun run;
    Stream in, out, err;
    if (!openStreams(in, out, err)) {
        run.startError = QString::fromLocal8Bit(std::strerror(errno));
        return run;
    }
    QProcess process;
    // QProcess only starts the child and waits for it; the streams are ours.
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    const rlim_t cpuSeconds = limits.seconds > 0 ? rlim_t(limits.seconds) + 1 : 0;
    const rlim_t memory = limits.memoryBytes > 0 ? rlim_t(limits.memoryBytes) : 0;
    const int streams[3] = {in.childs.fd, out.childs.fd, err.childs.fd};
    // Runs in the child before the program starts: only system calls here.
    process.setChildProcessModifier([cpuSeconds, memory, streams] {
        for (int i = 0; i < 3; ++i) ::dup2(streams[i], i);
        // The child goes when the editor goes, however the editor ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (cpuSeconds > 0) {
            const rlimit cpu{cpuSeconds, cpuSeconds};
            ::setrlimit(RLIMIT_CPU, &cpu);
        }
        // A crash or the processor-time signal leaves no core file in the user's folder.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (kAddressSpaceLimited && memory > 0) {
            const rlimit space{memory, memory};
            ::setrlimit(RLIMIT_AS, &space);
        }
    });
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        run.startError = process.errorString();
        return run;
    }
    for (Stream* s : {&in, &out, &err}) s->childs.close();
    BusyGuard busy;
    const auto stop = [&](ChildRun::Outcome why) {
        run.outcome = why;
        process.kill();
        process.waitForFinished();
        return run;
    };
    qint64 sent = 0;
    for (;;) {
        pollfd waits[3];
        nfds_t count = 0;
        if (in.ours.fd >= 0) waits[count++] = {in.ours.fd, POLLOUT, 0};
        for (Stream* s : {&out, &err})
            if (s->ours.fd >= 0) waits[count++] = {s->ours.fd, POLLIN, 0};
        if (count > 0)
            ::poll(waits, count, kPollMs);
        else
            process.waitForFinished(kPollMs);
        if (in.ours.fd >= 0) feed(in.ours, input, sent);
        if (!take(out.ours, run.output, limits.outputBytes)) return stop(ChildRun::TooMuchOutput);
        if (!take(err.ours, run.errors, limits.errorBytes)) return stop(ChildRun::TooMuchErrors);
        if (process.state() == QProcess::NotRunning || process.waitForFinished(0)) break;
        if (limits.seconds > 0 && clock.elapsed() > qint64(limits.seconds) * 1000) return stop(ChildRun::TimedOut);
        if (limits.memoryBytes > 0 && residentBytes(process.processId()) > limits.memoryBytes)
            return stop(ChildRun::OutOfMemory);
        DoEvents();
    }
    // What it wrote just before it ended.
    if (!take(out.ours, run.output, limits.outputBytes)) return stop(ChildRun::TooMuchOutput);
    if (!take(err.ours, run.errors, limits.errorBytes)) return stop(ChildRun::TooMuchErrors);
    run.exitCode = process.exitCode();
    run.outcome = ChildRun::Finished;
    if (process.exitStatus() == QProcess::CrashExit) {
        // Past the processor-time limit the system ends the child by signal.
        const bool overTime =
            run.exitCode == SIGXCPU || (limits.seconds > 0 && clock.elapsed() > qint64(limits.seconds) * 1000);
        run.outcome = overTime ? ChildRun::TimedOut : ChildRun::Crashed;
    }
    return run;
}

} // namespace rt
