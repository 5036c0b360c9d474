/*
 * Reads the Vorbis comments and pictures of FLAC files and of Ogg Vorbis, Opus and FLAC streams
 * through TagLib and passes them to a TagCollector. readStreamTags tells the format by the first
 * 64 bytes. It then opens the matching TagLib file over a DescriptorStream, which reads the
 * already open descriptor at its own position and does nothing on every write call.
 * collectComments maps comment keys to the collector's fields, and the pictures follow the texts.
 * The TagLib file object owns the comment and picture pointers, so they are used only while it
 * lives.
 */
#include "StreamTags.h"

#include "Id3Texts.h"
#include "InputFile.h"
#include "Pictures.h"
#include "RiffChunks.h"
#include "TagText.h"

#include <taglib/flacfile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/tiostream.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// TagLib reads the input through its open descriptor, never by its name, and writes nothing.
class DescriptorStream : public TagLib::IOStream
{
public:
    // The stream keeps a reference, so the InputFile must outlive it and every TagLib file built
    // on it.
    explicit DescriptorStream(const InputFile &file) : m_file(file) {}

    TagLib::FileName name() const override { return m_file.path().c_str(); }
    // Reads from the current position up to the end of the file. At position 90 of a 100-byte
    // file, a request for 16 bytes yields at most 10, and at or past the end the count is 0. A
    // failed read returns an empty block and leaves the position unchanged.
    TagLib::ByteVector readBlock(unsigned long length) override
    {
        const auto size = std::uint64_t(m_file.size());
        const std::uint64_t count = std::min<std::uint64_t>(length, size - std::min(m_position, size));
        const auto bytes = readAt(m_file.descriptor(), m_position, std::size_t(count));
        if (!bytes)
            return {};
        m_position += bytes->size();
        return TagLib::ByteVector(bytes->data(), static_cast<unsigned>(bytes->size()));
    }
    // Write calls do nothing and readOnly reports true, so no write reaches the input through this
    // stream.
    void writeBlock(const TagLib::ByteVector &) override {}
    void insert(const TagLib::ByteVector &, unsigned long = 0, unsigned long = 0) override {}
    void removeBlock(unsigned long = 0, unsigned long = 0) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p = Beginning) override
    {
        // The position is measured from the start, from the current position or from the end:
        // seeking End by -4 in a 100-byte file gives 96. A result below 0 becomes 0, and an offset
        // that would overflow a long leaves the position at the base.
        const long base = p == Beginning ? 0 : p == Current ? long(m_position) : long(m_file.size());
        m_position =
            std::uint64_t(std::max(0L, offset > std::numeric_limits<long>::max() - base ? base : base + offset));
    }
    long tell() const override { return long(m_position); }
    long length() override { return long(m_file.size()); }
    void truncate(long) override {}

private:
    const InputFile &m_file;
    std::uint64_t m_position = 0;
};

void collectComments(const TagLib::Ogg::XiphComment &comments, TagCollector &into)
{
    const TagLib::Ogg::FieldListMap &fields = comments.fieldListMap();
    const auto values = [&](const char *key) {
        const auto it = fields.find(key);
        return it != fields.end() ? it->second : TagLib::StringList();
    };
    const auto first = [&](const char *key) {
        const TagLib::StringList list = values(key);
        return list.isEmpty() ? TagLib::String() : list.front();
    };
    // every value of a text, joined as ID3v2.3 joins them
    const auto text = [&](bool (TagCollector::*field)(std::string_view), const char *name, const char *key) {
        if (const TagLib::StringList list = values(key); !list.isEmpty())
            collectTexts(into, field, name, list);
    };
    // a number and, in a comment of its own, the count it belongs to: "3" and "12" are ID3's "3/12"
    const auto counted = [&](bool (TagCollector::*field)(std::string_view), const char *name, const char *key,
                             const char *total, const char *otherTotal) {
        // Example: TRACKNUMBER=3 with TRACKTOTAL=12 gives "3/12", and TOTALTRACKS is read only
        // when TRACKTOTAL is empty. A number that already holds a slash, or a total with any
        // non-digit, is passed on alone. An empty number sends nothing, even when a total is
        // present.
        TagLib::String value = first(key).stripWhiteSpace();
        TagLib::String count = first(total);
        if (count.isEmpty())
            count = first(otherTotal);
        count = count.stripWhiteSpace();
        if (!value.isEmpty() && value.find("/") < 0 && !count.isEmpty() &&
            std::all_of(count.begin(), count.end(), [](wchar_t c) { return c >= '0' && c <= '9'; }))
            value += "/" + count;
        if (!value.isEmpty())
            collectText(into, field, name, value);
    };
    // Order matters because a filled field keeps its text: ALBUMARTIST wins over ALBUM ARTIST, and
    // COMMENT wins over DESCRIPTION, when both are present.
    text(&TagCollector::title, "title", "TITLE");
    text(&TagCollector::artist, "artist", "ARTIST");
    text(&TagCollector::albumArtist, "album artist", "ALBUMARTIST");
    text(&TagCollector::albumArtist, "album artist", "ALBUM ARTIST");
    text(&TagCollector::album, "album", "ALBUM");
    if (const TagLib::String date = first("DATE"); !date.isEmpty())
        collectText(into, &TagCollector::date, "date", date);
    text(&TagCollector::comment, "comment", "COMMENT");
    text(&TagCollector::comment, "comment", "DESCRIPTION");
    counted(&TagCollector::track, "track", "TRACKNUMBER", "TRACKTOTAL", "TOTALTRACKS");
    counted(&TagCollector::disc, "disc", "DISCNUMBER", "DISCTOTAL", "TOTALDISCS");
    if (const TagLib::StringList genres = values("GENRE"); !genres.isEmpty())
        collectGenres(into, genres);
}

// True when an ID3v2 tag at the start is directly followed by a FLAC signature. The size in header
// bytes 6 to 9 uses seven bits per byte: 00 00 02 01 gives 2*128+1 = 257, so "fLaC" is looked for
// at 10+257 = 267. A short or failed read compares unequal and gives false.
bool flacAfterId3(const InputFile &input, const std::string &head)
{
    if (head.size() < 10)
        return false;
    const auto *u = reinterpret_cast<const unsigned char *>(head.data());
    const std::uint64_t at = 10 + (std::uint64_t(u[6] & 0x7F) << 21 | std::uint64_t(u[7] & 0x7F) << 14 |
                                   std::uint64_t(u[8] & 0x7F) << 7 | std::uint64_t(u[9] & 0x7F));
    return readAt(input.descriptor(), at, 4) == std::optional<std::string>("fLaC");
}

} // namespace

bool readStreamTags(const InputFile &input, TagCollector &into)
{
    const auto head = readAt(input.descriptor(), 0, 64);
    if (!head || head->size() < 4)
        return false;
    DescriptorStream stream(input);
    // Declared after the stream, so it is destroyed first; it owns what comments and pictures
    // point to and lives until the function returns.
    std::unique_ptr<TagLib::File> file;
    TagLib::Ogg::XiphComment *comments = nullptr;
    TagLib::List<TagLib::FLAC::Picture *> pictures;
    // A FLAC file, some of them after an ID3v2 tag; an Ogg stream tells its codec in its first packet.
    if (head->compare(0, 4, "fLaC") == 0 || (head->compare(0, 3, "ID3") == 0 && flacAfterId3(input, *head))) {
        // The false argument asks TagLib not to read the audio properties, since only the tags are
        // wanted. Unlike the Ogg branches, a FLAC file that TagLib cannot parse ends the reading
        // with false.
        auto flac = std::make_unique<TagLib::FLAC::File>(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (!flac->isValid())
            return false;
        comments = flac->xiphComment();
        pictures = flac->pictureList();
        file = std::move(flac);
    } else if (head->compare(0, 4, "OggS") == 0) {
        // The codec markers are searched for only within the first 64 bytes, so a stream whose
        // marker lies further on gives false.
        if (head->find("\x01vorbis") != std::string::npos) {
            auto vorbis = std::make_unique<TagLib::Ogg::Vorbis::File>(&stream, false);
            comments = vorbis->tag();
            file = std::move(vorbis);
        } else if (head->find("OpusHead") != std::string::npos) {
            auto opus = std::make_unique<TagLib::Ogg::Opus::File>(&stream, false);
            comments = opus->tag();
            file = std::move(opus);
        } else if (head->find("\x7F"
                              "FLAC") != std::string::npos) {
            auto flac = std::make_unique<TagLib::Ogg::FLAC::File>(&stream, false);
            comments = flac->tag();
            file = std::move(flac);
        } else {
            return false;
        }
    } else {
        return false;
    }
    // comments may be null when TagLib found no comment block; any FLAC picture blocks are still
    // sent.
    if (comments != nullptr) {
        collectComments(*comments, into);
        // FLAC picture blocks win, and only a file without any falls back to the pictures held in
        // the comments.
        if (pictures.isEmpty())
            pictures = comments->pictureList();
    }
    if (into.wantsPictures()) {
        for (const TagLib::FLAC::Picture *picture : pictures) {
            bool repaired = false;
            into.picture(std::string(picture->data().data(), picture->data().size()), int(picture->type()),
                         utf8Text(picture->description(), repaired));
        }
    }
    return true;
}
