#pragma once

#include "UniqueFd.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/types.h>

// The outcome of starting mp3enc. The numbers are the ones the run trace and the "Exec Err:" message have
// always shown: 42 for a started encoder, a number from 1 to 32 for a failure.
enum class LaunchResult : int {
    Started = 42,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    OutOfMemory = 8,
    BadFormat = 11,
    OtherFailure = 31,
};

// Starting mp3enc: never through a shell, every argument handed over byte for byte.
namespace Launch {

// The number a person or the trace sees.
constexpr int Code(LaunchResult result)
{
    return int(result);
}
constexpr bool Failed(LaunchResult result)
{
    return result != LaunchResult::Started;
}

// The encoder's absolute path in an application directory (a trailing separator is optional).
QString EncoderPath(const QString &applicationDirectory);

// The result for an errno value from the start of a process.
LaunchResult ResultOfErrno(int error);

} // namespace Launch

// An encoder started for one file of a batch: its process and the read ends of its two pipes.
struct EncoderProcess
{
    LaunchResult result = LaunchResult::OtherFailure;
    pid_t pid = -1;
    UniqueFd reports;   // the encoder writes its reports to descriptor 3, the other end of this pipe
    UniqueFd errors;    // the encoder's standard error
    UniqueFd exitWatch; // readable once the encoder has ended (a process descriptor); invalid where the
                        // system offers none
};

// The descriptor number the encoder finds its report pipe on; it follows "--nwh" on its command line.
inline constexpr int ReportDescriptor = 3;

// Starts the encoder of the application directory, in that directory, with a fresh report pipe as
// descriptor 3 and its standard error on a second pipe; standard input and output are /dev/null. The read
// ends come back non-blocking and close-on-exec. The encoder is detached (its own session) and is never
// stopped by the program; whoever keeps the result reaps it by pid (ProgressChannel does).
EncoderProcess LaunchEncoder(const QString &applicationDirectory, const QStringList &arguments);

// The encoder asked to print something (--print-tags): its process and the read ends of its standard output
// and standard error.
struct PrintingEncoder
{
    LaunchResult result = LaunchResult::OtherFailure;
    pid_t pid = -1;
    UniqueFd output;
    UniqueFd errors;
    UniqueFd exitWatch; // as for EncoderProcess
};

// Starts the encoder of the application directory in the current directory, so that relative paths mean what
// they mean to the caller, with the arguments byte for byte (a name need not be UTF-8); standard input is
// /dev/null, standard output and error go to pipes whose read ends come back non-blocking and close-on-exec.
// Its own session, as for a conversion; whoever keeps the result stops and reaps it.
PrintingEncoder LaunchPrintingEncoder(const QString &applicationDirectory, const QList<QByteArray> &arguments);

// The start-up hand-off: the encoder of the application directory started in the caller's directory with
// the program's arguments unchanged, its standard streams the caller's, no report channel. The program waits
// for it and ends as it ends, so that "corvalen in.wav out.mp3 && rm in.wav" removes nothing after a failure.
// The encoder has a session of its own (as every encoder the program starts): the terminal's Ctrl+C reaches only
// the program, which passes SIGINT, SIGTERM and SIGHUP on to it, so that it removes its unfinished output.
class HandOff
{
public:
    // How the encoder ended: its exit status, or the signal that ended it (then 0 and the status 128 + it).
    struct End
    {
        int exitStatus = 0;
        int signal = 0;
    };

    // From here on, those three signals wait until wait() can pass them on: none may end the program while
    // its encoder goes on alone.
    HandOff();
    ~HandOff();
    HandOff(const HandOff &) = delete;
    HandOff &operator=(const HandOff &) = delete;

    LaunchResult start(const QString &applicationDirectory, const QByteArray &workingDirectory,
                       const QList<QByteArray> &arguments);
    // Waits for the started encoder, passing the signals on meanwhile.
    End wait();

private:
    pid_t m_pid = -1;
    bool m_blocked = false;
    sigset_t m_previousMask;
};
