#include "OutputFile.h"

#include "Failure.h"
#include "Interruption.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t creationMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

constexpr int kAttempts = 100;

} // namespace

OutputFile::OutputFile(const std::string &path, const struct stat &input) : m_path(path)
{
    std::string target = path;
    struct stat existing = {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (existing.st_dev == input.st_dev && existing.st_ino == input.st_ino)
            throw Failure(Status::OutputIsInput, aboutFile(path, "is the input file itself; choose another output"));
        if (S_ISDIR(existing.st_mode))
            throw Failure(Status::OutputUnwritable, aboutFile(path, "is a folder; give a file name as output"));
        if (S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode)) {
            m_direct = true;
            m_file.reset(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
            if (!m_file)
                fail(errno);
            return;
        }
        if (!S_ISREG(existing.st_mode))
            throw Failure(Status::OutputUnwritable, aboutFile(path, "is not a regular file"));
        struct stat link = {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // replace the file the link points to, and keep the link
            char resolved[PATH_MAX];
            if (::realpath(path.c_str(), resolved) != nullptr)
                target = resolved;
        }
        m_replacing = true;
    }
    openFolder(folderOf(target));
    m_name = nameOf(target);
    if (!m_replacing)
        checkCreatable();
    createTemporary(m_replacing ? &existing : nullptr);
}

OutputFile::~OutputFile()
{
    m_file.reset();
    if (!m_temporary.empty())
        ::unlinkat(m_folder.get(), m_temporary.c_str(), 0);
}

std::string OutputFile::temporaryName()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6];
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
        // no entropy yet (early boot): the clock and the process differ enough between two encoders
        auto mix = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                   (std::uint64_t(::getpid()) << 32);
        for (unsigned char &r : random) {
            mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
            r = static_cast<unsigned char>(mix >> 56);
        }
    }
    // Hidden, so that a folder listing in the window never offers it as an input.
    std::string name = ".mp3enc-";
    for (unsigned char r : random)
        name += kLetters[r % (sizeof kLetters - 1)];
    return name + ".part";
}

void OutputFile::openFolder(const std::string &folder)
{
    m_folder.reset(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (m_folder)
        return;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        throw Failure(Status::OutputUnwritable, aboutFile(m_path, "the output folder does not exist"));
    throw Failure(Status::OutputUnwritable,
                  aboutFile(m_path, std::string("cannot reach the output folder: ") + std::strerror(error)));
}

void OutputFile::checkCreatable()
{
    // A name the folder cannot hold (too long, or characters its file system refuses) must fail now, not
    // after the whole file was converted. The name exists only for the moment of the test.
    UniqueFd probe(::openat(m_folder.get(), m_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
    if (probe) {
        probe.reset();
        ::unlinkat(m_folder.get(), m_name.c_str(), 0);
        return;
    }
    const int error = errno;
    if (error == EEXIST)
        return; // made by someone else meanwhile, or a dangling link: the rename replaces it
    if (error == EACCES || error == EPERM || error == EROFS)
        throw Failure(Status::OutputUnwritable,
                      aboutFile(m_path, std::string("cannot write in the output folder: ") + std::strerror(error)));
    throw Failure(Status::OutputUnwritable,
                  aboutFile(m_path, std::string("cannot create the output: ") + std::strerror(error)));
}

void OutputFile::createTemporary(const struct stat *existing)
{
    // the replaced file's permissions, without set-id bits that the new owner would take over
    const mode_t mode = existing != nullptr ? (existing->st_mode & 0777) : creationMode();
    // An unnamed file first: even a process killed outright leaves nothing behind. It gets a name only when
    // it is complete. Where the file system cannot do that, a hidden named file serves.
    if (::access("/proc/self/fd", X_OK) == 0) {
        m_file.reset(::openat(m_folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (m_file) {
            ::fchmod(m_file.get(), mode);
            return;
        }
    }
    int error = EEXIST;
    for (int attempt = 0; attempt < kAttempts && error == EEXIST; ++attempt) {
        std::string name = temporaryName();
        m_file.reset(::openat(m_folder.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
        if (m_file) {
            m_temporary = std::move(name);
            ::fchmod(m_file.get(), mode);
            return;
        }
        error = errno;
    }
    throw Failure(Status::OutputUnwritable,
                  aboutFile(m_path, std::string("cannot write in the output folder: ") + std::strerror(error)));
}

void OutputFile::nameUnnamedFile()
{
    const std::string source = "/proc/self/fd/" + std::to_string(m_file.get());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = temporaryName();
        if (::linkat(AT_FDCWD, source.c_str(), m_folder.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = std::move(name);
            return;
        }
        if (errno != EEXIST)
            fail(errno);
    }
    fail(EEXIST);
}

void OutputFile::fail(int error) const
{
    if (error == EINTR && Interruption::requested())
        Interruption::throwIfRequested();
    const char *cause = (error == ENOSPC || error == EDQUOT) ? "the disk is full"
                        : error == EFBIG                     ? "the file would grow beyond the size allowed here"
                                                             : nullptr;
    std::string text = std::string("cannot write: ") + (cause != nullptr ? cause : std::strerror(error));
    if (m_replacing)
        text += "; the existing file is kept";
    throw Failure(Status::OutputUnwritable, aboutFile(m_path, text));
}

void OutputFile::write(const unsigned char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_file.get(), data, size);
        if (n < 0) {
            if (errno == EINTR && !Interruption::requested())
                continue;
            fail(errno);
        }
        data += n;
        size -= std::size_t(n);
    }
}

void OutputFile::writeAt(off_t offset, const unsigned char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(m_file.get(), data, size, offset);
        if (n < 0) {
            if (errno == EINTR && !Interruption::requested())
                continue;
            fail(errno);
        }
        data += n;
        size -= std::size_t(n);
        offset += n;
    }
}

void OutputFile::commit()
{
    Interruption::throwIfRequested();
    // Replacing a file: the new data must be on disk before the name moves, or a crash could lose both.
    if (m_replacing && ::fdatasync(m_file.get()) != 0)
        fail(errno);
    if (!m_direct && m_temporary.empty())
        nameUnnamedFile();
    if (!m_file.close())
        fail(errno);
    if (m_direct)
        return;
    if (::renameat(m_folder.get(), m_temporary.c_str(), m_folder.get(), m_name.c_str()) != 0)
        fail(errno);
    m_temporary.clear();
}
