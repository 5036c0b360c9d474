#include "InputFile.h"

#include "Failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char *kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a folder, not an audio file";
    if (S_ISFIFO(mode))
        return "is a pipe, not an audio file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not an audio file";
    return "is not a regular file";
}

} // namespace

InputFile::InputFile(const std::string &path) : m_path(path)
{
    // Look before opening: opening some devices has effects of its own.
    if (::stat(path.c_str(), &m_info) == 0 && !S_ISREG(m_info.st_mode))
        throw Failure(Status::InputUnreadable, aboutFile(path, kindOf(m_info.st_mode)));
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check below refuses it anyway.
    m_descriptor.reset(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!m_descriptor)
        throw Failure(Status::InputUnreadable, aboutFile(path, std::string("cannot open: ") + std::strerror(errno)));
    if (fstat(m_descriptor.get(), &m_info) != 0) {
        const int error = errno;
        throw Failure(Status::InputUnreadable, aboutFile(path, std::string("cannot open: ") + std::strerror(error)));
    }
    if (!S_ISREG(m_info.st_mode))
        throw Failure(Status::InputUnreadable, aboutFile(path, kindOf(m_info.st_mode)));
    fcntl(m_descriptor.get(), F_SETFL, fcntl(m_descriptor.get(), F_GETFL) & ~O_NONBLOCK);
}
