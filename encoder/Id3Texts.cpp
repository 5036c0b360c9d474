#include "Id3Texts.h"

#include "LibraryHandles.h"
#include "TagText.h"

#include <cstring>
#include <string>

namespace {

// Up to the first NUL: libmpg123 hands an empty text (such as a comment's empty description) as a lone NUL.
std::string_view view(const mpg123_string *s)
{
    if (s == nullptr || s->p == nullptr || s->fill == 0)
        return {};
    return std::string_view(s->p, strnlen(s->p, s->fill - 1));
}

std::string_view field(const char *data, std::size_t width)
{
    return std::string_view(data, strnlen(data, width));
}

const mpg123_text *frame(const mpg123_id3v2 *v2, const char *id)
{
    for (std::size_t i = 0; i < v2->texts; ++i) {
        if (std::memcmp(v2->text[i].id, id, 4) == 0)
            return &v2->text[i];
    }
    return nullptr;
}

// The comment people wrote, not a player's bookkeeping such as "iTunNORM" kept under a description.
std::string_view comment(const mpg123_id3v2 *v2)
{
    for (std::size_t i = 0; i < v2->comments; ++i) {
        if (view(&v2->comment_list[i].description).empty())
            return view(&v2->comment_list[i].text);
    }
    return {};
}

} // namespace

void collectId3(const mpg123_id3v1 *v1, const mpg123_id3v2 *v2, TagCollector &into)
{
    if (v2 != nullptr) {
        into.title(view(v2->title));
        into.artist(view(v2->artist));
        into.album(view(v2->album));
        into.date(view(v2->year));
        for (const char *id : {"TDRC", "TYER"}) {
            if (const mpg123_text *t = frame(v2, id))
                into.date(view(&t->text));
        }
        into.comment(comment(v2));
        if (const mpg123_text *t = frame(v2, "TRCK"))
            into.track(view(&t->text));
        into.genre(view(v2->genre));
    }
    if (v1 != nullptr) {
        into.title(field(v1->title, sizeof v1->title));
        into.artist(field(v1->artist, sizeof v1->artist));
        into.album(field(v1->album, sizeof v1->album));
        into.date(field(v1->year, sizeof v1->year));
        // ID3v1.1 keeps the track in the last byte of the comment, after a zero
        const bool hasTrack = v1->comment[28] == 0 && v1->comment[29] != 0;
        into.comment(field(v1->comment, hasTrack ? 28 : sizeof v1->comment));
        if (hasTrack)
            into.track(std::to_string(static_cast<unsigned char>(v1->comment[29])));
        if (v1->genre != 255)
            into.genre("(" + std::to_string(v1->genre) + ")");
    }
}

bool collectId3Bytes(std::string_view bytes, TagCollector &into, std::optional<std::string> *picture)
{
    if (bytes.size() < 10 || bytes.substr(0, 3) != "ID3")
        return false;
    mpg123_init();
    const Mpg123Handle handle(mpg123_new(nullptr, nullptr));
    if (!handle)
        return false;
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | (picture != nullptr ? MPG123_PICTURE : 0), 0);
    // The tag is fed as the start of a stream: libmpg123 parses it while it looks for the first frame.
    if (mpg123_open_feed(handle.get()) != MPG123_OK ||
        mpg123_feed(handle.get(), reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size()) != MPG123_OK)
        return false;
    unsigned char sink[64];
    std::size_t done = 0;
    mpg123_read(handle.get(), sink, sizeof sink, &done);
    mpg123_id3v1 *v1 = nullptr;
    mpg123_id3v2 *v2 = nullptr;
    if ((mpg123_meta_check(handle.get()) & MPG123_ID3) == 0 || mpg123_id3(handle.get(), &v1, &v2) != MPG123_OK ||
        v2 == nullptr)
        return false;
    collectId3(nullptr, v2, into);
    if (picture != nullptr) {
        const mpg123_picture *chosen = nullptr;
        for (std::size_t i = 0; i < v2->pictures; ++i) {
            if (chosen == nullptr ||
                (chosen->type != mpg123_id3_pic_front_cover && v2->picture[i].type == mpg123_id3_pic_front_cover))
                chosen = &v2->picture[i];
        }
        if (chosen != nullptr)
            *picture = std::string(reinterpret_cast<const char *>(chosen->data), chosen->size);
    }
    return true;
}
