#include "SettingsFile.h"

#include "UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace SettingsFile {

namespace {

QString Described(const QByteArray &path, const QString &what)
{
    return QFile::decodeName(path) + u' ' + what;
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(::strerror(error));
}

QByteArray FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.first(slash);
}

// The end of a chain of symbolic links: the file's path, and what lstat told of it.
struct Target
{
    QByteArray path;
    bool exists = false;
    int error = 0; // why lstat failed, when it did
    struct stat status
    {};
};

// The file that path names: the end of its chain of symbolic links, or path itself when it is no link or
// does not exist. Nothing when the chain is too long or cannot be read.
std::optional<Target> Resolve(const QByteArray &path, QString &reason)
{
    Target target{path};
    for (int links = 0; links < 40; ++links) {
        if (::lstat(target.path.constData(), &target.status) != 0) {
            target.error = errno;
            return target;
        }
        if (!S_ISLNK(target.status.st_mode)) {
            target.exists = true;
            return target;
        }
        QByteArray next(4096, '\0');
        const ssize_t n = ::readlink(target.path.constData(), next.data(), size_t(next.size()));
        if (n < 0 || n >= next.size()) {
            reason = Described(target.path, u"is a symbolic link that cannot be followed"_s);
            return std::nullopt;
        }
        next.truncate(n);
        target.path = next.startsWith('/') ? next : FolderOf(target.path) + '/' + next;
    }
    reason = Described(path, u"is a chain of too many symbolic links"_s);
    return std::nullopt;
}

// Whether this process may replace the file: a file without any write permission is meant to stay, even
// where the owner may write anyway (root). Asked of the system only for another owner's file.
bool MayReplace(const QByteArray &target, const struct stat &st)
{
    static const uid_t us = ::geteuid();
    if ((st.st_mode & 0222) == 0)
        return false;
    if (st.st_uid == us)
        return (st.st_mode & S_IWUSR) != 0;
    return ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) == 0;
}

ReadResult Unreadable(const QByteArray &path, const QString &what)
{
    return {ReadResult::State::Unreadable, {}, Described(path, what)};
}

QString TooLarge()
{
    return QStringLiteral("is larger than %1 MB, too large for a settings file").arg(MaximumSize / (1024 * 1024));
}

bool WriteAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

// A new file of our own in folder, named after the file it will replace; its mode follows the umask.
UniqueFd CreateTemporary(const QByteArray &target, QByteArray &temp)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const qsizetype slash = target.lastIndexOf('/');
    // A long name plus the suffix could pass the 255-byte limit of a name.
    const QByteArray stem = target.size() - slash > 240 ? FolderOf(target) + "/corvalen" : target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = stem + '.';
        for (int i = 0; i < 6; ++i)
            temp += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        UniqueFd fd(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd || errno != EEXIST)
            return fd;
    }
    return UniqueFd();
}

void SyncFolder(const QByteArray &folder)
{
    const UniqueFd fd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get());
}

// Puts the new file in place of the old one. A rename keeps a whole file at the path at every moment. The
// fast way exchanges the two and then removes the old one: the same at every moment, without the flush to
// the disk that some file systems (ext4) make when a rename replaces a file, so a checkpoint of the run trace
// costs a tenth of a millisecond, not two.
bool PutInPlace(const QByteArray &temp, const QByteArray &target, bool replacesAFile, Durability durability)
{
    if (durability != Durability::Durable && replacesAFile &&
        ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
        ::unlink(temp.constData()); // now the old file
        return true;
    }
    return ::rename(temp.constData(), target.constData()) == 0;
}

} // namespace

namespace {

Stamp StampOf(const struct stat &st)
{
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_dev),
            quint64(st.st_ino)};
}

} // namespace

Stamp StampOf(const QByteArray &path)
{
    struct stat st
    {};
    if (::stat(path.constData(), &st) != 0)
        return {};
    return StampOf(st);
}

Stamp StampOf(int fd)
{
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        return {};
    return StampOf(st);
}

ReadResult Read(const QByteArray &path)
{
    // Looked at before it is opened: opening a FIFO would wait for a writer, and opening a device can act.
    struct stat st
    {};
    if (::stat(path.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {}; // absent, a link to nowhere included
        return Unreadable(path, u"cannot be read: "_s + ErrorText(errno));
    }
    if (!S_ISREG(st.st_mode))
        return Unreadable(path, u"is not a regular file"_s);
    if (st.st_size > MaximumSize)
        return Unreadable(path, TooLarge());

    // Non-blocking, in case it was swapped for a FIFO in between.
    const UniqueFd fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        if (errno == ENOENT)
            return {};
        return Unreadable(path, u"cannot be read: "_s + ErrorText(errno));
    }
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Unreadable(path, u"is not a regular file"_s);

    ReadResult result{ReadResult::State::Read, {}, {}};
    QByteArray &data = result.data;
    data.resize(qsizetype(std::min<qint64>(st.st_size, MaximumSize)) + 1); // the extra byte shows a file that grew
    qsizetype got = 0;
    for (;;) {
        if (got == data.size()) {
            if (got > MaximumSize)
                return Unreadable(path, TooLarge());
            data.resize(qsizetype(std::min<qint64>(qint64(data.size()) * 2, MaximumSize + 1)));
        }
        const ssize_t n = ::read(fd.get(), data.data() + got, size_t(data.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Unreadable(path, u"cannot be read: "_s + ErrorText(errno));
        }
        if (n == 0)
            break;
        got += n;
    }
    data.truncate(got);
    return result;
}

QString Replace(const QByteArray &path, const QByteArray &data, Durability durability)
{
    QString reason;
    const std::optional<Target> resolved = Resolve(path, reason);
    if (!resolved)
        return reason;
    const QByteArray &target = resolved->path;
    const struct stat &old = resolved->status;
    const bool exists = resolved->exists;
    if (!exists && resolved->error != ENOENT)
        return Described(target, u"cannot be looked at: "_s + ErrorText(resolved->error));
    if (exists && !S_ISREG(old.st_mode))
        return Described(target, u"is not a regular file; it was left as it is"_s);
    if (exists && !MayReplace(target, old))
        return Described(target, u"is read-only; it was left as it is"_s);

    QByteArray temp;
    UniqueFd fd = CreateTemporary(target, temp);
    if (!fd && errno == ENOENT && !exists && target == path) {
        // First write on this machine: the configuration folder may not exist yet.
        QDir().mkpath(QFile::decodeName(FolderOf(target)));
        fd = CreateTemporary(target, temp);
    }
    if (!fd)
        return u"Cannot create a file in "_s + QFile::decodeName(FolderOf(target)) + u": "_s + ErrorText(errno);

    int error = 0;
    if (exists) {
        // The new file is the old one with new contents: same owner where we may set it, same permissions.
        static const uid_t user = ::geteuid();
        static const gid_t group = ::getegid();
        if (old.st_uid != user || old.st_gid != group)
            (void)::fchown(fd.get(), old.st_uid, old.st_gid);
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0)
            error = errno;
    }
    if (error == 0 && !WriteAll(fd.get(), data))
        error = errno;
    if (error == 0 && durability == Durability::Durable && ::fsync(fd.get()) != 0)
        error = errno;
    if (!fd.close() && error == 0)
        error = errno;
    if (error == 0 && !PutInPlace(temp, target, exists, durability))
        error = errno;
    if (error != 0) {
        ::unlink(temp.constData());
        return u"Cannot write "_s + QFile::decodeName(target) + u": "_s + ErrorText(error);
    }
    if (durability == Durability::Durable)
        SyncFolder(FolderOf(target)); // the rename itself reaches the disk
    return {};
}

UniqueFd OpenForUpdate(const QByteArray &path, QString &reason)
{
    const std::optional<Target> resolved = Resolve(path, reason);
    if (!resolved)
        return {};
    const QByteArray &target = resolved->path;
    if (!resolved->exists) {
        reason = Described(target, u"cannot be looked at: "_s + ErrorText(resolved->error));
        return {};
    }
    // Non-blocking and without following a last link: what was looked at is what gets opened, or nothing.
    UniqueFd fd(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    struct stat st
    {};
    if (!fd || ::fstat(fd.get(), &st) != 0) {
        reason = u"Cannot open "_s + QFile::decodeName(target) + u": "_s + ErrorText(errno);
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        reason = Described(target, u"is not a regular file; it was left as it is"_s);
        return {};
    }
    if (!MayReplace(target, st)) {
        reason = Described(target, u"is read-only; it was left as it is"_s);
        return {};
    }
    return fd;
}

QString WriteAt(int fd, qint64 offset, const QByteArray &data, const QByteArray &path)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return u"Cannot write "_s + QFile::decodeName(path) + u": "_s + ErrorText(errno);
        }
        done += n;
    }
    return {};
}

QString Sync(const QByteArray &path)
{
    QString reason;
    const std::optional<Target> resolved = Resolve(path, reason);
    if (!resolved)
        return reason;
    const QByteArray *target = &resolved->path;
    const UniqueFd fd(::open(target->constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st
    {};
    if (!fd || ::fstat(fd.get(), &st) != 0)
        return u"Cannot open "_s + QFile::decodeName(*target) + u": "_s + ErrorText(errno);
    if (!S_ISREG(st.st_mode))
        return Described(*target, u"is not a regular file"_s);
    if (::fsync(fd.get()) != 0)
        return u"Cannot write "_s + QFile::decodeName(*target) + u" to the disk: "_s + ErrorText(errno);
    SyncFolder(FolderOf(*target));
    return {};
}

} // namespace SettingsFile
