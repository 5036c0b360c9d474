#pragma once

#include "Arguments.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Longest tag text that is copied; a longer one is not a title but a broken or hostile file.
constexpr std::size_t kMaxTagText = 64 * 1024;

bool isUtf8(std::string_view text);
// Bytes that are not UTF-8 are taken as Latin-1, as older tools wrote RIFF INFO texts.
std::string toUtf8(std::string_view text);
// The text with each byte that is no part of valid UTF-8 taken as Latin-1 (`asLatin1`) or replaced by U+FFFD; valid
// sequences are kept as they are.
std::string repairedUtf8(std::string_view text, bool asLatin1);

// Collects what is copied from an input's tags, field by field, and the notes about what was skipped.
class TagCollector
{
public:
    TagCollector(TagTexts &tags, std::vector<std::string> &notes, const std::string &path, const std::string &where)
        : m_tags(tags), m_notes(notes), m_path(path), m_where(where)
    {}

    // A raw text up to its first NUL, trimmed, as UTF-8; a field that already holds a text keeps it. A line break
    // inside becomes a space and other control characters are left out, with a note. Each says whether it took
    // the text.
    bool title(std::string_view raw) { return text(raw, "title", &TagTexts::title); }
    bool artist(std::string_view raw) { return text(raw, "artist", &TagTexts::artist); }
    bool album(std::string_view raw) { return text(raw, "album", &TagTexts::album); }
    bool comment(std::string_view raw) { return text(raw, "comment", &TagTexts::comment); }
    bool date(std::string_view raw);    // kept whole: "2004", "2004-05-01"
    bool track(std::string_view raw);   // "7", "7/12"; "07" stays as written
    bool genre(std::string_view raw);   // a name, a number, or ID3's "(17)"
    void skip(const std::string &what); // a note: "<path>: <where>: <what>; skipped"
    void note(const std::string &what); // a note: "<path>: <where>: <what>"

private:
    bool text(std::string_view raw, const char *field, std::string TagTexts::*member);
    bool clean(std::string_view raw, const char *field, std::string &out);

    TagTexts &m_tags;
    std::vector<std::string> &m_notes;
    const std::string &m_path;
    std::string m_where;
};
