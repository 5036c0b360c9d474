#pragma once

#include "Arguments.h"
#include "Pictures.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Longest tag text that is copied; a longer one is not a title but a broken or hostile file.
constexpr std::size_t kMaxTagText = 64 * 1024;

bool isUtf8(std::string_view text);
// Bytes that are not UTF-8 are taken as Latin-1, as older tools wrote RIFF INFO texts.
std::string toUtf8(std::string_view text);
// The text with each byte that belongs to no valid UTF-8 sequence taken as Latin-1 (`asLatin1`) or replaced by
// U+FFFD; valid sequences are kept as they are.
std::string repairedUtf8(std::string_view text, bool asLatin1);

// Collects what is copied from an input's tags, field by field, and the notes about what was skipped. With
// `pictures`, the input's pictures are collected there too.
class TagCollector
{
public:
    TagCollector(TagTexts &tags, std::vector<std::string> &notes, const std::string &path, const std::string &where,
                 std::vector<Picture> *pictures = nullptr)
        : m_tags(tags), m_notes(notes), m_path(path), m_where(where), m_pictures(pictures)
    {}

    // A raw text up to its first NUL, trimmed, as UTF-8; a field that already holds a text keeps it. A line break
    // inside becomes a space and other control characters are left out, with a note. Each says whether it took
    // the text.
    bool title(std::string_view raw) { return text(raw, "title", &TagTexts::title); }
    bool artist(std::string_view raw) { return text(raw, "artist", &TagTexts::artist); }
    bool albumArtist(std::string_view raw) { return text(raw, "album artist", &TagTexts::albumArtist); }
    bool album(std::string_view raw) { return text(raw, "album", &TagTexts::album); }
    bool comment(std::string_view raw) { return text(raw, "comment", &TagTexts::comment); }
    bool date(std::string_view raw);  // kept whole: "2004", "2004-05-01"
    bool track(std::string_view raw); // "7", "7/12"; "07" stays as written
    bool disc(std::string_view raw);  // "1", "1/2", as a track
    // A genre as it was written, unless it is exactly a name or number of the ID3v1 list (also as ID3's "(17)");
    // ID3's "(RX)" and "(CR)" are "Remix" and "Cover". Several are joined with "/", as ID3v2.3 joins them.
    bool genre(std::string_view raw) { return genres({std::string(raw)}); }
    bool genres(const std::vector<std::string> &raws);
    void skip(const std::string &what); // a note: "<path>: <where>: <what>; skipped"
    void note(const std::string &what); // a note: "<path>: <where>: <what>"
    // Names where the texts offered next come from ("the ID3v1 tag"), for the note that tells which text took
    // the place of one that was left out.
    void from(std::string source) { m_source = std::move(source); }

    bool wantsPictures() const { return m_pictures != nullptr; }
    // A picture with its type (as ID3 and FLAC number them) and description: kept when it is a JPEG or PNG of at
    // most 16 MB and the tag has room for it beside the others, else left out with a note.
    void picture(std::string data, int type, const std::string &description);

private:
    bool text(std::string_view raw, const char *field, std::string TagTexts::*member);
    bool clean(std::string_view raw, const char *field, std::string &out);
    bool number(std::string_view raw, const char *field, std::string TagTexts::*member);
    void taken(const char *field, const std::string &value);

    TagTexts &m_tags;
    std::vector<std::string> &m_notes;
    const std::string &m_path;
    std::string m_where;
    std::vector<Picture> *m_pictures;
    std::size_t m_pictureBytes = 0;
    std::string m_source;
    std::vector<std::string> m_tooLong; // fields whose text was left out for its length
};
