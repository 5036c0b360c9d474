/*
 * Walks the top-level chunk headers of WAV, RF64/BW64 and AIFF files with positioned reads, so the
 * descriptor's own offset never moves. The first 12 bytes decide the container and whether sizes
 * are big-endian (AIFF) or little-endian. Each header's id and size are recorded until the file
 * ends, a header is short, a chunk runs past the end, or kMaxChunks are listed. For RF64 the
 * 64-bit data size is taken from ds64, so it counts only when ds64 comes before data.
 */
#include "RiffChunks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

std::uint32_t little32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint64_t little64(const unsigned char *p)
{
    return std::uint64_t(little32(p)) | std::uint64_t(little32(p + 4)) << 32;
}

std::uint32_t big32(const unsigned char *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

} // namespace

std::optional<std::string> readAt(int descriptor, std::uint64_t offset, std::size_t size)
{
    // The string is sized up front and cut to what was read, so at the end of the file it comes
    // back shorter, not as an error.
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(descriptor, bytes.data() + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    bytes.resize(done);
    return bytes;
}

RiffChunks RiffChunks::read(int descriptor, std::uint64_t fileSize)
{
    RiffChunks result;
    const auto head = readAt(descriptor, 0, 12);
    // A file shorter than 12 bytes, or with an unknown head, gives Container::Unknown and no
    // chunks.
    if (!head || head->size() < 12)
        return result;
    const auto *h = reinterpret_cast<const unsigned char *>(head->data());
    const bool big = std::memcmp(h, "FORM", 4) == 0;
    if (big && (std::memcmp(h + 8, "AIFF", 4) == 0 || std::memcmp(h + 8, "AIFC", 4) == 0))
        result.container = Container::Aiff;
    else if (std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVE", 4) == 0)
        result.container = Container::Riff;
    else if ((std::memcmp(h, "RF64", 4) == 0 || std::memcmp(h, "BW64", 4) == 0) && std::memcmp(h + 8, "WAVE", 4) == 0)
        result.container = Container::Rf64;
    else
        return result;

    std::uint64_t dataSize64 = 0; // RF64 keeps the data size in ds64, the chunk says 0xFFFFFFFF
    std::uint64_t at = 12;
    // Because at + 8 never passes fileSize here, fileSize - chunk.offset below cannot wrap around.
    while (at + 8 <= fileSize) {
        if (result.chunks.size() == kMaxChunks) {
            result.capped = true;
            break;
        }
        const auto header = readAt(descriptor, at, 8);
        if (!header || header->size() < 8)
            break;
        const auto *p = reinterpret_cast<const unsigned char *>(header->data());
        Chunk chunk;
        std::copy(p, p + 4, chunk.id.begin());
        chunk.offset = at + 8;
        chunk.size = big ? big32(p + 4) : little32(p + 4);
        if (result.container == Container::Rf64 && chunk.is("ds64") && chunk.size >= 16) {
            // The 64-bit data size sits at bytes 8 to 15 of the ds64 payload.
            if (const auto ds64 = readAt(descriptor, chunk.offset, 16); ds64 && ds64->size() == 16)
                dataSize64 = little64(reinterpret_cast<const unsigned char *>(ds64->data()) + 8);
        }
        if (result.container == Container::Rf64 && chunk.is("data") && chunk.size == 0xFFFFFFFF)
            chunk.size = dataSize64;
        // An incomplete chunk is still listed, so readers can see how much it promised; the walk
        // stops after it.
        chunk.complete = chunk.size <= fileSize - chunk.offset;
        result.chunks.push_back(chunk);
        if (!chunk.complete)
            break;
        // A 17-byte chunk whose payload starts at 20 is followed by the next header at 38: one pad
        // byte keeps it even.
        at = chunk.offset + chunk.size + (chunk.size & 1); // chunks start on even offsets
    }
    return result;
}
