#include "Id3Texts.h"

#include "InputFile.h"
#include "Pictures.h"
#include "RiffChunks.h"
#include "TagText.h"

#include <taglib/apeitem.h>
#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfile.h>

#include <algorithm>
#include <cstring>

namespace {

// A picture frame: the picture with its MIME type and description.
constexpr std::uint64_t kMaxFrame = kMaxPicture + (1 << 16);

const unsigned char *bytes(const std::string &s)
{
    return reinterpret_cast<const unsigned char *>(s.data());
}

std::uint64_t syncsafe(const unsigned char *p)
{
    return std::uint64_t(p[0] & 0x7F) << 21 | std::uint64_t(p[1] & 0x7F) << 14 | std::uint64_t(p[2] & 0x7F) << 7 |
           std::uint64_t(p[3] & 0x7F);
}

std::uint64_t big32(const unsigned char *p)
{
    return std::uint64_t(p[0]) << 24 | std::uint64_t(p[1]) << 16 | std::uint64_t(p[2]) << 8 | std::uint64_t(p[3]);
}

std::string tagHeader(int version, std::size_t size)
{
    std::string header = "ID3";
    header += char(version);
    header += '\0';
    header += '\0'; // no unsynchronisation left, no extended header, no footer
    for (int shift = 21; shift >= 0; shift -= 7)
        header += char((size >> shift) & 0x7F);
    return header;
}

struct StreamHolder
{
    explicit StreamHolder(const std::string &bytes)
        : stream(TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size())))
    {}
    TagLib::ByteVectorStream stream;
};

// TagLib reads a tag from a File; this one is a tag's bytes held in memory.
class MemoryFile : private StreamHolder, public TagLib::File
{
public:
    explicit MemoryFile(const std::string &bytes) : StreamHolder(bytes), TagLib::File(&stream) {}
    TagLib::Tag *tag() const override { return nullptr; }
    TagLib::AudioProperties *audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

// The bytes of a tag after its header, read from the file as they are needed; a tag unsynchronised as a whole
// (ID3v2.2 and 2.3) is held in memory with that undone, since no frame can be found before.
class TagBody
{
public:
    TagBody(const InputFile &input, std::uint64_t offset, std::uint64_t size)
        : m_descriptor(input.descriptor()), m_offset(offset), m_size(size)
    {}

    std::uint64_t size() const { return m_size; }
    std::string read(std::uint64_t at, std::uint64_t count) const
    {
        count = std::min(count, m_size - std::min(at, m_size));
        if (m_held)
            return m_held->substr(std::size_t(at), std::size_t(count));
        return readAt(m_descriptor, m_offset + at, std::size_t(count)).value_or(std::string());
    }
    void resynchronise()
    {
        const std::string raw = read(0, m_size);
        std::string held;
        held.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            held += raw[i];
            if (raw[i] == '\xFF' && i + 1 < raw.size() && raw[i + 1] == '\0')
                ++i;
        }
        m_size = held.size();
        m_held = std::move(held);
    }

private:
    int m_descriptor;
    std::uint64_t m_offset;
    std::uint64_t m_size;
    std::optional<std::string> m_held;
};

// The extended header's size as its own fields tell it. TagLib takes the size field as ID3v2.4 counts it, and in
// a 2.3 tag, or one whose field lies, it then looks for frames at the wrong byte and finds none.
std::uint64_t extendedHeaderSize(const TagBody &body, int version, TagCollector &into)
{
    const std::string head = body.read(0, 6);
    if (head.size() < 6)
        return body.size();
    const unsigned char *u = bytes(head);
    std::uint64_t declared = 0;
    std::uint64_t held = 0;
    if (version == 3) {
        declared = big32(u) + 4; // the size leaves itself out
        held = (u[4] & 0x80) != 0 ? 14 : 10;
    } else {
        declared = syncsafe(u);
        held = 6;
        // each flag that is set has its data after the flags, led by the data's length
        for (unsigned flag = 0x40; flag >= 0x10; flag >>= 1) {
            if ((u[5] & flag) != 0) {
                const std::string length = body.read(held, 1);
                held += 1 + (length.empty() ? 0 : bytes(length)[0]);
            }
        }
    }
    if (declared != held)
        into.note("the ID3v2 tag's extended header says it has " + std::to_string(declared) + " bytes but holds " +
                  std::to_string(held) + "; read by what it holds");
    return std::min(held, body.size());
}

// TagLib reads a compressed frame that it cannot unpack as empty.
bool unpacks(const std::string &frame, int version)
{
    MemoryFile file(tagHeader(version, frame.size()) + frame);
    const TagLib::ID3v2::Tag tag(&file, 0);
    if (tag.frameList().isEmpty())
        return false;
    const TagLib::ID3v2::Frame *parsed = tag.frameList().front();
    if (const auto *picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(parsed))
        return !picture->picture().isEmpty();
    return !parsed->toString().isEmpty();
}

bool validId(const std::string &id)
{
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// A frame of a group carries the group's byte before its data, where TagLib looks for the text encoding: the byte
// goes, and so does the flag. ID3v2.3 puts it after a compressed frame's size (encrypted frames are not read).
void withoutGroup(std::string &frame, int version)
{
    const unsigned flags = static_cast<unsigned char>(frame[9]);
    const unsigned group = version == 3 ? 0x20 : version == 4 ? 0x40 : 0;
    if (group == 0 || (flags & group) == 0)
        return;
    const std::size_t at = version == 3 && (flags & 0x80) != 0 ? 14 : 10;
    if (frame.size() <= at)
        return;
    frame.erase(at, 1);
    frame[9] = char(flags & ~group);
    const std::uint64_t size = frame.size() - 10;
    for (int i = 0; i < 4; ++i)
        frame[std::size_t(4 + i)] =
            version == 4 ? char((size >> (21 - 7 * i)) & 0x7F) : char((size >> (24 - 8 * i)) & 0xFF);
}

// The frames of the tag that TagLib is given: whole, readable, and each of a size a tag can hold. Pictures only
// when they are wanted: they are most of a tag's bytes.
std::string readableFrames(const TagBody &body, std::uint64_t at, int version, TagCollector &into, bool pictures)
{
    const std::uint64_t headerSize = version == 2 ? 6 : 10;
    std::string kept;
    while (at + headerSize <= body.size()) {
        const std::string header = body.read(at, headerSize);
        const std::string id = header.substr(0, version == 2 ? 3 : 4);
        if (header.size() < headerSize || header[0] == '\0' || !validId(id))
            break; // padding, or bytes that are no frame: TagLib stops there as well
        const unsigned char *u = bytes(header);
        std::uint64_t size = version == 2 ? big32(u + 2) & 0xFFFFFF : big32(u + 4);
        // ID3v2.4 counts in seven bits a byte, but some writers put plain numbers there, as TagLib knows
        if (version == 4 && ((u[4] | u[5] | u[6] | u[7]) & 0x80) == 0)
            size = syncsafe(u + 4);
        const unsigned flags = version == 2 ? 0 : u[9];
        const std::string name = "ID3v2 frame \"" + id + "\"";
        if (size > body.size() - at - headerSize) {
            into.skip(name + " runs past its tag");
            break;
        }
        if (!pictures && (id == "APIC" || id == "PIC")) {
            at += headerSize + size;
            continue;
        }
        if ((version == 3 && (flags & 0x40) != 0) || (version == 4 && (flags & 0x04) != 0)) {
            into.skip(name + " is encrypted");
        } else if (size > kMaxFrame || kept.size() + size > kMaxId3Tag) {
            into.skip(name + " of " + std::to_string(size) + " bytes is larger than tags can be");
        } else {
            std::string frame = header + body.read(at + headerSize, size);
            withoutGroup(frame, version);
            const bool compressed = (version == 3 && (flags & 0x80) != 0) || (version == 4 && (flags & 0x08) != 0);
            if (compressed && !unpacks(frame, version))
                into.skip(name + " is compressed and cannot be unpacked");
            else
                kept += frame;
        }
        at += headerSize + size;
    }
    return kept;
}

const TagLib::ID3v2::Frame *firstFrame(const TagLib::ID3v2::Tag &tag, const char *id)
{
    const TagLib::ID3v2::FrameList &frames = tag.frameList(id);
    return frames.isEmpty() ? nullptr : frames.front();
}

void collectFrames(const TagLib::ID3v2::Tag &tag, TagCollector &into)
{
    // every value of a text, as ID3v2.4 keeps several; numbers and dates by their first
    const auto text = [&](bool (TagCollector::*field)(std::string_view), const char *name, const char *id) {
        if (const auto *frame = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(firstFrame(tag, id)))
            collectTexts(into, field, name, frame->fieldList());
    };
    const auto first = [&](bool (TagCollector::*field)(std::string_view), const char *name, const char *id) {
        if (const TagLib::ID3v2::Frame *frame = firstFrame(tag, id)) {
            const auto *texts = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(frame);
            collectText(into, field, name,
                        texts != nullptr && !texts->fieldList().isEmpty() ? texts->fieldList().front()
                                                                          : frame->toString());
        }
    };
    text(&TagCollector::title, "title", "TIT2");
    text(&TagCollector::artist, "artist", "TPE1");
    text(&TagCollector::albumArtist, "album artist", "TPE2");
    text(&TagCollector::album, "album", "TALB");
    first(&TagCollector::date, "date", "TDRC");
    first(&TagCollector::date, "date", "TYER");
    // the comment people wrote, not a player's bookkeeping such as "iTunNORM" kept under a description
    for (const TagLib::ID3v2::Frame *frame : tag.frameList("COMM")) {
        const auto *comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame *>(frame);
        if (comment != nullptr && comment->description().isEmpty()) {
            collectText(into, &TagCollector::comment, "comment", comment->text());
            break;
        }
    }
    first(&TagCollector::track, "track", "TRCK");
    first(&TagCollector::disc, "disc", "TPOS");
    // TagLib has already turned ID3v2.3's "(17)" into "17" and "(RX)" into "RX"
    if (const auto *genre = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(firstFrame(tag, "TCON")))
        collectGenres(into, genre->fieldList());
    if (!into.wantsPictures())
        return;
    for (const TagLib::ID3v2::Frame *frame : tag.frameList("APIC")) {
        if (const auto *apic = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(frame)) {
            bool repaired = false;
            into.picture(std::string(apic->picture().data(), apic->picture().size()), int(apic->type()),
                         utf8Text(apic->description(), repaired));
        }
    }
}

std::uint32_t little32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// An APE tag whose footer ends at `end`, as some players and taggers write it into MP3 files.
void collectApeTag(const InputFile &input, std::uint64_t end, TagCollector &into)
{
    if (end < 32)
        return;
    const auto footer = readAt(input.descriptor(), end - 32, 32);
    if (!footer || footer->size() < 32 || footer->compare(0, 8, "APETAGEX") != 0)
        return;
    // the size counts the items and the footer, not a header before them
    const std::uint64_t size = little32(bytes(*footer) + 12);
    if (size < 32 || size > end) {
        into.skip("the APE tag says it has " + std::to_string(size) + " bytes, which the file cannot hold");
        return;
    }
    if (size > kMaxId3Tag) {
        into.skip("the APE tag of " + std::to_string(size) + " bytes is larger than tags can be");
        return;
    }
    const auto tagBytes = readAt(input.descriptor(), end - size, std::size_t(size));
    if (!tagBytes || tagBytes->size() < size)
        return;
    MemoryFile file(*tagBytes);
    const TagLib::APE::Tag tag(&file, long(size - 32));
    const TagLib::APE::ItemListMap &items = tag.itemListMap();
    const auto item = [&](const char *key) -> const TagLib::APE::Item * {
        const auto it = items.find(key);
        return it != items.end() && it->second.type() == TagLib::APE::Item::Text ? &it->second : nullptr;
    };
    const auto text = [&](bool (TagCollector::*field)(std::string_view), const char *name, const char *key) {
        if (const TagLib::APE::Item *found = item(key))
            collectTexts(into, field, name, found->values());
    };
    const auto first = [&](bool (TagCollector::*field)(std::string_view), const char *name, const char *key) {
        if (const TagLib::APE::Item *found = item(key); found != nullptr && !found->values().isEmpty())
            collectText(into, field, name, found->values().front());
    };
    text(&TagCollector::title, "title", "TITLE");
    text(&TagCollector::artist, "artist", "ARTIST");
    text(&TagCollector::albumArtist, "album artist", "ALBUM ARTIST");
    text(&TagCollector::albumArtist, "album artist", "ALBUMARTIST");
    text(&TagCollector::album, "album", "ALBUM");
    first(&TagCollector::date, "date", "YEAR");
    text(&TagCollector::comment, "comment", "COMMENT");
    first(&TagCollector::track, "track", "TRACK");
    first(&TagCollector::disc, "disc", "DISC");
    if (const TagLib::APE::Item *genre = item("GENRE"))
        collectGenres(into, genre->values());
    if (!into.wantsPictures())
        return;
    // a picture item holds a file name, a NUL, then the picture
    for (const auto &[key, type] : {std::pair{"COVER ART (FRONT)", 3}, std::pair{"COVER ART (BACK)", 4}}) {
        const auto it = items.find(key);
        if (it == items.end() || it->second.type() != TagLib::APE::Item::Binary)
            continue;
        const TagLib::ByteVector data = it->second.binaryData();
        const int nul = data.find('\0');
        if (nul >= 0)
            into.picture(std::string(data.data() + nul + 1, data.size() - unsigned(nul) - 1), type, {});
    }
}

// ID3v1 texts as their bytes stand: UTF-8 where they are, else Latin-1, as for every other tag.
class Latin1OrUtf8 : public TagLib::ID3v1::StringHandler
{
public:
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        return TagLib::String(toUtf8(std::string_view(data.data(), strnlen(data.data(), data.size()))),
                              TagLib::String::UTF8);
    }
};

} // namespace

std::string utf8Text(const TagLib::String &text, bool &repaired)
{
    std::string out;
    out.reserve(text.size());
    for (auto it = text.begin(); it != text.end(); ++it) {
        auto c = static_cast<std::uint32_t>(*it);
        const auto next = it + 1 != text.end() ? static_cast<std::uint32_t>(*(it + 1)) : 0;
        if (c >= 0xD800 && c < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++it;
        } else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            c = 0xFFFD;
            repaired = true;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool collectText(TagCollector &into, bool (TagCollector::*field)(std::string_view), const char *name,
                 const TagLib::String &text)
{
    bool repaired = false;
    const bool taken = (into.*field)(utf8Text(text, repaired));
    if (taken && repaired)
        into.note(std::string(name) + " holds a UTF-16 surrogate without its pair; it became U+FFFD");
    return taken;
}

namespace {

// Each value as UTF-8, without blanks around it; empty ones left out.
std::vector<std::string> utf8Values(const TagLib::StringList &values, bool &repaired)
{
    std::vector<std::string> out;
    for (const TagLib::String &value : values) {
        std::string text = utf8Text(value, repaired);
        const auto start = text.find_first_not_of(" \t\r\n");
        if (start == std::string::npos)
            continue;
        out.push_back(text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1));
    }
    return out;
}

} // namespace

bool collectTexts(TagCollector &into, bool (TagCollector::*field)(std::string_view), const char *name,
                  const TagLib::StringList &values)
{
    bool repaired = false;
    std::string joined;
    for (const std::string &value : utf8Values(values, repaired))
        joined += (joined.empty() ? "" : "/") + value;
    const bool taken = (into.*field)(joined);
    if (taken && repaired)
        into.note(std::string(name) + " holds a UTF-16 surrogate without its pair; it became U+FFFD");
    return taken;
}

bool collectGenres(TagCollector &into, const TagLib::StringList &values)
{
    bool repaired = false;
    const bool taken = into.genres(utf8Values(values, repaired));
    if (taken && repaired)
        into.note("genre holds a UTF-16 surrogate without its pair; it became U+FFFD");
    return taken;
}

bool collectId3v2(const InputFile &input, std::uint64_t offset, std::uint64_t size, TagCollector &into)
{
    const auto head = readAt(input.descriptor(), offset, 10);
    if (size < 10 || !head || head->size() < 10 || head->compare(0, 3, "ID3") != 0)
        return false;
    const unsigned char *u = bytes(*head);
    const int version = u[3];
    const unsigned flags = u[5];
    // no version ever gave the low flag bits a meaning, and the size counts in seven bits a byte
    if (version < 2 || (flags & 0x0F) != 0 || ((u[6] | u[7] | u[8] | u[9]) & 0x80) != 0)
        return false;
    if (version > 4) {
        into.skip("the ID3v2." + std::to_string(version) + " tag is of a version that cannot be read");
        return true;
    }
    if (version == 2 && (flags & 0x40) != 0) {
        into.skip("the ID3v2.2 tag is compressed in a way that was never settled");
        return true;
    }
    TagBody body(input, offset + 10, std::min(syncsafe(u + 6), size - 10));
    if (version < 4 && (flags & 0x80) != 0) {
        if (body.size() > kMaxId3Tag) {
            into.skip("the unsynchronised ID3v2 tag of " + std::to_string(body.size()) +
                      " bytes is larger than tags can be");
            return true;
        }
        body.resynchronise();
    }
    const std::uint64_t start = version > 2 && (flags & 0x40) != 0 ? extendedHeaderSize(body, version, into) : 0;
    const std::string frames = readableFrames(body, start, version, into, into.wantsPictures());
    if (frames.empty())
        return true;
    MemoryFile file(tagHeader(version, frames.size()) + frames);
    const TagLib::ID3v2::Tag tag(&file, 0);
    collectFrames(tag, into);
    return true;
}

void collectMp3Tags(const InputFile &input, TagCollector &into)
{
    const auto size = std::uint64_t(input.size());
    collectId3v2(input, 0, size, into);
    const auto last = size >= 128 ? readAt(input.descriptor(), size - 128, 128) : std::optional<std::string>();
    const bool v1 = last && last->size() == 128 && last->compare(0, 3, "TAG") == 0;
    // an APE tag ends where the ID3v1 tag begins, or at the end
    into.from("the APE tag");
    collectApeTag(input, v1 ? size - 128 : size, into);
    if (!v1)
        return;
    into.from("the ID3v1 tag");
    static const Latin1OrUtf8 handler;
    TagLib::ID3v1::Tag::setStringHandler(&handler);
    MemoryFile file(*last);
    const TagLib::ID3v1::Tag tag(&file, 0);
    into.title(tag.title().to8Bit(true));
    into.artist(tag.artist().to8Bit(true));
    into.album(tag.album().to8Bit(true));
    if (tag.year() != 0)
        into.date(std::to_string(tag.year()));
    into.comment(tag.comment().to8Bit(true));
    if (tag.track() != 0)
        into.track(std::to_string(tag.track()));
    if (tag.genreNumber() != 255)
        into.genre("(" + std::to_string(tag.genreNumber()) + ")");
}

std::string id3v2Converted(const std::string &tag)
{
    MemoryFile file(tag);
    const TagLib::ID3v2::Tag parsed(&file, 0);
    if (parsed.frameList().isEmpty())
        return {};
    const TagLib::ByteVector rendered = parsed.render(TagLib::ID3v2::v4);
    return std::string(rendered.data(), rendered.size());
}
