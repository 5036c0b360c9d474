/*
 * Reads Ogg page structure straight from the file with readAt, without decoding any audio.
 * oggCodec looks at the first page's first packet, and oggEndsWhole finds the last page whose
 * checksum is right and tests its end-of-stream flag. oggStreamStarts walks the pages header by
 * header, collects beginning-of-stream pages, and skips ahead to the next "OggS" when a header is
 * bad. wholePage and crcTable supply the checksum test that oggEndsWhole relies on.
 */
#include "OggPages.h"

#include "InputFile.h"
#include "RiffChunks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kHeader = 27;
// Header, 255 lacing values and 255 segments of 255 bytes: 27 + 255 + 65025 = 65307 bytes.
constexpr std::size_t kLargestPage = kHeader + 255 + 255 * 255;
// A bit of the header-type byte at offset 5.
constexpr unsigned char kEndOfStream = 0x04;

// The Ogg checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting at 0.
const std::array<std::uint32_t, 256> &crcTable()
{
    // Built once, on first use. Each byte is placed in the top bits and shifted left, which
    // matches a checksum that is not reflected.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k)
                r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

// The size of the page at `at` of `bytes` when it is whole and its checksum is right; 0 otherwise.
std::size_t wholePage(const std::string &bytes, std::size_t at)
{
    // Byte 4 is the stream structure version, and it must be 0. The caller keeps `at` within the
    // string, so the subtraction cannot wrap.
    if (bytes.size() - at < kHeader || bytes.compare(at, 4, "OggS") != 0 || bytes[at + 4] != 0)
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data()) + at;
    // Byte 26 counts the lacing values that follow the header. The page length is the header plus
    // those values plus their sum.
    const std::size_t segments = p[26];
    if (bytes.size() - at < kHeader + segments)
        return 0;
    std::size_t size = kHeader + segments;
    for (std::size_t i = 0; i < segments; ++i)
        size += p[kHeader + i];
    if (bytes.size() - at < size)
        return 0;
    // The stored checksum is little-endian in bytes 22 to 25, and those bytes count as zero while
    // it is recomputed.
    const std::uint32_t stored =
        std::uint32_t(p[22]) | std::uint32_t(p[23]) << 8 | std::uint32_t(p[24]) << 16 | std::uint32_t(p[25]) << 24;
    const auto &table = crcTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = (i >= 22 && i < 26) ? 0 : p[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc == stored ? size : 0;
}

} // namespace

OggCodec oggCodec(const InputFile &file)
{
    // Enough for the fixed header, a full lacing table and 16 bytes of the first packet.
    const auto head = readAt(file.descriptor(), 0, kHeader + 255 + 16);
    if (!head || head->size() < kHeader || head->compare(0, 4, "OggS") != 0)
        return OggCodec::None;
    const std::size_t segments = static_cast<unsigned char>((*head)[26]);
    // The packet starts after the lacing table. On a short file the substring is shorter and the
    // comparisons below fail.
    const std::string packet = head->substr(std::min(head->size(), kHeader + segments), 16);
    if (packet.compare(0, 7, "\x01vorbis") == 0)
        return OggCodec::Vorbis;
    if (packet.compare(0, 8, "OpusHead") == 0)
        return OggCodec::Opus;
    if (packet.compare(0, 5,
                       "\x7F"
                       "FLAC") == 0)
        return OggCodec::Flac;
    // An Ogg page whose first packet matches none of the three codecs.
    return OggCodec::Other;
}

bool oggEndsWhole(const InputFile &file)
{
    const auto size = std::uint64_t(file.size());
    // the last page begins within the largest page's size of the end (twice over: junk may follow it)
    const std::uint64_t from = size - std::min<std::uint64_t>(size, 2 * kLargestPage);
    const auto tail = readAt(file.descriptor(), from, std::size_t(size - from));
    if (!tail)
        return true; // nothing to tell; the decoder reports a read error of its own
    // The search runs backward, and each "OggS" must pass wholePage, so a match inside packet data
    // or a damaged page is skipped. Stopping at 0 keeps `at - 1` from wrapping.
    for (std::size_t at = tail->rfind("OggS"); at != std::string::npos;
         at = at == 0 ? std::string::npos : tail->rfind("OggS", at - 1)) {
        if (wholePage(*tail, at) > 0)
            return (static_cast<unsigned char>((*tail)[at + 5]) & kEndOfStream) != 0;
    }
    // Returns false when no page in the tail is whole.
    return false;
}

namespace {

// The offset of the next "OggS" from `from`, or the file's size when there is none.
std::uint64_t nextCapture(const InputFile &file, std::uint64_t from)
{
    constexpr std::size_t kWindow = 1 << 16;
    const auto size = std::uint64_t(file.size());
    while (from + 4 <= size) {
        const auto bytes = readAt(file.descriptor(), from, kWindow);
        if (!bytes || bytes->size() < 4)
            break;
        if (const std::size_t at = bytes->find("OggS"); at != std::string::npos)
            return from + at;
        // The next window overlaps the last 3 bytes, so a "OggS" split across two windows is still
        // found. Example: a window read from 0 gives 65536 bytes, and the next starts at 65533.
        from += bytes->size() - 3;
    }
    return size;
}

} // namespace

std::vector<OggStreamStart> oggStreamStarts(const InputFile &file)
{
    // The beginning-of-stream bit of the header-type byte.
    constexpr unsigned char kBeginning = 0x02;
    constexpr std::size_t kPacketStart = 64;
    std::vector<OggStreamStart> starts;
    const auto size = std::uint64_t(file.size());
    std::uint64_t at = 0;
    while (at + kHeader <= size) {
        const auto header = readAt(file.descriptor(), at, kHeader + 255);
        if (!header || header->size() < kHeader)
            break;
        const auto *p = reinterpret_cast<const unsigned char *>(header->data());
        // No checksum is checked while walking. A bad header makes the walk resume at the next
        // "OggS" after it.
        if (header->compare(0, 4, "OggS") != 0 || p[4] != 0) {
            at = nextCapture(file, at + 1);
            continue;
        }
        const std::size_t segments = p[26];
        // A cut-off lacing table ends the walk.
        if (header->size() < kHeader + segments)
            break;
        std::uint64_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += p[kHeader + i];
        if ((p[5] & kBeginning) != 0) {
            OggStreamStart start;
            start.offset = at;
            start.serial = std::uint32_t(p[14]) | std::uint32_t(p[15]) << 8 | std::uint32_t(p[16]) << 16 |
                           std::uint32_t(p[17]) << 24;
            // Only the start of the first page's body is kept. A failed read leaves the packet
            // empty.
            start.packet = readAt(file.descriptor(), at + kHeader + segments,
                                  std::size_t(std::min<std::uint64_t>(body, kPacketStart)))
                               .value_or(std::string());
            starts.push_back(std::move(start));
        }
        // A body that runs past the end of the file moves `at` beyond `size`, which ends the loop.
        at += kHeader + segments + body;
    }
    return starts;
}

std::string chainRateRefusal(long link, long links, long rate, long firstRate)
{
    return "link " + std::to_string(link) + " of " + std::to_string(links) + " of the chained Ogg stream is at " +
           std::to_string(rate) + " Hz where the first is at " + std::to_string(firstRate) +
           " Hz; one MP3 file cannot change its sample rate";
}
