#include "SoundReader.h"

#include "Failure.h"
#include "FlacSource.h"
#include "InputFile.h"
#include "Mp3Source.h"
#include "OggPages.h"
#include "OpusSource.h"
#include "RiffChunks.h"
#include "SndfileSource.h"
#include "VorbisSource.h"

#include <algorithm>
#include <cmath>

namespace {

// Clipped to full scale; NaN becomes silence and infinity full scale, and both are counted.
inline float cleaned(float v, std::int64_t &replaced)
{
    if (v >= -1.0f && v <= 1.0f)
        return v;
    if (std::isnan(v)) {
        ++replaced;
        return 0.0f;
    }
    if (std::isinf(v))
        ++replaced;
    return v > 0.0f ? 1.0f : -1.0f;
}

// The first bytes of an MPEG audio frame: sync, and no reserved version, layer, bitrate or rate.
bool mpegFrameHeader(const std::string &bytes, std::size_t at)
{
    if (bytes.size() < at + 4)
        return false;
    const auto *u = reinterpret_cast<const unsigned char *>(bytes.data()) + at;
    return u[0] == 0xFF && (u[1] & 0xE0) == 0xE0 && ((u[1] >> 3) & 3) != 1 && ((u[1] >> 1) & 3) != 0 &&
           (u[2] >> 4) != 15 && ((u[2] >> 2) & 3) != 3;
}

// Where the audio starts after an ID3v2 tag at the start (0 when there is none).
std::uint64_t afterId3v2(const std::string &head)
{
    if (head.size() < 10 || head.compare(0, 3, "ID3") != 0)
        return 0;
    const auto *u = reinterpret_cast<const unsigned char *>(head.data());
    return 10 +
           (std::uint64_t(u[6] & 0x7F) << 21 | std::uint64_t(u[7] & 0x7F) << 14 | std::uint64_t(u[8] & 0x7F) << 7 |
            std::uint64_t(u[9] & 0x7F)) +
           ((u[5] & 0x10) != 0 ? 10 : 0); // a footer
}

std::unique_ptr<SoundSource> openSource(const InputFile &file, const RiffChunks &chunks)
{
    if (chunks.container != RiffChunks::Container::Unknown)
        return std::make_unique<SndfileSource>(file, chunks);
    const std::string head = readAt(file.descriptor(), 0, 16).value_or(std::string());
    if (head.compare(0, 4, "fLaC") == 0)
        return std::make_unique<FlacSource>(file, FlacSource::Container::Native);
    switch (oggCodec(file)) {
    case OggCodec::Vorbis:
        return std::make_unique<VorbisSource>(file);
    case OggCodec::Opus:
        return std::make_unique<OpusSource>(file);
    case OggCodec::Flac:
        return std::make_unique<FlacSource>(file, FlacSource::Container::Ogg);
    case OggCodec::Other:
    case OggCodec::None:
        break;
    }
    if (const std::uint64_t audio = afterId3v2(head); audio > 0) {
        // libFLAC passes over an ID3v2 tag itself; everything else after one is taken for MPEG audio
        if (readAt(file.descriptor(), audio, 4) == std::optional<std::string>("fLaC"))
            return std::make_unique<FlacSource>(file, FlacSource::Container::Native);
        return std::make_unique<Mp3Source>(file);
    }
    if (mpegFrameHeader(head, 0))
        return std::make_unique<Mp3Source>(file);
    auto other = std::make_unique<SndfileSource>(file, chunks);
    if (other->majorFormat() == SF_FORMAT_MPEG) // found after something else at the start
        return std::make_unique<Mp3Source>(file);
    return other;
}

bool isStereo(const ChannelLayout &layout)
{
    return layout == ChannelLayout{Speaker::FrontLeft, Speaker::FrontRight};
}

} // namespace

SoundReader::SoundReader(const InputFile &file, const RiffChunks &chunks) : m_source(openSource(file, chunks))
{
    const ChannelLayout &first = m_source->layout();
    if (first.empty())
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "has no audio channels"));
    if (m_source->sampleRate() < 1)
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "has no valid sample rate"));
    m_outputs = std::min<int>(int(first.size()), 2);
    // a single channel is mono whatever it is called; two are left and right unless they say otherwise
    const bool plain = first.size() == 1 || (first.size() == 2 && isStereo(first));
    m_direct = plain && m_source->widestBlock() == m_outputs;
    m_float = !(m_direct && m_source->sixteenBits());
}

SoundReader::~SoundReader() = default;

std::int64_t SoundReader::read(short *out, std::int64_t frames)
{
    return m_source->read(out, frames);
}

std::int64_t SoundReader::read(float *out, std::int64_t frames)
{
    std::int64_t replaced = 0; // a local, so that the loop keeps it in a register
    if (m_direct) {
        const std::int64_t got = m_source->read(out, frames);
        for (float *p = out, *end = out + got * m_outputs; p != end; ++p)
            *p = cleaned(*p, replaced);
        m_replaced += replaced;
        return got;
    }
    m_block.resize(std::size_t(frames) * std::size_t(std::max(m_source->widestBlock(), 1)));
    const std::int64_t got = m_source->read(m_block.data(), frames);
    const ChannelLayout &layout = m_source->layout();
    const std::size_t width = layout.size();
    for (float *p = m_block.data(), *end = p + std::size_t(got) * width; p != end; ++p)
        *p = cleaned(*p, replaced);
    m_replaced += replaced;
    if (int(width) == m_outputs && (width == 1 || isStereo(layout))) {
        std::copy_n(m_block.data(), std::size_t(got) * width, out);
        return got;
    }
    if (layout != m_tableLayout) {
        m_table = downmixTable(layout, m_outputs);
        m_tableLayout = layout;
    }
    downmix(m_table, m_block.data(), out, got);
    return got;
}
