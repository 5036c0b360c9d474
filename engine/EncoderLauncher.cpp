#include "EncoderLauncher.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char **environ;

namespace {

// Owns a descriptor until it is handed on.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }

    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

struct Pipe
{
    Descriptor read;
    Descriptor write;
};

// A pipe whose ends are close-on-exec and lie above descriptor 3, so that the child's dup2 onto 2 and 3
// always copies them (a dup2 of a descriptor onto itself would keep close-on-exec).
bool makePipe(Pipe &pipe)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    for (int &fd : fds) {
        if (fd <= ReportDescriptor) {
            const int raised = ::fcntl(fd, F_DUPFD_CLOEXEC, ReportDescriptor + 1);
            ::close(fd);
            fd = raised;
        }
    }
    pipe.read.reset(fds[0]);
    pipe.write.reset(fds[1]);
    return fds[0] >= 0 && fds[1] >= 0;
}

bool isDirectory(const QByteArray &path)
{
    struct stat st
    {};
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
        QList<QByteArray> storage;
        storage.reserve(arguments.size() + 1);
        storage.append(program);
        storage.append(arguments);
        std::vector<char *> argv;
        argv.reserve(size_t(storage.size()) + 1);
        for (QByteArray &argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        return ::posix_spawn(pid, program.constData(), &actions, &attributes, argv.data(), environ);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Failures that can be told before the start: a missing folder is "path not found".
int precheck(const QByteArray &applicationDirectory, const QByteArray &workingDirectory)
{
    if (!isDirectory(applicationDirectory) || !isDirectory(workingDirectory))
        return Launch::PathNotFound;
    return 0;
}

} // namespace

namespace Launch {

QString EncoderPath(const QString &applicationDirectory)
{
    // Absolute: the encoder starts in another directory than ours.
    return QDir(applicationDirectory.isEmpty() ? QStringLiteral(".") : applicationDirectory)
        .absoluteFilePath(QStringLiteral("mp3enc"));
}

int ResultOfErrno(int error)
{
    switch (error) {
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return PathNotFound;
    case EACCES:
    case EPERM:
    case ETXTBSY:
        return AccessDenied;
    case ENOMEM:
    case EAGAIN:
        return OutOfMemory;
    case ENOEXEC:
    case ELIBBAD:
        return BadFormat;
    default:
        return OtherFailure;
    }
}

} // namespace Launch

EncoderProcess LaunchEncoder(const QString &applicationDirectory, const QStringList &arguments)
{
    EncoderProcess process;
    const QByteArray directory =
        QFile::encodeName(applicationDirectory.isEmpty() ? QStringLiteral(".") : applicationDirectory);
    if (const int failure = precheck(directory, directory)) {
        process.result = failure;
        return process;
    }
    Pipe reports;
    Pipe errors;
    if (!makePipe(reports) || !makePipe(errors)) {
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
    ::fcntl(reports.read.get(), F_SETFL, ::fcntl(reports.read.get(), F_GETFL) | O_NONBLOCK);
    ::fcntl(errors.read.get(), F_SETFL, ::fcntl(errors.read.get(), F_GETFL) | O_NONBLOCK);
    process.result = Launch::Started;
    process.pid = pid;
    process.reportFd = reports.read.release();
    process.errorFd = errors.read.release();
    return process;
}

int LaunchEncoderDetached(const QString &applicationDirectory, const QByteArray &workingDirectory,
                          const QList<QByteArray> &arguments)
{
    const QByteArray directory =
        QFile::encodeName(applicationDirectory.isEmpty() ? QStringLiteral(".") : applicationDirectory);
    const QByteArray working = workingDirectory.isEmpty() ? QByteArrayLiteral(".") : workingDirectory;
    if (const int failure = precheck(directory, working))
        return failure;

    SpawnSetup setup;
    ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    ::posix_spawn_file_actions_addchdir_np(&setup.actions, working.constData());

    pid_t pid = -1;
    const int error = setup.spawn(&pid, QFile::encodeName(Launch::EncoderPath(applicationDirectory)), arguments);
    return error == 0 ? Launch::Started : Launch::ResultOfErrno(error);
}
