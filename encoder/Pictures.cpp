#include "Pictures.h"

#include "Failure.h"
#include "InputFile.h"
#include "RiffChunks.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A base64 picture in a comment is a third larger than the picture; the packet's other comments are small.
constexpr std::size_t kMaxCommentPacket = kMaxPicture / 3 * 4 + (1 << 20);
// Enough for any real FLAC file; a file of endless empty blocks is not worth walking through.
constexpr int kMaxFlacBlocks = 4096;
constexpr unsigned kFrontCover = 3;

std::uint32_t big32(std::string_view bytes, std::size_t at)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data() + at);
    return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | std::uint32_t(u[3]);
}

std::uint32_t little32(std::string_view bytes, std::size_t at)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data() + at);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}

std::string mb(std::size_t bytes)
{
    return std::to_string(bytes >> 20) + " MB";
}

// The picture the player shows: the front cover, else the first one.
struct Choice
{
    std::optional<std::string> block;
    bool front = false;

    bool wants(unsigned type) const { return !block || (!front && type == kFrontCover); }
    void take(std::string bytes, unsigned type)
    {
        block = std::move(bytes);
        front = type == kFrontCover;
    }
};

std::optional<Picture> chosen(const Choice &choice, const InputFile &input, std::vector<std::string> &notes)
{
    if (!choice.block)
        return std::nullopt;
    const auto block = parsePictureBlock(*choice.block);
    if (!block) {
        notes.push_back(aboutFile(input.path(), "tags: a picture's sizes run past its block; skipped"));
        return std::nullopt;
    }
    return checkedPicture(std::string(block->data), input.path(), "tags", notes);
}

std::optional<Picture> flacPicture(const InputFile &input, std::uint64_t at, std::vector<std::string> &notes)
{
    const std::uint64_t fileSize = std::uint64_t(input.size());
    Choice choice;
    for (int count = 0; count < kMaxFlacBlocks && at + 4 <= fileSize; ++count) {
        const auto header = readAt(input.descriptor(), at, 8);
        if (!header || header->size() < 4)
            break;
        const auto first = static_cast<unsigned char>((*header)[0]);
        const std::uint64_t size = big32(*header, 0) & 0xFFFFFF;
        const std::uint64_t payload = at + 4;
        if (size > fileSize - payload)
            break; // cut short: the audio after it is libsndfile's business
        if ((first & 0x7F) == 6 && header->size() == 8 && choice.wants(big32(*header, 4))) {
            if (auto bytes = readAt(input.descriptor(), payload, std::size_t(size)); bytes && bytes->size() == size)
                choice.take(std::move(*bytes), big32(*header, 4));
        }
        if ((first & 0x80) != 0)
            break; // the last metadata block
        at = payload + size;
    }
    return chosen(choice, input, notes);
}

std::optional<std::string> base64(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        else
            return std::nullopt;
        bits = (bits << 6) | std::uint32_t(value);
        if (++count == 4) {
            out += char(bits >> 16);
            out += char(bits >> 8);
            out += char(bits);
            bits = 0;
            count = 0;
        }
    }
    if (count == 3) {
        out += char(bits >> 10);
        out += char(bits >> 2);
    } else if (count == 2) {
        out += char(bits >> 4);
    }
    return out;
}

// The second packet of the first logical stream: the comment header of Vorbis and Opus.
std::optional<std::string> oggCommentPacket(const InputFile &input, std::vector<std::string> &notes)
{
    const std::uint64_t fileSize = std::uint64_t(input.size());
    std::uint64_t at = 0;
    std::optional<std::uint32_t> serial;
    int packet = 0;
    std::string bytes;
    while (at + 27 <= fileSize) {
        const auto header = readAt(input.descriptor(), at, 27 + 255);
        if (!header || header->size() < 27 || header->compare(0, 4, "OggS") != 0)
            return std::nullopt;
        const std::size_t segments = static_cast<unsigned char>((*header)[26]);
        if (header->size() < 27 + segments)
            return std::nullopt;
        const std::uint32_t pageSerial = little32(*header, 14);
        if (!serial)
            serial = pageSerial;
        std::uint64_t data = at + 27 + segments;
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t lace = static_cast<unsigned char>((*header)[27 + i]);
            if (pageSerial == *serial && packet == 1) {
                if (bytes.size() + lace > kMaxCommentPacket) {
                    notes.push_back(aboutFile(input.path(), "tags: the comments of more than " + mb(kMaxCommentPacket) +
                                                                " are larger than tags can be; their pictures are "
                                                                "skipped"));
                    return std::nullopt;
                }
                const auto piece = readAt(input.descriptor(), data, lace);
                if (!piece || piece->size() < lace)
                    return std::nullopt;
                bytes += *piece;
            }
            data += lace;
            if (pageSerial == *serial && lace < 255 && ++packet == 2)
                return bytes;
        }
        at = data;
    }
    return std::nullopt;
}

std::optional<Picture> oggPicture(const InputFile &input, std::vector<std::string> &notes)
{
    const auto packet = oggCommentPacket(input, notes);
    if (!packet)
        return std::nullopt;
    std::string_view rest(*packet);
    if (rest.substr(0, 8) == "OpusTags")
        rest.remove_prefix(8);
    else if (rest.substr(0, 7) == "\x03vorbis")
        rest.remove_prefix(7);
    else
        return std::nullopt;
    // the vendor string, then the count of comments
    if (rest.size() < 4 || little32(rest, 0) > rest.size() - 4)
        return std::nullopt;
    rest.remove_prefix(4 + little32(rest, 0));
    if (rest.size() < 4)
        return std::nullopt;
    const std::uint32_t count = little32(rest, 0);
    rest.remove_prefix(4);
    constexpr std::string_view key = "METADATA_BLOCK_PICTURE=";
    Choice choice;
    for (std::uint32_t i = 0; i < count && rest.size() >= 4; ++i) {
        const std::uint32_t size = little32(rest, 0);
        if (size > rest.size() - 4)
            break;
        const std::string_view comment = rest.substr(4, size);
        rest.remove_prefix(4 + std::size_t(size));
        if (comment.size() < key.size())
            continue;
        bool matches = true;
        for (std::size_t k = 0; k < key.size() && matches; ++k)
            matches = (comment[k] >= 'a' && comment[k] <= 'z' ? char(comment[k] - 32) : comment[k]) == key[k];
        if (!matches)
            continue;
        auto block = base64(comment.substr(key.size()));
        if (!block) {
            notes.push_back(aboutFile(input.path(), "tags: a METADATA_BLOCK_PICTURE comment is no base64; skipped"));
            continue;
        }
        const unsigned type = block->size() >= 4 ? big32(*block, 0) : 0;
        if (choice.wants(type))
            choice.take(std::move(*block), type);
    }
    return chosen(choice, input, notes);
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
    return Picture{std::move(mime), std::move(data)};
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

std::optional<Picture> readStreamPicture(const InputFile &input, std::vector<std::string> &notes)
{
    const auto head = readAt(input.descriptor(), 0, 10);
    if (!head || head->size() < 4)
        return std::nullopt;
    if (head->compare(0, 4, "OggS") == 0)
        return oggPicture(input, notes);
    std::uint64_t at = 0;
    // some writers put an ID3v2 tag before the FLAC stream
    if (head->size() == 10 && head->compare(0, 3, "ID3") == 0) {
        const auto *u = reinterpret_cast<const unsigned char *>(head->data());
        at = 10 + (std::uint64_t(u[6] & 0x7F) << 21 | std::uint64_t(u[7] & 0x7F) << 14 |
                   std::uint64_t(u[8] & 0x7F) << 7 | std::uint64_t(u[9] & 0x7F));
    }
    const auto magic = readAt(input.descriptor(), at, 4);
    if (!magic || *magic != "fLaC")
        return std::nullopt;
    return flacPicture(input, at + 4, notes);
}

std::optional<PictureBlock> parsePictureBlock(std::string_view block)
{
    // type, then a MIME type and a description, each after its length
    std::size_t at = 4;
    for (int text = 0; text < 2; ++text) {
        if (block.size() < at + 4 || big32(block, at) > block.size() - at - 4)
            return std::nullopt;
        at += 4 + big32(block, at);
    }
    at += 16; // width, height, depth, colours
    if (block.size() < at + 4 || big32(block, at) > block.size() - at - 4)
        return std::nullopt;
    return PictureBlock{big32(block, 0), block.substr(at + 4, big32(block, at))};
}
