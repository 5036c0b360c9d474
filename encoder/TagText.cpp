/*
 * Turns raw tag texts from any input into the UTF-8 fields of a TagTexts and records a note for
 * each text or picture it leaves out. Every field setter runs its raw text through clean, which
 * cuts, trims, bounds the length, drops control characters and converts to UTF-8. A field that
 * already holds a value refuses later ones, so the first source offered wins. When a text was
 * refused for its length, taken notes which later text filled its place. Pictures pass a format
 * check and a shared byte budget before they are kept.
 */
#include "TagText.h"

#include "Failure.h"
#include "Genres.h"
#include "Pictures.h"

#include <algorithm>
#include <optional>

namespace {

// The length of the valid UTF-8 sequence at p (no overlong form, no surrogate, nothing beyond U+10FFFF), 0 for none.
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    // E2 82 AC gives 3. C0 and C1 are refused as leads because they could only start an overlong
    // 2-byte form, and F5 and above would go beyond U+10FFFF. A continuation byte in lead position
    // gives 0, and so does a sequence cut short by the end.
    const unsigned char c = *p;
    const int length = c < 0x80                ? 1
                       : c >= 0xC2 && c < 0xE0 ? 2
                       : c >= 0xE0 && c < 0xF0 ? 3
                       : c >= 0xF0 && c < 0xF5 ? 4
                                               : 0;
    if (length == 0 || end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    // The second byte rules out the rest: E0 below A0 and F0 below 90 are overlong forms, ED from
    // A0 up encodes a surrogate (ED A0 80 is U+D800), and F4 from 90 up lies beyond U+10FFFF.
    if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0) || (c == 0xF0 && p[1] < 0x90) ||
        (c == 0xF4 && p[1] >= 0x90))
        return 0;
    return length;
}

} // namespace

bool isUtf8(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const int length = sequenceLength(p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

std::string repairedUtf8(std::string_view text, bool asLatin1)
{
    std::string out;
    out.reserve(text.size());
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    // Each failing byte is handled alone and the scan resumes at the next byte, so a cut-off E2 82
    // at the end becomes two replacement characters, or two Latin-1 characters.
    while (p < end) {
        const int length = sequenceLength(p, end);
        if (length > 0) {
            out.append(reinterpret_cast<const char *>(p), std::size_t(length));
            p += length;
        } else if (asLatin1) {
            // A Latin-1 byte written as two UTF-8 bytes: E9 gives C3 A9.
            out += char(0xC0 | (*p >> 6));
            out += char(0x80 | (*p & 0x3F));
            ++p;
        } else {
            out += "\xEF\xBF\xBD";
            ++p;
        }
    }
    return out;
}

std::string toUtf8(std::string_view text)
{
    // All or nothing: unlike repairedUtf8, a text with even one invalid byte has every byte from
    // 80 up re-encoded, so a valid C3 A9 inside it becomes C3 83 C2 A9.
    if (isUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

bool isControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// A line break (CR LF, LF, CR) or tab becomes one space; any other control character goes.
std::string withoutControls(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // "a\r\nb" gives "a b" because the pair counts once, while "a\r\rb" gives two spaces;
        // vertical tab and form feed also become spaces.
        if (!isControl(c))
            out += c;
        else if (c == '\r' || c == '\n' || c == '\t' || c == '\v' || c == '\f')
            out += (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ? (++i, ' ') : ' ';
    }
    return out;
}

} // namespace

bool TagCollector::clean(std::string_view raw, const char *field, std::string &out)
{
    // The cut at the first NUL and the trimming come before the length check, so padding does not
    // count toward kMaxTagText, and the limit applies to the trimmed bytes before conversion.
    const auto nul = raw.find('\0');
    if (nul != std::string_view::npos)
        raw = raw.substr(0, nul);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!raw.empty() && blank(raw.back()))
        raw.remove_suffix(1);
    while (!raw.empty() && blank(raw.front()))
        raw.remove_prefix(1);
    if (raw.size() > kMaxTagText) {
        skip(std::string(field) + " of " + std::to_string(raw.size()) + " bytes is longer than " +
             std::to_string(kMaxTagText));
        m_tooLong.emplace_back(field);
        return false;
    }
    out = toUtf8(withoutControls(raw));
    // as they are, they would reach a player's display or break a line of a report
    if (!out.empty() && std::any_of(raw.begin(), raw.end(), isControl))
        note(std::string(field) + " holds control characters; line breaks became spaces, the others were left out");
    // A text that cleans down to nothing is refused, so a blank value never fills a field. The
    // control-character note looks at the trimmed text, so a trailing line break alone brings no
    // note.
    return !out.empty();
}

void TagCollector::skip(const std::string &what)
{
    note(what + "; skipped");
}

void TagCollector::note(const std::string &what)
{
    m_notes.push_back(aboutFile(m_path, m_where + ": " + what));
}

// A text that takes the place of one left out for its length: the note says which one the output holds.
void TagCollector::taken(const char *field, const std::string &value)
{
    if (std::find(m_tooLong.begin(), m_tooLong.end(), field) == m_tooLong.end())
        return;
    std::string shown = value.substr(0, 40);
    // Cutting at 40 bytes may split a multi-byte character, and dropping trailing bytes until the
    // text is UTF-8 again keeps the note readable.
    while (!shown.empty() && !isUtf8(shown))
        shown.pop_back();
    if (shown.size() < value.size())
        shown += "...";
    note(std::string(field) + ": \"" + shown + "\"" + (m_source.empty() ? std::string() : " of " + m_source) +
         " is kept in its place");
}

bool TagCollector::text(std::string_view raw, const char *field, std::string TagTexts::*member)
{
    std::string value;
    // The filled check comes first, so a later text for a filled field is neither cleaned nor
    // noted, even when it is too long.
    if (!(m_tags.*member).empty() || !clean(raw, field, value))
        return false;
    taken(field, value);
    m_tags.*member = std::move(value);
    return true;
}

bool TagCollector::date(std::string_view raw)
{
    return text(raw, "date", &TagTexts::year);
}

bool TagCollector::number(std::string_view raw, const char *field, std::string TagTexts::*member)
{
    std::string value;
    if (!(m_tags.*member).empty() || !clean(raw, field, value))
        return false;
    if (!isTrackNumber(value)) {
        skip(std::string(field) + " \"" + value.substr(0, 40) + "\" is not a " + field + " number");
        return false;
    }
    taken(field, value);
    m_tags.*member = value;
    return true;
}

bool TagCollector::track(std::string_view raw)
{
    return number(raw, "track", &TagTexts::track);
}

bool TagCollector::disc(std::string_view raw)
{
    return number(raw, "disc", &TagTexts::disc);
}

namespace {

struct Genre
{
    int number = -1;  // in the ID3v1 list
    std::string name; // as written, when it is not
};

// Nothing for a number outside the list; `value` is then that number.
std::optional<Genre> readGenre(std::string &value)
{
    // ID3 writes a list genre as "(17)", sometimes followed by its name
    if (value.size() > 2 && value.front() == '(' && value[1] != '(') {
        // "(17)" gives list number 17 when genreFromText accepts the inner text. Otherwise the
        // parenthesised part gives way to the text after it, or is kept alone when nothing
        // follows: "(x)Y" becomes "Y" and "(x)" becomes "x". A value starting with "((" is left as
        // written.
        const auto close = value.find(')');
        if (close != std::string::npos) {
            const std::string inner = value.substr(1, close - 1);
            const std::string rest = value.substr(close + 1);
            if (const int number = genreFromText(inner); number >= 0)
                return Genre{number, {}};
            if (!rest.empty() || !inner.empty())
                value = rest.empty() ? inner : rest;
        }
    }
    // ID3's remix and cover, which TagLib hands over without their parentheses
    if (value == "RX" || value == "CR")
        return Genre{-1, value == "RX" ? "Remix" : "Cover"};
    if (const int number = exactGenre(value); number >= 0)
        return Genre{number, {}};
    // An all-digit value that is no list number returns nothing, and the number stays in `value`
    // for the caller's note.
    if (std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return Genre{-1, value};
}

} // namespace

bool TagCollector::genres(const std::vector<std::string> &raws)
{
    if (m_tags.genre >= 0 || !m_tags.genreName.empty())
        return false;
    std::vector<std::string> names;
    std::optional<Genre> first;
    for (const std::string &raw : raws) {
        std::string value;
        if (!clean(raw, "genre", value))
            continue;
        const std::optional<Genre> genre = readGenre(value);
        if (!genre) {
            skip("genre number " + value.substr(0, 12) + " is not an ID3 genre");
            continue;
        }
        const std::string name = genre->number >= 0 ? genreName(genre->number) : genre->name;
        // Duplicates are dropped by their final name, so "(17)" and "17" count once and leave a
        // single genre.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
        if (!first)
            first = genre;
    }
    if (names.empty())
        return false;
    // One genre keeps its list number with no name, or else its own name. Several genres are
    // written only as a joined name and leave the number as it was.
    if (names.size() == 1) {
        m_tags.genre = first->number;
        m_tags.genreName = first->name;
    } else {
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Each addition counts one separator byte, the first included. At the first name that
            // would pass kMaxTagText, the remaining names are dropped with a note.
            if (m_tags.genreName.size() + 1 + names[i].size() > kMaxTagText) {
                skip("genre: the values after the first " + std::to_string(i) + " would make it longer than " +
                     std::to_string(kMaxTagText));
                break;
            }
            m_tags.genreName += (i == 0 ? "" : "/") + names[i];
        }
    }
    taken("genre", names.front());
    return true;
}

void TagCollector::picture(std::string data, int type, const std::string &description)
{
    if (m_pictures == nullptr)
        return;
    const std::size_t size = data.size();
    // checkedPicture makes the format and size checks and writes its own notes; it returns nothing
    // for a refused picture.
    std::optional<Picture> picture = checkedPicture(std::move(data), m_path, m_where, m_notes);
    if (!picture)
        return;
    // The budget is shared by all pictures of this collector. A picture that would push the total
    // past kMaxId3Tag is refused, while a later, smaller one may still fit. size is taken before
    // data is moved away.
    if (m_pictureBytes + size > kMaxId3Tag) {
        skip("a picture of " + std::to_string(size) + " bytes finds no room in the tag beside the others");
        return;
    }
    m_pictureBytes += size;
    picture->type = type >= 0 && type <= 255 ? type : 0;
    picture->description = description;
    m_pictures->push_back(std::move(*picture));
}
