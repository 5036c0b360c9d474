#include "WavWriter.h"

#include "Arguments.h"
#include "Failure.h"
#include "Genres.h"
#include "Interruption.h"
#include "OutputFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <unistd.h>

namespace {

// Far beyond any real tag; it keeps every size in the header well within 32 bits whatever the command line held.
constexpr std::size_t kMaxInfoChunk = 16 << 20;
constexpr std::uint32_t kUnknownSize = 0xFFFFFFFF; // what a stream whose end is not known yet states
constexpr std::size_t kDs64Size = 28;              // RIFF size, data size, sample count, an empty table
constexpr std::size_t kMoveBlock = 1 << 22;

void put16(std::string &to, std::uint16_t v)
{
    to += char(v & 0xFF);
    to += char(v >> 8);
}

void put32(std::string &to, std::uint32_t v)
{
    put16(to, std::uint16_t(v & 0xFFFF));
    put16(to, std::uint16_t(v >> 16));
}

void put64(std::string &to, std::uint64_t v)
{
    put32(to, std::uint32_t(v & 0xFFFFFFFF));
    put32(to, std::uint32_t(v >> 32));
}

} // namespace

WavWriter::WavWriter(OutputFile &output, int sampleRate, int channels, std::uint64_t riffLimit)
    : m_output(output), m_rate(sampleRate), m_channels(channels), m_riffLimit(riffLimit)
{}

void WavWriter::setTags(const TagTexts &tags, std::vector<std::string> &notes)
{
    std::string genre = tags.genreName;
    if (tags.genre >= 0) {
        for (const auto &[number, name] : genreList()) {
            if (number == tags.genre)
                genre = name;
        }
    }
    // the entries libsndfile and most tag editors read, in the order they write them
    const std::pair<const char *, const std::string *> texts[] = {
        {"INAM", &tags.title},   {"IART", &tags.artist}, {"IPRD", &tags.album}, {"ICRD", &tags.year},
        {"ICMT", &tags.comment}, {"ITRK", &tags.track},  {"IGNR", &genre}};
    std::string entries = "INFO";
    for (const auto &[id, text] : texts) {
        if (text->empty())
            continue;
        // each text ends in a NUL, and an entry of odd length gets a pad byte: readers count on both
        const std::size_t size = text->size() + 1;
        if (entries.size() + 8 + size + 1 > kMaxInfoChunk) {
            notes.push_back(aboutFile(m_output.path(), std::string("tags: no room in the WAV file for the ") + id +
                                                           " text of " + std::to_string(text->size()) +
                                                           " bytes; skipped"));
            continue;
        }
        entries += id;
        put32(entries, std::uint32_t(size));
        entries += *text;
        entries += '\0';
        if (size % 2 != 0)
            entries += '\0';
    }
    m_info.clear();
    if (entries.size() > 4) {
        m_info = "LIST";
        put32(m_info, std::uint32_t(entries.size()));
        m_info += entries;
    }
}

void WavWriter::setId3Tag(std::string tag)
{
    m_id3.clear();
    if (tag.empty())
        return;
    m_id3 = "id3 ";
    put32(m_id3, std::uint32_t(tag.size()));
    m_id3 += tag;
    if (tag.size() % 2 != 0)
        m_id3 += '\0';
}

std::string WavWriter::header(bool rf64) const
{
    const std::uint32_t frameBytes = 2 * std::uint32_t(m_channels);
    const std::uint64_t fmtAndInfo = 8 + 16 + m_info.size() + m_id3.size();
    std::string h;
    if (rf64) {
        const std::uint64_t riffSize = 4 + 8 + kDs64Size + fmtAndInfo + 8 + m_dataSize;
        h = "RF64";
        put32(h, kUnknownSize);
        h += "WAVEds64";
        put32(h, kDs64Size);
        put64(h, riffSize);
        put64(h, m_dataSize);
        put64(h, m_dataSize / frameBytes);
        put32(h, 0);
    } else {
        const std::uint64_t riffSize = 4 + fmtAndInfo + 8 + m_dataSize;
        h = "RIFF";
        put32(h, m_started && m_output.seekable() ? std::uint32_t(riffSize) : kUnknownSize);
        h += "WAVE";
    }
    h += "fmt ";
    put32(h, 16);
    put16(h, 1); // PCM
    put16(h, std::uint16_t(m_channels));
    put32(h, std::uint32_t(m_rate));
    put32(h, std::uint32_t(m_rate) * frameBytes);
    put16(h, std::uint16_t(frameBytes));
    put16(h, 16);
    h += m_info;
    h += m_id3;
    h += "data";
    put32(h, rf64 || !m_started || !m_output.seekable() ? kUnknownSize : std::uint32_t(m_dataSize));
    return h;
}

void WavWriter::start()
{
    // Sizes still unknown: a pipe keeps them so (readers then take the audio to its end); a file gets them at
    // the end.
    const std::string h = header(false);
    m_output.write(reinterpret_cast<const unsigned char *>(h.data()), h.size());
    m_headerSize = h.size();
    m_started = true;
}

void WavWriter::write(const short *interleaved, std::int64_t frames)
{
    if (!m_started)
        start();
    const std::size_t count = std::size_t(frames) * std::size_t(m_channels);
    const short *samples = interleaved;
    if constexpr (std::endian::native == std::endian::big) {
        m_swapped.resize(count);
        std::transform(interleaved, interleaved + count, m_swapped.begin(), [](short s) {
            const auto u = static_cast<unsigned short>(s);
            return static_cast<short>((u >> 8) | (u << 8));
        });
        samples = m_swapped.data();
    }
    m_output.write(reinterpret_cast<const unsigned char *>(samples), count * sizeof(short));
    m_dataSize += count * sizeof(short);
}

// RF64 keeps its 64-bit sizes in a ds64 chunk before the format; the audio moves up to make room, from its end
// backwards so that nothing is overwritten before it is copied. Only files beyond 4 GB pay for this.
void WavWriter::moveAudioForRf64(std::uint64_t by)
{
    std::vector<unsigned char> block(kMoveBlock);
    std::uint64_t left = m_dataSize;
    while (left > 0) {
        Interruption::throwIfRequested();
        const std::size_t size = std::size_t(std::min<std::uint64_t>(left, block.size()));
        left -= size;
        const off_t from = off_t(m_headerSize + left);
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::pread(m_output.descriptor(), block.data() + done, size - done, off_t(from + done));
            if (n < 0 && errno == EINTR && !Interruption::requested())
                continue;
            if (n <= 0)
                m_output.fail(n < 0 ? errno : EIO);
            done += std::size_t(n);
        }
        m_output.writeAt(off_t(from + off_t(by)), block.data(), size);
    }
}

void WavWriter::finish()
{
    if (!m_started)
        start();
    if (!m_output.seekable())
        return;
    const bool rf64 = m_headerSize - 8 + m_dataSize > m_riffLimit;
    const std::string h = header(rf64);
    if (h.size() != m_headerSize)
        moveAudioForRf64(h.size() - m_headerSize);
    m_output.writeAt(0, reinterpret_cast<const unsigned char *>(h.data()), h.size());
}
