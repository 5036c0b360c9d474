/*
 * Records the source's size and modification time as an ID3v2 TXXX frame and puts it first in an
 * MP3's tag. withSourceRecord reads the existing tag header, converts a 2.2 tag, undoes whole-tag
 * unsynchronisation of 2.3, drops an extended header, filters out older record frames, then puts
 * the new frame in front and writes a new header with a syncsafe size, plus a footer where 2.4 had
 * one. A tag it cannot parse is replaced by a fresh 2.3 tag that holds only the record.
 */
#include "SourceRecord.h"

#include "Id3Texts.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr char kDescription[] = "Corvalen source";

std::uint32_t big32(const std::string &bytes, std::size_t at)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data() + at);
    // Big-endian; the caller must make sure four bytes exist at `at`.
    return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | std::uint32_t(u[3]);
}

std::uint32_t syncsafe(const std::string &bytes, std::size_t at)
{
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data() + at);
    // Seven bits a byte: 00 00 02 01 gives 2 * 128 + 1 = 257.
    return std::uint32_t(u[0] & 0x7F) << 21 | std::uint32_t(u[1] & 0x7F) << 14 | std::uint32_t(u[2] & 0x7F) << 7 |
           std::uint32_t(u[3] & 0x7F);
}

bool isSyncsafe(const std::string &bytes, std::size_t at)
{
    return ((bytes[at] | bytes[at + 1] | bytes[at + 2] | bytes[at + 3]) & 0x80) == 0;
}

std::string syncsafeBytes(std::size_t size)
{
    std::string out;
    // Shifts of 21, 14, 7 and 0 give four seven-bit bytes: 257 gives 00 00 02 01.
    for (int shift = 21; shift >= 0; shift -= 7)
        out += char((size >> shift) & 0x7F);
    return out;
}

std::string header(const char *id, int version, unsigned flags, std::size_t size)
{
    // Ten bytes: the three-letter id, the major version, revision 0, the flags and the syncsafe
    // size.
    return std::string(id, 3) + char(version) + '\0' + char(flags) + syncsafeBytes(size);
}

std::string freshTag(const std::string &record)
{
    const std::string frame = sourceRecordFrame(record);
    // Version 3, no flags, no padding.
    return header("ID3", 3, 0, frame.size()) + frame;
}

// The body of an ID3v2.3 tag as it was before unsynchronisation: each FF 00 back to FF.
std::string resynchronised(const std::string &body)
{
    std::string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        out += body[i];
        // Only the 00 after an FF is dropped; an FF at the end stays as it is.
        if (body[i] == '\xFF' && i + 1 < body.size() && body[i + 1] == '\0')
            ++i;
    }
    return out;
}

// Where the frames begin after an extended header; the body's end when its size makes no sense.
std::size_t afterExtendedHeader(const std::string &body, int version)
{
    if (body.size() < 6)
        return body.size();
    // A 2.3 size leaves out its own four bytes, so 4 is added; a 2.4 size includes them.
    const std::uint64_t size = version == 3 ? std::uint64_t(big32(body, 0)) + 4 : syncsafe(body, 0);
    return size < 6 || size > body.size() ? body.size() : std::size_t(size);
}

bool isRecord(const std::string &frame)
{
    const std::string prefix = std::string(1, '\0') + kDescription + '\0';
    // The frame header takes ten bytes, so the encoding byte and the description begin at 10.
    return frame.compare(0, 4, "TXXX") == 0 && frame.compare(10, prefix.size(), prefix) == 0;
}

// The frames with every older record left out. Frames are walked as far as they are well formed; what follows
// (padding, or bytes that are no frame) is kept as it stands.
std::string withoutRecords(const std::string &frames, int version)
{
    std::string kept;
    std::size_t at = 0;
    // A zero byte where an id would start is taken as padding and ends the walk.
    while (at + 10 <= frames.size() && frames[at] != '\0') {
        // ID3v2.4 counts in seven bits a byte, but some writers put plain numbers there
        const std::uint64_t size =
            version == 4 && isSyncsafe(frames, at + 4) ? syncsafe(frames, at + 4) : big32(frames, at + 4);
        if (size > frames.size() - at - 10)
            break;
        const std::string frame = frames.substr(at, std::size_t(10 + size));
        if (!isRecord(frame))
            kept += frame;
        at += std::size_t(10 + size);
    }
    // Whatever follows the last well-formed frame is appended unchanged.
    return kept + frames.substr(at);
}

} // namespace

std::string sourceRecord(const struct stat &source)
{
    char text[64];
    // Nanoseconds are padded to nine digits, so half a second reads ".500000000".
    std::snprintf(text, sizeof text, "%lld %lld.%09ld", static_cast<long long>(source.st_size),
                  static_cast<long long>(source.st_mtim.tv_sec), static_cast<long>(source.st_mtim.tv_nsec));
    return text;
}

std::string sourceRecordFrame(const std::string &record)
{
    const std::string payload = std::string(1, '\0') + kDescription + '\0' + record;
    std::string frame = "TXXX";
    // A plain four-byte big-endian size, followed by two zero flag bytes.
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += char((payload.size() >> shift) & 0xFF);
    return frame + std::string(2, '\0') + payload;
}

std::string withSourceRecord(const std::string &tag, const std::string &record)
{
    if (tag.size() < 10 || tag.compare(0, 3, "ID3") != 0)
        return freshTag(record);
    std::string source = tag;
    if (source[3] == 2) {
        source = id3v2Converted(tag);
        if (source.size() < 10)
            return freshTag(record);
    }
    const int version = source[3];
    unsigned flags = static_cast<unsigned char>(source[5]);
    // Any other version, or a size byte with its top bit set, discards the old tag for a fresh
    // one.
    if ((version != 3 && version != 4) || !isSyncsafe(source, 6))
        return freshTag(record);
    // substr stops at the tag's end, so a size past it takes only what is there.
    std::string body = source.substr(10, syncsafe(source, 6));
    if (version == 3 && (flags & 0x80) != 0) {
        body = resynchronised(body);
        flags &= ~0x80u;
    }
    if ((flags & 0x40) != 0) {
        body.erase(0, afterExtendedHeader(body, version));
        flags &= ~0x40u;
    }
    // The footer repeats the header under "3DI", with the same flags and size, after the body.
    const bool footer = version == 4 && (flags & 0x10) != 0;
    body = sourceRecordFrame(record) + withoutRecords(body, version);
    std::string result = header("ID3", version, flags, body.size()) + body;
    if (footer)
        result += header("3DI", version, flags, body.size());
    return result;
}
