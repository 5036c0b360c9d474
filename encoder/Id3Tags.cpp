/*
 * Builds the two MP3 tags as raw bytes. id3v2Tag writes an ID3v2.3 tag: each non-empty text
 * becomes a frame whose payload starts with an encoding byte, Latin-1 for pure ASCII and otherwise
 * UTF-16 with a byte-order mark, and the frames follow a ten-byte header giving their total size.
 * id3v1Tag writes the fixed 128-byte ID3v1 layout, keeping only ASCII texts and turning year,
 * track and genre into numbers.
 */
#include "Id3Tags.h"

#include "Genres.h"
#include "TagText.h"

#include <algorithm>
#include <cstdint>

namespace {

bool isAscii(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void putBig32(std::string &to, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        to += char((v >> shift) & 0xFF);
}

// UTF-16 with a byte-order mark, little-endian, from valid UTF-8.
std::string utf16(const std::string &utf8)
{
    std::string out = "\xFF\xFE";
    const auto unit = [&out](std::uint32_t u) {
        out += char(u & 0xFF);
        out += char(u >> 8);
    };
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        // The lead byte gives the sequence length; a sequence cut short at the end stops the
        // conversion.
        const int length = *p < 0x80 ? 1 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : 4;
        if (end - p < length)
            break;
        std::uint32_t value = length == 1 ? *p : length == 2 ? *p & 0x1F : length == 3 ? *p & 0x0F : *p & 0x07;
        for (int i = 1; i < length; ++i)
            value = value << 6 | (p[i] & 0x3F);
        // Code points above U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // giving 0xD83D then 0xDE00.
        if (value >= 0x10000) {
            unit(0xD800 + ((value - 0x10000) >> 10));
            unit(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            unit(value);
        }
        p += length;
    }
    return out;
}

enum class Encoding : char { Latin1 = 0, Utf16 = 1 };

Encoding encodingFor(const std::string &text)
{
    return isAscii(text) ? Encoding::Latin1 : Encoding::Utf16;
}

std::string encoded(const std::string &text, Encoding encoding, bool terminated)
{
    if (encoding == Encoding::Latin1)
        return terminated ? text + '\0' : text;
    return utf16(text) + (terminated ? std::string(2, '\0') : std::string());
}

// A v2.3 frame header: the four-letter id, the payload size as a plain big-endian 32-bit number,
// then two zero flag bytes.
void addFrame(std::string &tag, const char *id, const std::string &payload)
{
    tag.append(id, 4);
    putBig32(tag, std::uint32_t(payload.size()));
    tag.append(2, '\0');
    tag += payload;
}

void addText(std::string &tag, const char *id, const std::string &raw)
{
    if (raw.empty())
        return;
    const std::string text = writtenText(raw);
    const Encoding encoding = encodingFor(text);
    addFrame(tag, id, char(encoding) + encoded(text, encoding, false));
}

void addComment(std::string &tag, const std::string &raw)
{
    if (raw.empty())
        return;
    const std::string text = writtenText(raw);
    const Encoding encoding = encodingFor(text);
    // no description: the comment people wrote, not a player's bookkeeping
    addFrame(tag, "COMM",
             char(encoding) + std::string("eng") + encoded({}, encoding, true) + encoded(text, encoding, false));
}

void addPicture(std::string &tag, const Picture &picture)
{
    const std::string description = writtenText(picture.description);
    const Encoding encoding = encodingFor(description);
    // The MIME type is written as plain bytes and NUL-ended; the description keeps its own
    // encoding and terminator, and the picture bytes run to the frame's end.
    addFrame(tag, "APIC",
             char(encoding) + picture.mime + '\0' + char(picture.type & 0xFF) + encoded(description, encoding, true) +
                 picture.data);
}

// ID3v1's fixed-width field: ASCII only, as non-ASCII text there would show as another script's letters.
std::string field(const std::string &text, std::size_t width)
{
    // Text with any non-ASCII byte is dropped whole rather than cut; the rest is padded with zero
    // bytes to the width.
    std::string out = isAscii(text) ? text.substr(0, width) : std::string();
    out.resize(width, '\0');
    return out;
}

// The number a text begins with, as ID3v1 keeps years and tracks; 0 for none.
int leadingNumber(const std::string &text, int largest)
{
    int value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(largest + 1, value * 10 + (text[i] - '0'));
    return value > largest ? 0 : value;
}

} // namespace

std::string writtenText(const std::string &text)
{
    return repairedUtf8(text, true);
}

std::string writtenGenre(const TagTexts &texts)
{
    return texts.genre >= 0 ? genreName(texts.genre) : writtenText(texts.genreName);
}

std::string id3v2Tag(const Mp3Tags &tags)
{
    const TagTexts &t = tags.texts;
    std::string frames;
    if (!tags.sourceRecord.empty())
        addFrame(frames, "TXXX", std::string(1, '\0') + "Corvalen source" + '\0' + tags.sourceRecord);
    addText(frames, "TIT2", t.title);
    addText(frames, "TPE1", t.artist);
    addText(frames, "TPE2", t.albumArtist);
    addText(frames, "TALB", t.album);
    addText(frames, "TYER", t.year);
    addComment(frames, t.comment);
    addText(frames, "TRCK", t.track);
    addText(frames, "TPOS", t.disc);
    addText(frames, "TCON", writtenGenre(t));
    for (const Picture &picture : tags.pictures)
        addPicture(frames, picture);
    if (frames.empty())
        return {};
    std::string tag = "ID3\x03";
    tag += std::string(2, '\0'); // no unsynchronisation, no extended header
    // The size leaves out the header and is syncsafe, seven bits per byte: 300 bytes become 0, 0,
    // 2, 44.
    for (int shift = 21; shift >= 0; shift -= 7)
        tag += char((frames.size() >> shift) & 0x7F);
    return tag + frames;
}

std::string id3v1Tag(const TagTexts &t)
{
    if (t.title.empty() && t.artist.empty() && t.album.empty() && t.year.empty() && t.comment.empty() &&
        t.track.empty() && t.genre < 0 && t.genreName.empty())
        return {};
    std::string tag = "TAG" + field(t.title, 30) + field(t.artist, 30) + field(t.album, 30);
    const int year = leadingNumber(t.year, 9999);
    // A year of 0 or above 9999 leaves the four bytes zero.
    tag += field(year > 0 ? std::to_string(year) : std::string(), 4);
    // a track number takes the comment's last two bytes: a zero, then the number
    const int track = leadingNumber(t.track, 255);
    if (track > 0)
        tag += field(t.comment, 28) + '\0' + char(track);
    else
        tag += field(t.comment, 30);
    // ID3v1 holds only numbers: a name spelled another way ("rock") is still its genre, anything else "Other"
    constexpr int kOther = 12;
    const int named = genreFromText(t.genreName);
    // An explicit genre number wins; with no name at all the byte is 255.
    tag += char(t.genre >= 0 ? t.genre : t.genreName.empty() ? 255 : named >= 0 ? named : kOther);
    return tag;
}
