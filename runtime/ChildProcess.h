#pragma once
// Running a helper program under limits: what it is given, how long it may
// take, how much memory it may hold and how much it may write. The caller
// waits with the event pump running, and a crash, a time-out, too much memory
// or too much written is told apart from an answer.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rt {

// A limit of 0 is none.
struct ChildLimits {
    int seconds = 0;         // wall-clock time
    qint64 memoryBytes = 0;  // address space, or resident memory where that cannot be limited
    qint64 outputBytes = 0;  // standard output
    qint64 errorBytes = 0;   // standard error
};

struct ChildRun {
    enum Outcome { Finished, Crashed, TimedOut, OutOfMemory, TooMuchOutput, TooMuchErrors, NotStarted };
    Outcome outcome = NotStarted;
    int exitCode = 0;     // when Finished; the signal when Crashed
    QByteArray output;    // standard output
    QByteArray errors;    // standard error
    QString startError;   // when NotStarted
};

// Runs program with input on its standard input and waits for it within the
// limits; busy meanwhile, with the event pump running. A run over the limits
// is killed; no more than the limits of what it writes is ever read.
ChildRun runLimited(const QString& program, const QStringList& arguments, const QByteArray& input,
                    const ChildLimits& limits);

} // namespace rt
