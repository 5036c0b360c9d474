#include "SoundReader.h"

#include "Failure.h"
#include "InputFile.h"
#include "RiffChunks.h"
#include "SoundFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// How a channel reaches left and right; centre channels go to both, low-frequency effects are left out.
std::pair<float, float> weightOf(int position)
{
    constexpr float half = 0.70710678f;
    switch (position) {
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT:
    case SF_CHANNEL_MAP_REAR_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
    case SF_CHANNEL_MAP_SIDE_LEFT:
    case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
    case SF_CHANNEL_MAP_TOP_REAR_LEFT:
        return {1.0f, 0.0f};
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_REAR_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
    case SF_CHANNEL_MAP_SIDE_RIGHT:
    case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
        return {0.0f, 1.0f};
    case SF_CHANNEL_MAP_LFE:
        return {0.0f, 0.0f};
    case SF_CHANNEL_MAP_AMBISONIC_B_W:
        return {1.0f, 1.0f};
    case SF_CHANNEL_MAP_AMBISONIC_B_X:
    case SF_CHANNEL_MAP_AMBISONIC_B_Y:
    case SF_CHANNEL_MAP_AMBISONIC_B_Z:
        return {0.0f, 0.0f};
    default:
        return {half, half};
    }
}

// The order a WAV file without a channel mask uses.
constexpr int kWaveOrder[] = {SF_CHANNEL_MAP_FRONT_LEFT,
                              SF_CHANNEL_MAP_FRONT_RIGHT,
                              SF_CHANNEL_MAP_FRONT_CENTER,
                              SF_CHANNEL_MAP_LFE,
                              SF_CHANNEL_MAP_REAR_LEFT,
                              SF_CHANNEL_MAP_REAR_RIGHT,
                              SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER,
                              SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER,
                              SF_CHANNEL_MAP_REAR_CENTER,
                              SF_CHANNEL_MAP_SIDE_LEFT,
                              SF_CHANNEL_MAP_SIDE_RIGHT,
                              SF_CHANNEL_MAP_TOP_CENTER,
                              SF_CHANNEL_MAP_TOP_FRONT_LEFT,
                              SF_CHANNEL_MAP_TOP_FRONT_CENTER,
                              SF_CHANNEL_MAP_TOP_FRONT_RIGHT,
                              SF_CHANNEL_MAP_TOP_REAR_LEFT,
                              SF_CHANNEL_MAP_TOP_REAR_CENTER,
                              SF_CHANNEL_MAP_TOP_REAR_RIGHT};

// Formats of at most 16 bits go to the encoder as they are; everything else through floats.
bool fitsSixteenBits(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_IMA_ADPCM:
    case SF_FORMAT_MS_ADPCM:
    case SF_FORMAT_GSM610:
    case SF_FORMAT_G721_32:
    case SF_FORMAT_G723_24:
    case SF_FORMAT_G723_40:
    case SF_FORMAT_DWVW_12:
    case SF_FORMAT_DWVW_16:
    case SF_FORMAT_DPCM_8:
    case SF_FORMAT_DPCM_16:
    case SF_FORMAT_VOX_ADPCM:
    case SF_FORMAT_NMS_ADPCM_16:
    case SF_FORMAT_NMS_ADPCM_24:
    case SF_FORMAT_NMS_ADPCM_32:
        return true;
    default:
        return false;
    }
}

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

// libsndfile's texts end in a full stop; ours go in parentheses.
std::string causeText(const char *text)
{
    std::string cause = text != nullptr ? text : "unknown error";
    while (!cause.empty() && (cause.back() == '.' || cause.back() == ' ' || cause.back() == '\n'))
        cause.pop_back();
    return cause;
}

// A LIST chunk whose entries do not fit in it. libsndfile 1.2 reads an entry size of 2 GB or more as a step
// backwards and walks the same bytes forever, so such a file must never reach its LIST parser.
bool hasUnsoundList(const InputFile &file, const RiffChunks &chunks)
{
    if (chunks.container != RiffChunks::Container::Riff && chunks.container != RiffChunks::Container::Rf64)
        return false;
    constexpr int kMostEntries = 65536;
    for (const auto &chunk : chunks.chunks) {
        if (!chunk.is("LIST"))
            continue;
        if (!chunk.complete || chunk.size < 4)
            return true;
        std::uint64_t at = 4; // after the list's type
        for (int entry = 0; at < chunk.size; ++entry) {
            if (entry == kMostEntries || chunk.size - at < 8)
                return true;
            const auto header = readAt(file.descriptor(), chunk.offset + at, 8);
            if (!header || header->size() != 8)
                return true;
            std::uint32_t size = 0;
            for (int i = 7; i >= 4; --i)
                size = size << 8 | static_cast<unsigned char>((*header)[std::size_t(i)]);
            if (size > chunk.size - at - 8)
                return true;
            at += 8 + std::uint64_t(size) + (size & 1);
        }
    }
    return false;
}

} // namespace

// The input as libsndfile sees it when a tag chunk keeps it from reading the audio: every tag chunk reads as
// "JUNK", which it skips by its size. The tags are read from the real bytes elsewhere.
struct SoundReader::MaskedInput
{
    int descriptor = -1;
    sf_count_t size = 0;
    sf_count_t position = 0;
    std::vector<sf_count_t> masks; // offsets of chunk ids to hide

    static sf_count_t length(void *self) { return static_cast<MaskedInput *>(self)->size; }
    static sf_count_t tell(void *self) { return static_cast<MaskedInput *>(self)->position; }
    static sf_count_t seek(sf_count_t offset, int whence, void *self)
    {
        auto *m = static_cast<MaskedInput *>(self);
        const sf_count_t base = whence == SEEK_CUR ? m->position : whence == SEEK_END ? m->size : 0;
        if (offset < -base || (offset > 0 && base > std::numeric_limits<sf_count_t>::max() - offset))
            return -1;
        m->position = base + offset;
        return m->position;
    }
    static sf_count_t read(void *out, sf_count_t count, void *self)
    {
        auto *m = static_cast<MaskedInput *>(self);
        if (count <= 0 || m->position >= m->size)
            return 0;
        const auto bytes = readAt(m->descriptor, std::uint64_t(m->position),
                                  std::size_t(std::min<sf_count_t>(count, m->size - m->position)));
        if (!bytes)
            return -1;
        auto *to = static_cast<char *>(out);
        std::memcpy(to, bytes->data(), bytes->size());
        const sf_count_t end = m->position + sf_count_t(bytes->size());
        for (const sf_count_t mask : m->masks) {
            for (sf_count_t i = std::max(mask, m->position); i < std::min(mask + 4, end); ++i)
                to[i - m->position] = "JUNK"[i - mask];
        }
        m->position = end;
        return sf_count_t(bytes->size());
    }
    static sf_count_t write(const void *, sf_count_t, void *) { return 0; }
};

SoundReader::SoundReader(const InputFile &file, const RiffChunks &chunks) : m_file(file)
{
    if (hasUnsoundList(file, chunks)) {
        openWithoutTagChunks(chunks);
        if (!m_sound)
            throw Failure(Status::InputUnreadable, aboutFile(file.path(), "not audio that can be read (" +
                                                                              causeText(sf_strerror(nullptr)) + ")"));
    } else {
        m_sound = openSoundFile(file.descriptor(), SFM_READ, &m_info);
    }
    if (!m_sound) {
        const std::string cause = causeText(sf_strerror(nullptr));
        openWithoutTagChunks(chunks);
        if (!m_sound)
            throw Failure(Status::InputUnreadable,
                          aboutFile(file.path(), "not audio that can be read (" + cause + ")"));
    }
    if (m_info.channels < 1)
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "has no audio channels"));
    if (m_info.samplerate < 1)
        throw Failure(Status::InputUnreadable, aboutFile(file.path(), "has no valid sample rate"));
    m_channels = std::min(m_info.channels, 2);
    m_float = m_info.channels > 2 || !fitsSixteenBits(m_info.format);
    if (m_info.channels > 2)
        prepareMixdown();
}

SoundReader::~SoundReader() = default;

void SoundReader::openWithoutTagChunks(const RiffChunks &chunks)
{
    if (chunks.container != RiffChunks::Container::Riff && chunks.container != RiffChunks::Container::Rf64)
        return;
    auto masked = std::make_unique<MaskedInput>();
    for (const auto &chunk : chunks.chunks) {
        if (chunk.is("LIST") || chunk.is("id3 ") || chunk.is("ID3 "))
            masked->masks.push_back(sf_count_t(chunk.offset) - 8);
    }
    if (masked->masks.empty())
        return;
    masked->descriptor = m_file.descriptor();
    masked->size = m_file.size();
    SF_VIRTUAL_IO io = {MaskedInput::length, MaskedInput::seek, MaskedInput::read, MaskedInput::write,
                        MaskedInput::tell};
    m_info = {};
    m_sound.reset(sf_open_virtual(&io, SFM_READ, &m_info, masked.get()));
    if (m_sound)
        m_masked = std::move(masked);
}

const char *SoundReader::text(int kind) const
{
    const char *text = sf_get_string(m_sound.get(), kind);
    return text != nullptr ? text : "";
}

void SoundReader::prepareMixdown()
{
    std::vector<int> map(std::size_t(m_info.channels), SF_CHANNEL_MAP_INVALID);
    if (!sf_command(m_sound.get(), SFC_GET_CHANNEL_MAP_INFO, map.data(), int(map.size() * sizeof(int)))) {
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] =
                i < std::size(kWaveOrder) ? kWaveOrder[i] : (i % 2 == 0 ? SF_CHANNEL_MAP_LEFT : SF_CHANNEL_MAP_RIGHT);
    }
    float left = 0.0f;
    float right = 0.0f;
    for (int position : map) {
        m_mix.push_back(weightOf(position));
        left += m_mix.back().first;
        right += m_mix.back().second;
    }
    // scaled so that the mix of full-scale channels cannot clip
    const float scale = 1.0f / std::max({left, right, 1.0f});
    for (auto &[l, r] : m_mix) {
        l *= scale;
        r *= scale;
    }
}

void SoundReader::checkRead(std::int64_t got, std::int64_t wanted)
{
    if (got < wanted && sf_error(m_sound.get()) != SF_ERR_NO_ERROR)
        throw Failure(Status::InputUnreadable,
                      aboutFile(m_file.path(), "read error: " + causeText(sf_strerror(m_sound.get()))));
}

std::int64_t SoundReader::read(short *out, std::int64_t frames)
{
    const sf_count_t got = sf_readf_short(m_sound.get(), out, frames);
    checkRead(got, frames);
    return got;
}

std::int64_t SoundReader::read(float *out, std::int64_t frames)
{
    std::int64_t replaced = 0; // a local, so that the loop keeps it in a register
    if (m_info.channels <= 2) {
        const sf_count_t got = sf_readf_float(m_sound.get(), out, frames);
        checkRead(got, frames);
        for (float *p = out, *end = out + got * m_channels; p != end; ++p)
            *p = cleaned(*p, replaced);
        m_replaced += replaced;
        return got;
    }
    const std::size_t width = std::size_t(m_info.channels);
    m_source.resize(std::size_t(frames) * width);
    const sf_count_t got = sf_readf_float(m_sound.get(), m_source.data(), frames);
    checkRead(got, frames);
    const float *frame = m_source.data();
    for (sf_count_t i = 0; i < got; ++i, frame += width) {
        float l = 0.0f;
        float r = 0.0f;
        for (std::size_t c = 0; c < width; ++c) {
            const float v = cleaned(frame[c], replaced);
            l += v * m_mix[c].first;
            r += v * m_mix[c].second;
        }
        out[2 * i] = l;
        out[2 * i + 1] = r;
    }
    m_replaced += replaced;
    return got;
}
