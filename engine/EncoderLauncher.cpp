/*
 * Starts mp3enc with posix_spawn in three ways: a conversion with a report pipe on descriptor 3
 * and standard error piped, a printing run with standard output and error piped, and a start-up
 * hand-off that shares the caller's streams and is waited for. Each start builds a SpawnSetup,
 * giving the child its own session, an empty signal mask and default dispositions, then adds the
 * file actions of its mode. Start failures become LaunchResult codes through ResultOfErrno.
 * HandOff blocks SIGINT, SIGTERM and SIGHUP from construction until wait, where a handler forwards
 * them to the encoder through a global pid.
 */
#include "EncoderLauncher.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// Every child gets the program's current environment unchanged.
extern char **environ;

namespace {

struct Pipe
{
    UniqueFd read;
    UniqueFd write;
};

// A pipe whose ends are close-on-exec and lie above descriptor 3, so that the child's dup2 onto 2 and 3
// always copies them (a dup2 of a descriptor onto itself would keep close-on-exec).
bool makePipe(Pipe &pipe)
{
    int fds[2];
    // pipe2 sets close-on-exec on both ends at once, so a process started by another thread cannot
    // inherit them.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    UniqueFd ends[2] = {UniqueFd(fds[0]), UniqueFd(fds[1])};
    for (UniqueFd &end : ends) {
        // An end numbered 0 to 3 is replaced by a close-on-exec copy at the lowest free number
        // from 4; e.g. with 0 to 2 taken, pipe2 gives 3 and 4, and 3 becomes 5.
        if (end.get() <= ReportDescriptor)
            end = UniqueFd(::fcntl(end.get(), F_DUPFD_CLOEXEC, ReportDescriptor + 1));
        // A failed pipe2 or fcntl leaves errno set for the caller to map with ResultOfErrno.
        if (!end)
            return false;
    }
    pipe.read = std::move(ends[0]);
    pipe.write = std::move(ends[1]);
    return true;
}

void makeNonBlocking(const UniqueFd &fd)
{
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK);
}

// A descriptor that becomes readable when the process ends, so that its end is seen without polling.
UniqueFd exitWatchOf(pid_t pid)
{
#ifdef SYS_pidfd_open
    // Called by syscall number; a -1 failure gives an invalid descriptor, as the branch without
    // the call does.
    return UniqueFd(int(::syscall(SYS_pidfd_open, pid, 0)));
#else
    Q_UNUSED(pid);
    return {};
#endif
}

bool isDirectory(const QByteArray &path)
{
    struct stat st
    {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

class SpawnSetup
{
public:
    SpawnSetup()
    {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
        // Its own session: Ctrl+C in the caller's terminal must not stop a conversion. No signal of ours
        // is blocked or ignored in the encoder.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        ::posix_spawnattr_setsigmask(&attributes, &none);
        ::posix_spawnattr_setsigdefault(&attributes, &all);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }

    // Starts program with argv[0] = program; returns 0 or an errno value.
    int spawn(pid_t *pid, const QByteArray &program, const QList<QByteArray> &arguments)
    {
        // The copies give writable char pointers for argv; they live until posix_spawn has
        // returned.
        QList<QByteArray> storage;
        storage.reserve(arguments.size() + 1);
        storage.append(program);
        storage.append(arguments);
        std::vector<char *> argv;
        argv.reserve(size_t(storage.size()) + 1);
        for (QByteArray &argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // posix_spawn takes program as a path with no PATH search, so EncoderPath must give the
        // full path.
        return ::posix_spawn(pid, program.constData(), &actions, &attributes, argv.data(), environ);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Failures that can be told before the start: a missing folder is "path not found".
bool foldersExist(const QByteArray &applicationDirectory, const QByteArray &workingDirectory)
{
    // A path that exists but is not a folder counts as missing too.
    return isDirectory(applicationDirectory) && isDirectory(workingDirectory);
}

} // namespace

namespace Launch {

QString EncoderPath(const QString &applicationDirectory)
{
    // Absolute: the encoder starts in another directory than ours.
    return QDir(applicationDirectory.isEmpty() ? QStringLiteral(".") : applicationDirectory)
        .absoluteFilePath(QStringLiteral("mp3enc"));
}

LaunchResult ResultOfErrno(int error)
{
    // E.g. EACCES on a non-executable mp3enc gives AccessDenied, 5; any unlisted errno gives
    // OtherFailure, 31.
    switch (error) {
    case ENOENT:
        return LaunchResult::FileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return LaunchResult::PathNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return LaunchResult::AccessDenied;
    case ENOMEM:
    case EAGAIN:
        return LaunchResult::OutOfMemory;
    case ENOEXEC:
    case ELIBBAD:
        return LaunchResult::BadFormat;
    default:
        return LaunchResult::OtherFailure;
    }
}

} // namespace Launch

EncoderProcess LaunchEncoder(const QString &applicationDirectory, const QStringList &arguments)
{
    EncoderProcess process;
    const QByteArray directory =
        QFile::encodeName(applicationDirectory.isEmpty() ? QStringLiteral(".") : applicationDirectory);
    // One folder checked twice: the encoder both lives in it and runs in it.
    if (!foldersExist(directory, directory)) {
        process.result = LaunchResult::PathNotFound;
        return process;
    }
    Pipe reports;
    Pipe errors;
    if (!makePipe(reports) || !makePipe(errors)) {
        // errno still holds the error of the pipe2 or fcntl that failed.
        process.result = Launch::ResultOfErrno(errno);
        return process;
    }

    SpawnSetup setup;
    ::posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&setup.actions, errors.write.get(), 2);
    ::posix_spawn_file_actions_adddup2(&setup.actions, reports.write.get(), ReportDescriptor);
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, ReportDescriptor + 1);
    ::posix_spawn_file_actions_addchdir_np(&setup.actions, directory.constData());

    QList<QByteArray> encoded;
    encoded.reserve(arguments.size());
    for (const QString &argument : arguments)
        encoded.append(QFile::encodeName(argument));

    pid_t pid = -1;
    const int error = setup.spawn(&pid, QFile::encodeName(Launch::EncoderPath(applicationDirectory)), encoded);
    if (error != 0) {
        process.result = Launch::ResultOfErrno(error);
        return process;
    }
    // Our write ends go now: the pipes reach end of file exactly when the encoder is done with them.
    reports.write.reset();
    errors.write.reset();
    makeNonBlocking(reports.read);
    makeNonBlocking(errors.read);
    process.result = LaunchResult::Started;
    process.pid = pid;
    process.reports = std::move(reports.read);
    process.errors = std::move(errors.read);
    // May be invalid where pidfd_open fails; the other fields are set either way.
    process.exitWatch = exitWatchOf(pid);
    return process;
}

// Unlike LaunchEncoder there is no folder check and no chdir: the child keeps the caller's
// directory, and every descriptor from 3 up is closed since there is no report pipe.
PrintingEncoder LaunchPrintingEncoder(const QString &applicationDirectory, const QList<QByteArray> &arguments)
{
    PrintingEncoder process;
    Pipe output;
    Pipe errors;
    if (!makePipe(output) || !makePipe(errors)) {
        process.result = Launch::ResultOfErrno(errno);
        return process;
    }

    SpawnSetup setup;
    ::posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&setup.actions, output.write.get(), 1);
    ::posix_spawn_file_actions_adddup2(&setup.actions, errors.write.get(), 2);
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    pid_t pid = -1;
    const int error = setup.spawn(&pid, QFile::encodeName(Launch::EncoderPath(applicationDirectory)), arguments);
    if (error != 0) {
        process.result = Launch::ResultOfErrno(error);
        return process;
    }
    output.write.reset();
    errors.write.reset();
    makeNonBlocking(output.read);
    makeNonBlocking(errors.read);
    process.result = LaunchResult::Started;
    process.pid = pid;
    process.output = std::move(output.read);
    process.errors = std::move(errors.read);
    process.exitWatch = exitWatchOf(pid);
    return process;
}

namespace {

// The signals HandOff holds back and forwards; each index pairs with a saved action in wait.
constexpr int PassedOn[] = {SIGINT, SIGTERM, SIGHUP};

// The encoder the signals go to; only the handler and HandOff::wait touch it.
volatile sig_atomic_t g_handOffPid = -1;

// Runs as a signal handler, so it calls only kill, which is async-signal-safe, and restores errno
// so the interrupted code sees its own value.
void passOn(int signalNumber)
{
    const int saved = errno;
    const pid_t pid = g_handOffPid;
    if (pid > 0)
        ::kill(pid, signalNumber);
    errno = saved;
}

} // namespace

HandOff::HandOff()
{
    sigset_t passedOn;
    sigemptyset(&passedOn);
    for (const int number : PassedOn)
        sigaddset(&passedOn, number);
    // Blocking keeps a Ctrl+C pending from here until wait, so the program cannot end between
    // starting the encoder and being ready to forward; m_blocked records whether the old mask must
    // come back.
    m_blocked = ::pthread_sigmask(SIG_BLOCK, &passedOn, &m_previousMask) == 0;
}

HandOff::~HandOff()
{
    // Restores the mask only where wait has not already done so.
    if (m_blocked)
        ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

LaunchResult HandOff::start(const QString &applicationDirectory, const QByteArray &workingDirectory,
                            const QList<QByteArray> &arguments)
{
    const QByteArray directory =
        QFile::encodeName(applicationDirectory.isEmpty() ? QStringLiteral(".") : applicationDirectory);
    // An empty working directory means the caller's current one.
    const QByteArray working = workingDirectory.isEmpty() ? QByteArrayLiteral(".") : workingDirectory;
    if (!foldersExist(directory, working))
        return LaunchResult::PathNotFound;

    SpawnSetup setup; // the encoder's signal mask is empty, whatever ours is now
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    ::posix_spawn_file_actions_addchdir_np(&setup.actions, working.constData());

    pid_t pid = -1;
    const int error = setup.spawn(&pid, QFile::encodeName(Launch::EncoderPath(applicationDirectory)), arguments);
    if (error != 0)
        return Launch::ResultOfErrno(error);
    m_pid = pid;
    return LaunchResult::Started;
}

HandOff::End HandOff::wait()
{
    // Nothing was started: status 1, as for any failure.
    if (m_pid <= 0)
        return {1, 0};
    // Published before the handler is installed, so the first forwarded signal already finds the
    // pid.
    g_handOffPid = m_pid;
    struct sigaction action = {};
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes calls a forwarded signal interrupts; waitpid is still retried by hand
    // below.
    action.sa_flags = SA_RESTART;
    struct sigaction previous[std::size(PassedOn)] = {};
    for (size_t k = 0; k < std::size(PassedOn); ++k) {
        ::sigaction(PassedOn[k], nullptr, &previous[k]);
        // A signal that whoever started us ignores (nohup, a background job) stays ignored.
        if (previous[k].sa_handler != SIG_IGN)
            ::sigaction(PassedOn[k], &action, nullptr);
    }
    // Signals that came while the encoder started are passed on now.
    if (m_blocked)
        ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    m_blocked = false;

    int status = 0;
    pid_t ended;
    // Retried on EINTR, since a forwarded signal can interrupt waitpid; any other error ends the
    // wait.
    while ((ended = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // Cleared before the old actions return, so a signal landing in passOn meanwhile forwards
    // nothing.
    g_handOffPid = -1;
    for (size_t k = 0; k < std::size(PassedOn); ++k)
        ::sigaction(PassedOn[k], &previous[k], nullptr);
    m_pid = -1;
    if (ended < 0)
        return {1, 0};
    // E.g. an encoder ended by SIGINT (2) gives exit status 130 and signal 2, as shells report it.
    if (WIFSIGNALED(status))
        return {128 + WTERMSIG(status), WTERMSIG(status)};
    // A normal exit passes the encoder's own status on, e.g. {0, 0} after success.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 1, 0};
}
