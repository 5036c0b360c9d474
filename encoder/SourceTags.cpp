#include "SourceTags.h"

#include "Arguments.h"
#include "Id3Texts.h"
#include "InputFile.h"
#include "Pictures.h"
#include "RiffChunks.h"
#include "StreamTags.h"
#include "TagText.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// An INFO entry is a few bytes; beyond this it is not a text but a broken or hostile file, and is not read.
constexpr std::uint64_t kMaxInfoEntry = 1 << 20;
// A text chunk of an AIFF file likewise.
constexpr std::uint64_t kMaxTextChunk = 1 << 20;

std::string idText(const std::array<char, 4> &id)
{
    std::string text;
    for (char c : id)
        text += (c >= ' ' && c <= '~') ? c : '?';
    return text;
}

// The bytes of a chunk that the file holds, with a note when it is cut short.
std::uint64_t heldSize(const InputFile &input, const RiffChunks::Chunk &chunk, TagCollector &tags)
{
    if (!chunk.complete)
        tags.note("the \"" + idText(chunk.id) + "\" chunk is cut short by the end of the file; what is there is read");
    const auto size = std::uint64_t(input.size());
    return std::min(chunk.size, size - std::min<std::uint64_t>(chunk.offset, size));
}

std::uint32_t little32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}

// An INFO entry's id: four letters, digits or blanks.
bool looksLikeId(const std::string &header)
{
    if (header.size() < 8)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = header[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' '))
            return false;
    }
    return true;
}

// The entries of a LIST/INFO chunk, read one by one: an entry too large for a tag costs only itself.
void readInfo(const InputFile &input, const RiffChunks::Chunk &chunk, TagCollector &tags)
{
    const std::uint64_t size = heldSize(input, chunk, tags);
    const auto at = [&](std::uint64_t offset, std::uint64_t count) {
        const std::uint64_t held = offset < size ? std::min(count, size - offset) : 0;
        return readAt(input.descriptor(), chunk.offset + offset, std::size_t(held)).value_or(std::string());
    };
    if (size < 4 || at(0, 4) != "INFO")
        return; // another kind of list, such as cue labels
    std::uint64_t offset = 4;
    while (offset + 8 <= size) {
        const std::string header = at(offset, 8);
        if (header.size() < 8)
            return;
        const char *id = header.data();
        const std::uint32_t length = little32(id + 4);
        const std::string name = "INFO entry \"" + idText({id[0], id[1], id[2], id[3]}) + "\"";
        if (length > size - offset - 8) {
            tags.skip(name + " runs past its chunk");
            return;
        }
        const auto is = [id](const char *entry) { return std::memcmp(id, entry, 4) == 0; };
        bool (TagCollector::*field)(std::string_view) = nullptr;
        if (is("INAM"))
            field = &TagCollector::title;
        else if (is("IART"))
            field = &TagCollector::artist;
        else if (is("IPRD"))
            field = &TagCollector::album;
        else if (is("ICRD"))
            field = &TagCollector::date;
        else if (is("ICMT"))
            field = &TagCollector::comment;
        else if (is("ITRK") || is("IPRT"))
            field = &TagCollector::track;
        else if (is("IGNR"))
            field = &TagCollector::genre;
        if (field != nullptr && length > kMaxInfoEntry)
            tags.skip(name + " of " + std::to_string(length) + " bytes is larger than tags can be");
        else if (field != nullptr)
            (tags.*field)(at(offset + 8, length));
        offset += 8 + std::uint64_t(length);
        // Some writers leave out the pad byte after a text of odd length; the next entry then starts right
        // here, and skipping the pad would read every later entry one byte off.
        if ((length & 1) != 0 && (looksLikeId(at(offset + 1, 8)) || !looksLikeId(at(offset, 8))))
            ++offset;
    }
}

void readId3Chunk(const InputFile &input, const RiffChunks::Chunk &chunk, TagCollector &tags)
{
    const std::uint64_t size = heldSize(input, chunk, tags);
    if (!collectId3v2(input, chunk.offset, size, tags))
        tags.skip("the \"" + idText(chunk.id) + "\" chunk holds no ID3 tag that can be read");
}

// An MP3 file: an ID3v2 tag, or an MPEG audio frame header, at its start.
bool looksLikeMp3(const InputFile &input)
{
    const auto head = readAt(input.descriptor(), 0, 4);
    if (!head || head->size() < 4)
        return false;
    const auto *u = reinterpret_cast<const unsigned char *>(head->data());
    if (head->compare(0, 3, "ID3") == 0)
        return true;
    // sync, a version and layer that exist, a bitrate that is not "bad" and a sampling rate that is not reserved
    return u[0] == 0xFF && (u[1] & 0xE0) == 0xE0 && (u[1] & 0x18) != 0x08 && (u[1] & 0x06) != 0 &&
           (u[2] & 0xF0) != 0xF0 && (u[2] & 0x0C) != 0x0C;
}

// ID3 keeps a year (ID3v1 four digits): the first four-digit number of a date such as "2004-05-01".
void keepYearOnly(TagTexts &tags, TagCollector &collector)
{
    const std::string &date = tags.year;
    for (std::size_t i = 0; i + 4 <= date.size(); ++i) {
        const auto digit = [&](std::size_t k) { return k < date.size() && date[k] >= '0' && date[k] <= '9'; };
        if ((i == 0 || !digit(i - 1)) && digit(i) && digit(i + 1) && digit(i + 2) && digit(i + 3) && !digit(i + 4)) {
            tags.year = date.substr(i, 4);
            return;
        }
    }
    if (!date.empty()) {
        collector.skip("date \"" + date.substr(0, 40) + "\" holds no year");
        tags.year.clear();
    }
}

} // namespace

TagTexts readSourceTags(const InputFile &input, const RiffChunks &chunks, const LibraryText &libraryText,
                        std::vector<std::string> &notes, std::vector<Picture> *pictures)
{
    TagTexts tags;
    TagCollector collector(tags, notes, input.path(), "tags", pictures);
    using Container = RiffChunks::Container;
    if (chunks.capped)
        collector.note("the file has more than " + std::to_string(RiffChunks::kMaxChunks) +
                       " chunks; tags after them are not read");
    if (chunks.container == Container::Riff || chunks.container == Container::Rf64) {
        for (const auto &chunk : chunks.chunks) {
            if (chunk.is("LIST"))
                readInfo(input, chunk, collector);
        }
        for (const auto &chunk : chunks.chunks) {
            if (chunk.is("id3 ") || chunk.is("ID3 "))
                readId3Chunk(input, chunk, collector);
        }
    } else if (chunks.container == Container::Aiff) {
        for (const auto &chunk : chunks.chunks) {
            const bool name = chunk.is("NAME");
            const bool author = chunk.is("AUTH");
            const bool annotation = chunk.is("ANNO");
            if (!(name || author || annotation))
                continue;
            const std::uint64_t size = heldSize(input, chunk, collector);
            if (size > kMaxTextChunk) {
                collector.skip("the \"" + idText(chunk.id) + "\" chunk of " + std::to_string(size) +
                               " bytes is larger than tags can be");
            } else if (const auto text = readAt(input.descriptor(), chunk.offset, std::size_t(size))) {
                name ? collector.title(*text) : author ? collector.artist(*text) : collector.comment(*text);
            }
        }
        for (const auto &chunk : chunks.chunks) {
            if (chunk.is("ID3 ") || chunk.is("id3 "))
                readId3Chunk(input, chunk, collector);
        }
    } else if (!readStreamTags(input, collector)) {
        if (looksLikeMp3(input)) {
            collectMp3Tags(input, collector);
        } else {
            collector.title(libraryText(SF_STR_TITLE));
            collector.artist(libraryText(SF_STR_ARTIST));
            collector.album(libraryText(SF_STR_ALBUM));
            collector.date(libraryText(SF_STR_DATE));
            collector.comment(libraryText(SF_STR_COMMENT));
            collector.track(libraryText(SF_STR_TRACKNUMBER));
            collector.genre(libraryText(SF_STR_GENRE));
        }
    }
    keepYearOnly(tags, collector);
    // players show the first picture, or look for the front cover
    if (pictures != nullptr)
        std::stable_partition(pictures->begin(), pictures->end(), [](const Picture &p) { return p.type == 3; });
    return tags;
}
