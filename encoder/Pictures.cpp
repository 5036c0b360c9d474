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

std::optional<Picture> readCoverFile(const std::string &path, std::vector<std::string> &notes)
{
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info = {};
    const auto unreadable = [&](int error) {
        notes.push_back(aboutFile(path, std::string("cover: cannot be read (") + std::strerror(error) + "); skipped"));
        return std::nullopt;
    };
    if (!file || ::fstat(file.get(), &info) != 0)
        return unreadable(errno);
    if (!S_ISREG(info.st_mode))
        return unreadable(EINVAL);
    if (std::uint64_t(info.st_size) > kMaxPicture) {
        notes.push_back(aboutFile(path, "cover: a picture of " + std::to_string(info.st_size) +
                                            " bytes is larger than " + mb(kMaxPicture) + "; skipped"));
        return std::nullopt;
    }
    auto bytes = readAt(file.get(), 0, std::size_t(info.st_size));
    if (!bytes)
        return unreadable(errno);
    return checkedPicture(std::move(*bytes), path, "cover", notes);
}
