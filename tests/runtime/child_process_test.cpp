#include "runtime/ChildProcess.h"
#include "runtime/Ui.h"
#include "tests/support/ScriptedUi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

rt::ChildRun shell(const QString& script, const rt::ChildLimits& limits = {}, const QByteArray& input = {})
{
    return rt::runLimited(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, input, limits);
}

} // namespace

// The child gets the input, its answer and exit code come back, and it runs
// under a processor-time limit one second above the wall-clock limit and an
// address-space limit (not under AddressSanitizer, which reserves terabytes).
TEST(ChildProcess, RunsTheChildOnItsInputUnderTheLimits)
{
    const rt::ChildRun echo = shell(QStringLiteral("cat; exit 3"), {}, "bytes\n");
    EXPECT_EQ(echo.outcome, rt::ChildRun::Finished);
    EXPECT_EQ(echo.exitCode, 3);
    EXPECT_EQ(echo.output, "bytes\n");
    // Input larger than any pipe holds comes back whole; a child that never
    // reads it leaves the editor standing.
    const QByteArray large(3 << 20, 'x');
    EXPECT_EQ(shell(QStringLiteral("cat"), {}, large).output, large);
    EXPECT_EQ(shell(QStringLiteral("exit 4"), {}, large).exitCode, 4);

    rt::ChildLimits limits;
    limits.seconds = 4;
    limits.memoryBytes = 256LL << 20;
    const rt::ChildRun run = shell(QStringLiteral("ulimit -t; ulimit -v"), limits);
    ASSERT_EQ(run.outcome, rt::ChildRun::Finished);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(run.output, "5\nunlimited\n");
#else
    EXPECT_EQ(run.output, "5\n262144\n");
#endif
}

TEST(ChildProcess, AChildPastItsTimeIsKilledWhileTheEventPumpRuns)
{
    bool busyMeanwhile = false;
    scriptedUi().onPumpAsked = [&] { busyMeanwhile = rt::BusyFlag; };
    rt::ChildLimits limits;
    limits.seconds = 1;
    QElapsedTimer clock;
    clock.start();
    const rt::ChildRun run = shell(QStringLiteral("sleep 30"), limits);
    EXPECT_EQ(run.outcome, rt::ChildRun::TimedOut);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_GT(scriptedUi().pumpAskedCount, 10);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(rt::BusyFlag);
}

TEST(ChildProcess, ACrashIsToldApartFromAnAnswer)
{
    const rt::ChildRun crash = shell(QStringLiteral("kill -SEGV $$"));
    EXPECT_EQ(crash.outcome, rt::ChildRun::Crashed);
    EXPECT_EQ(crash.exitCode, SIGSEGV);
    const rt::ChildRun missing = rt::runLimited(QStringLiteral("/nonexistent/program"), {}, {}, {});
    EXPECT_EQ(missing.outcome, rt::ChildRun::NotStarted);
    EXPECT_FALSE(missing.startError.isEmpty());
}

// A crash leaves no core file in the working folder even where the user
// allows cores of any size. Where the system hands cores to a program
// instead, the limit the child reports is what shows it.
TEST(ChildProcess, ACrashLeavesNoCoreFile)
{
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &before), 0);
    const rlimit unlimited{before.rlim_max, before.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &unlimited), 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString drawer = dir.filePath(QStringLiteral("drawer"));
    QFile script(drawer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nulimit -c > limit\nkill -SEGV $$\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const rt::ChildRun run = rt::runLimited(drawer, {}, {}, {});
    QDir::setCurrent(previous);
    ::setrlimit(RLIMIT_CORE, &before);
    EXPECT_EQ(run.outcome, rt::ChildRun::Crashed);
    QFile limit(dir.filePath(QStringLiteral("limit")));
    ASSERT_TRUE(limit.open(QIODevice::ReadOnly));
    EXPECT_EQ(limit.readAll().toStdString(), "0\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString(), "drawer limit");
}

// A child that goes on taking memory is stopped: where the address space is
// limited its allocation fails, elsewhere the editor sees its memory grow and
// kills it. Either way it never holds the memory for long.
TEST(ChildProcess, AChildTakingTooMuchMemoryIsStopped)
{
    rt::ChildLimits limits;
    limits.seconds = 20;
    limits.memoryBytes = 64LL << 20;
    QElapsedTimer clock;
    clock.start();
    const rt::ChildRun run =
        shell(QStringLiteral("x=$(yes x | head -c 400000000); sleep 30"), limits);
    EXPECT_LT(clock.elapsed(), 15000);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(run.outcome, rt::ChildRun::OutOfMemory);
#else
    // Its shell dies of the failed allocation.
    EXPECT_TRUE(run.outcome == rt::ChildRun::Crashed || (run.outcome == rt::ChildRun::Finished && run.exitCode != 0))
        << run.outcome;
#endif
}
