#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Starting mp3enc: never through a shell, every argument handed over byte for byte.
namespace Launch {

// Results, as the program has always reported them: 42 for a started encoder, a number from 1 to 32
// for a failure.
inline constexpr int Started = 42;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int OutOfMemory = 8;
inline constexpr int BadFormat = 11;
inline constexpr int OtherFailure = 31;

inline bool Failed(int result)
{
    return result >= 1 && result <= 32;
}

// The encoder's absolute path in an application directory (a trailing separator is optional).
QString EncoderPath(const QString &applicationDirectory);

// A result code for an errno value from the start of a process.
int ResultOfErrno(int error);

} // namespace Launch

// An encoder started for one file of a batch: its process and the read ends of its two pipes.
struct EncoderProcess
{
    int result = Launch::OtherFailure;
    pid_t pid = -1;
    int reportFd = -1; // the encoder writes its reports to descriptor 3, the other end of this pipe
    int errorFd = -1;  // the encoder's standard error
};

// The descriptor number the encoder finds its report pipe on; it follows "--nwh" on its command line.
inline constexpr int ReportDescriptor = 3;

// Starts the encoder of the application directory, in that directory, with a fresh report pipe as
// descriptor 3 and its standard error on a second pipe; standard input and output are /dev/null. The read
// ends come back non-blocking and close-on-exec. The encoder is detached (its own session) and is never
// stopped by the program; reap it by pid (ChildReaper) once its report pipe has closed.
EncoderProcess LaunchEncoder(const QString &applicationDirectory, const QStringList &arguments);

// The start-up hand-off: starts the encoder of the application directory in workingDirectory with the
// arguments unchanged, standard input, output and error inherited and no report channel. Returns the
// launch result. Nobody waits for this encoder: the program ends right after.
int LaunchEncoderDetached(const QString &applicationDirectory, const QByteArray &workingDirectory,
                          const QList<QByteArray> &arguments);
