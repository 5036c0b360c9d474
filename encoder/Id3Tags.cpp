#include "Id3Tags.h"

#include "Arguments.h"
#include "Pictures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool isAscii(const std::string &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// UTF-8 to UTF-16 with a byte-order mark, as libmp3lame takes it; a byte that is no valid UTF-8 is read as Latin-1.
std::vector<unsigned short> utf16(const std::string &text)
{
    std::vector<unsigned short> out{0xFEFF};
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        char32_t c = *p;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c >= 0x80 && c < 0xC0)
            more = -1;
        bool valid = more >= 0 && c < 0xF8 && end - p > more;
        char32_t value = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
        for (int i = 1; valid && i <= more; ++i) {
            valid = (p[i] & 0xC0) == 0x80;
            value = (value << 6) | (p[i] & 0x3F);
        }
        const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (more > 0 && valid)
            valid = value >= smallest[more] && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        if (!valid || more < 0) {
            out.push_back(static_cast<unsigned short>(*p));
            ++p;
            continue;
        }
        if (value >= 0x10000) {
            value -= 0x10000;
            out.push_back(static_cast<unsigned short>(0xD800 + (value >> 10)));
            out.push_back(static_cast<unsigned short>(0xDC00 + (value & 0x3FF)));
        } else {
            out.push_back(static_cast<unsigned short>(value));
        }
        p += more + 1;
    }
    out.push_back(0);
    return out;
}

} // namespace

void applyTags(lame_t lame, const TagTexts &tags, const Picture *picture)
{
    if (!tags.any() && picture == nullptr)
        return;
    id3tag_init(lame);
    const auto text = [&](const std::string &value, void (*setAscii)(lame_t, const char *), const char *frame) {
        if (value.empty())
            return;
        if (isAscii(value)) {
            setAscii(lame, value.c_str());
        } else {
            id3tag_set_textinfo_utf16(lame, frame, utf16(value).data());
        }
    };
    text(tags.title, id3tag_set_title, "TIT2");
    text(tags.artist, id3tag_set_artist, "TPE1");
    text(tags.album, id3tag_set_album, "TALB");
    text(tags.year, id3tag_set_year, "TYER");
    if (!tags.comment.empty()) {
        if (isAscii(tags.comment)) {
            id3tag_set_comment(lame, tags.comment.c_str());
        } else {
            const std::vector<unsigned short> noDescription{0xFEFF, 0};
            id3tag_set_comment_utf16(lame, "eng", noDescription.data(), utf16(tags.comment).data());
        }
    }
    if (!tags.track.empty())
        id3tag_set_track(lame, tags.track.c_str()); // beyond ID3v1's 255 it goes to ID3v2 only
    if (tags.genre >= 0) {
        id3tag_set_genre(lame, std::to_string(tags.genre).c_str());
    } else if (!tags.genreName.empty()) {
        // a name outside the ID3v1 list: ID3v2 only, ID3v1 says "Other"
        if (isAscii(tags.genreName))
            id3tag_set_genre(lame, tags.genreName.c_str());
        else
            id3tag_set_textinfo_utf16(lame, "TCON", utf16(tags.genreName).data());
    }
    // libmp3lame tells JPEG and PNG by their bytes, as the picture was checked, and writes a front cover
    if (picture != nullptr)
        id3tag_set_albumart(lame, picture->data.data(), picture->data.size());
    // ID3v2 always, so that no player has to make do with ID3v1's widths; ID3v1 as well for the old ones.
    id3tag_add_v2(lame);
}

void markFrontCover(std::vector<unsigned char> &tag)
{
    // libmp3lame's own tag: ID3v2.3 without extended header or unsynchronisation, sizes as plain numbers
    if (tag.size() < 10 || tag[0] != 'I' || tag[1] != 'D' || tag[2] != '3' || tag[3] != 3 || (tag[5] & 0xC0) != 0)
        return;
    std::size_t at = 10;
    while (at + 10 <= tag.size() && tag[at] != 0) {
        const std::size_t size = std::size_t(tag[at + 4]) << 24 | std::size_t(tag[at + 5]) << 16 |
                                 std::size_t(tag[at + 6]) << 8 | std::size_t(tag[at + 7]);
        const std::size_t payload = at + 10;
        if (size > tag.size() - payload)
            return;
        if (std::equal(tag.begin() + std::ptrdiff_t(at), tag.begin() + std::ptrdiff_t(at + 4), "APIC")) {
            // text encoding, the MIME type up to its NUL, then the picture type
            const auto end = tag.begin() + std::ptrdiff_t(payload + size);
            const auto nul = std::find(tag.begin() + std::ptrdiff_t(payload + 1), end, 0);
            if (nul != end && nul + 1 != end)
                *(nul + 1) = 3;
            return;
        }
        at = payload + size;
    }
}
