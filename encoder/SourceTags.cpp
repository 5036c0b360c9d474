#include "SourceTags.h"

#include "Arguments.h"
#include "Id3Texts.h"
#include "InputFile.h"
#include "Pictures.h"
#include "RiffChunks.h"
#include "SoundReader.h"
#include "TagText.h"

#include <cstdint>
#include <cstring>

namespace {

// Tags are a few kilobytes; an ID3 chunk may also hold cover pictures.
constexpr std::uint64_t kMaxListChunk = 1 << 20;
constexpr std::uint64_t kMaxId3Chunk = kMaxId3Tag;

std::string idText(const std::array<char, 4> &id)
{
    std::string text;
    for (char c : id)
        text += (c >= ' ' && c <= '~') ? c : '?';
    return text;
}

// A chunk's payload as far as the file holds it (all of it when it is complete); nullopt with a note when it
// is too large or cannot be read.
std::optional<std::string> payload(const InputFile &input, const RiffChunks::Chunk &chunk, std::uint64_t limit,
                                   TagCollector &tags)
{
    if (chunk.size > limit) {
        tags.skip("the \"" + idText(chunk.id) + "\" chunk of " + std::to_string(chunk.size) +
                  " bytes is larger than tags can be");
        return std::nullopt;
    }
    const std::uint64_t available = std::uint64_t(input.size()) - std::min<std::uint64_t>(chunk.offset, input.size());
    auto bytes = readAt(input.descriptor(), chunk.offset, std::size_t(std::min(chunk.size, available)));
    if (!bytes) {
        tags.skip("the \"" + idText(chunk.id) + "\" chunk cannot be read");
        return std::nullopt;
    }
    if (!chunk.complete)
        tags.note("the \"" + idText(chunk.id) + "\" chunk is cut short by the end of the file; what is there is read");
    return bytes;
}

std::uint32_t little32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 | std::uint32_t(u[3]) << 24;
}

// An INFO entry's id: four letters, digits or blanks.
bool looksLikeId(const std::string &list, std::size_t at)
{
    if (at + 8 > list.size())
        return false;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = list[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' '))
            return false;
    }
    return true;
}

void readInfo(const std::string &list, TagCollector &tags)
{
    if (list.size() < 4 || list.compare(0, 4, "INFO") != 0)
        return; // another kind of list, such as cue labels
    std::size_t at = 4;
    while (at + 8 <= list.size()) {
        const char *id = list.data() + at;
        const std::uint32_t size = little32(id + 4);
        if (size > list.size() - at - 8) {
            tags.skip("INFO entry \"" + idText({id[0], id[1], id[2], id[3]}) + "\" runs past its chunk");
            return;
        }
        const std::string_view text(id + 8, size);
        const auto is = [id](const char *name) { return std::memcmp(id, name, 4) == 0; };
        if (is("INAM"))
            tags.title(text);
        else if (is("IART"))
            tags.artist(text);
        else if (is("IPRD"))
            tags.album(text);
        else if (is("ICRD"))
            tags.date(text);
        else if (is("ICMT"))
            tags.comment(text);
        else if (is("ITRK") || is("IPRT"))
            tags.track(text);
        else if (is("IGNR"))
            tags.genre(text);
        at += 8 + std::size_t(size);
        // Some writers leave out the pad byte after a text of odd length; the next entry then starts right
        // here, and skipping the pad would read every later entry one byte off.
        if ((size & 1) != 0 && (looksLikeId(list, at + 1) || !looksLikeId(list, at)))
            ++at;
    }
}

void readId3Chunk(const InputFile &input, const RiffChunks::Chunk &chunk, TagCollector &tags,
                  std::optional<Picture> *picture, std::vector<std::string> &notes)
{
    const auto bytes = payload(input, chunk, kMaxId3Chunk, tags);
    std::optional<std::string> found;
    if (bytes && !collectId3Bytes(*bytes, tags, picture != nullptr && !*picture ? &found : nullptr))
        tags.skip("the \"" + idText(chunk.id) + "\" chunk holds no ID3 tag that can be read");
    if (found)
        *picture = checkedPicture(std::move(*found), input.path(), "tags", notes);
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

TagTexts readSourceTags(const InputFile &input, const RiffChunks &chunks, const SoundReader &reader,
                        std::vector<std::string> &notes, std::optional<Picture> *picture)
{
    TagTexts tags;
    TagCollector collector(tags, notes, input.path(), "tags");
    using Container = RiffChunks::Container;
    if (chunks.container == Container::Riff || chunks.container == Container::Rf64) {
        for (const auto &chunk : chunks.chunks) {
            if (chunk.is("LIST")) {
                if (const auto list = payload(input, chunk, kMaxListChunk, collector))
                    readInfo(*list, collector);
            }
        }
        for (const auto &chunk : chunks.chunks) {
            if (chunk.is("id3 ") || chunk.is("ID3 "))
                readId3Chunk(input, chunk, collector, picture, notes);
        }
    } else if (chunks.container == Container::Aiff) {
        for (const auto &chunk : chunks.chunks) {
            const bool name = chunk.is("NAME");
            const bool author = chunk.is("AUTH");
            const bool annotation = chunk.is("ANNO");
            if (name || author || annotation) {
                if (const auto text = payload(input, chunk, kMaxListChunk, collector))
                    name ? collector.title(*text) : author ? collector.artist(*text) : collector.comment(*text);
            }
        }
        for (const auto &chunk : chunks.chunks) {
            if (chunk.is("ID3 ") || chunk.is("id3 "))
                readId3Chunk(input, chunk, collector, picture, notes);
        }
    } else {
        const auto text = [&reader](int kind) { return std::string_view(reader.text(kind)); };
        collector.title(text(SF_STR_TITLE));
        collector.artist(text(SF_STR_ARTIST));
        collector.album(text(SF_STR_ALBUM));
        collector.date(text(SF_STR_DATE));
        collector.comment(text(SF_STR_COMMENT));
        collector.track(text(SF_STR_TRACKNUMBER));
        collector.genre(text(SF_STR_GENRE));
        if (picture != nullptr)
            *picture = readStreamPicture(input, notes);
    }
    keepYearOnly(tags, collector);
    return tags;
}
