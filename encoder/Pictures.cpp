/*
 * Recognises JPEG and PNG pictures by their first bytes and turns picture bytes, or a cover file
 * named on the command line, into a Picture. Whenever they cannot be used, it adds a note and
 * gives nothing back.
 */
#include "Pictures.h"

#include "Failure.h"
#include "RiffChunks.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Rounds down to whole megabytes: kMaxPicture, 16 << 20 bytes, reads "16 MB", and so does one byte
// more.
std::string mb(std::size_t bytes)
{
    return std::to_string(bytes >> 20) + " MB";
}

} // namespace

std::string pictureMime(std::string_view data)
{
    if (data.size() >= 3 && data.substr(0, 3) == "\xFF\xD8\xFF")
        return "image/jpeg";
    if (data.size() >= 8 && data.substr(0, 8) == "\x89PNG\r\n\x1A\n")
        return "image/png";
    return {};
}

std::optional<Picture> checkedPicture(std::string data, const std::string &path, const std::string &where,
                                      std::vector<std::string> &notes)
{
    // The size is checked before the kind, so an oversized picture is reported as too large even
    // when it is neither JPEG nor PNG.
    if (data.size() > kMaxPicture) {
        notes.push_back(aboutFile(path, where + ": a picture of " + std::to_string(data.size()) +
                                            " bytes is larger than " + mb(kMaxPicture) + "; skipped"));
        return std::nullopt;
    }
    std::string mime = pictureMime(data);
    if (mime.empty()) {
        notes.push_back(aboutFile(path, where + ": a picture that is neither JPEG nor PNG; skipped"));
        return std::nullopt;
    }
    Picture picture;
    picture.mime = std::move(mime);
    picture.data = std::move(data);
    return picture;
}

std::optional<Picture> readCoverFile(const std::string &path, const std::string &where, std::vector<std::string> &notes)
{
    const auto unusable = [&](const std::string &why) {
        notes.push_back(aboutFile(path, where + ": " + why + "; skipped"));
        return std::nullopt;
    };
    const auto unreadable = [&](int error) {
        return unusable(std::string("cannot be read (") + std::strerror(error) + ")");
    };
    // Looked at before it is opened: opening some devices has effects of its own.
    struct stat info = {};
    // stat follows a link, so a link to a regular file is accepted and a link to a device is
    // refused before any open.
    if (::stat(path.c_str(), &info) != 0)
        return unreadable(errno);
    if (!S_ISREG(info.st_mode))
        return unusable("not a regular file");
    // O_NONBLOCK keeps the open from waiting if the path has become a FIFO since the stat.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    // The type is checked again on the opened descriptor, because the path may name another file
    // than the one stat saw.
    if (!file || ::fstat(file.get(), &info) != 0)
        return unreadable(errno);
    if (!S_ISREG(info.st_mode))
        return unusable("not a regular file");
    if (std::uint64_t(info.st_size) > kMaxPicture)
        return unusable("a picture of " + std::to_string(info.st_size) + " bytes is larger than " + mb(kMaxPicture));
    // The read asks for st_size bytes at most. A file that shrank meanwhile gives fewer bytes, and
    // the signature check in checkedPicture then judges those.
    auto bytes = readAt(file.get(), 0, std::size_t(info.st_size));
    if (!bytes)
        return unreadable(errno);
    return checkedPicture(std::move(*bytes), path, where, notes);
}
