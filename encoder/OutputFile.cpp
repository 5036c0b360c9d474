#include "OutputFile.h"

#include "Failure.h"
#include "Interruption.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

} // namespace

OutputFile::OutputFile(const std::string &path, const struct stat &input) : m_path(path), m_target(path)
{
    struct stat existing = {};
    if (::stat(path.c_str(), &existing) == 0) {
        if (existing.st_dev == input.st_dev && existing.st_ino == input.st_ino)
            throw Failure(Status::OutputIsInput, aboutFile(path, "is the input file itself; choose another output"));
        if (S_ISDIR(existing.st_mode))
            throw Failure(Status::OutputUnwritable, aboutFile(path, "is a folder; give a file name as output"));
        if (S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode)) {
            m_direct = true;
            m_descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
            if (m_descriptor < 0)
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
                m_target = resolved;
        }
        m_replacing = true;
        createTemporary(m_target, &existing);
    } else {
        createTemporary(m_target, nullptr);
    }
}

OutputFile::~OutputFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

void OutputFile::createTemporary(const std::string &target, const struct stat *existing)
{
    const std::string folder = folderOf(target);
    // the replaced file's permissions, without set-id bits that the new owner would take over
    const mode_t mode = existing != nullptr ? (existing->st_mode & 0777) : creationMode();
    // An unnamed file first: even a process killed outright leaves nothing behind. It gets a name only when
    // it is complete. Where the file system cannot do that, a hidden named file serves.
    if (::access("/proc/self/fd", X_OK) == 0) {
        m_descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_descriptor >= 0) {
            ::fchmod(m_descriptor, mode);
            return;
        }
    }
    // Hidden, so that a folder listing in the window never offers it as an input.
    std::string pattern = folder + "/." + nameOf(target) + ".XXXXXX.part";
    m_descriptor = ::mkostemps(pattern.data(), 5, O_CLOEXEC);
    if (m_descriptor < 0) {
        const int error = errno;
        struct stat info = {};
        if (::stat(folder.c_str(), &info) != 0)
            throw Failure(Status::OutputUnwritable, aboutFile(m_path, "the output folder does not exist"));
        throw Failure(Status::OutputUnwritable,
                      aboutFile(m_path, std::string("cannot write in the output folder: ") + std::strerror(error)));
    }
    m_temporary = pattern;
    ::fchmod(m_descriptor, mode);
}

void OutputFile::nameUnnamedFile()
{
    const std::string source = "/proc/self/fd/" + std::to_string(m_descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = folderOf(m_target) + "/." + nameOf(m_target) + ".XXXXXX.part";
        // a fresh unique name: made and removed again, then taken by the link
        const int probe = ::mkostemps(name.data(), 5, O_CLOEXEC);
        if (probe < 0)
            fail(errno);
        ::close(probe);
        ::unlink(name.c_str());
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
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
        const ssize_t n = ::write(m_descriptor, data, size);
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
        const ssize_t n = ::pwrite(m_descriptor, data, size, offset);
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
    if (m_replacing && ::fdatasync(m_descriptor) != 0)
        fail(errno);
    if (!m_direct && m_temporary.empty())
        nameUnnamedFile();
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0 && errno != EINTR)
        fail(errno);
    if (m_direct)
        return;
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail(errno);
    m_temporary.clear();
}
