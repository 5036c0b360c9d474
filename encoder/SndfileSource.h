#pragma once

#include "LibraryHandles.h"
#include "SoundSource.h"

#include <memory>

class InputFile;
struct RiffChunks;

// WAV, AIFF and every other format libsndfile reads. A WAV or AIFF file is shown to libsndfile with every chunk
// but the audio's own hidden: it refuses whole files for a tag or metadata chunk it does not like (a long AIFF
// NAME, a PEAK for another channel count) and reads past the end of a CHAN chunk before COMM. The speakers come
// from our own walk of the chunks (the WAV channel mask, the AIFF CHAN chunk), never from libsndfile.
class SndfileSource final : public SoundSource
{
public:
    SndfileSource(const InputFile &file, const RiffChunks &chunks);
    ~SndfileSource() override;

    // libsndfile's own name for the format it found (SF_FORMAT_*), to hand an MP3 to libmpg123.
    int majorFormat() const { return m_info.format & SF_FORMAT_TYPEMASK; }

    int sampleRate() const override { return m_info.samplerate; }
    const ChannelLayout &layout() const override { return m_layout; }
    std::int64_t frames() const override { return m_info.frames; }
    bool sixteenBits() const override { return m_sixteenBits; }
    std::int64_t read(short *out, std::int64_t frames) override;
    std::int64_t read(float *out, std::int64_t frames) override;
    Progress progress() const override { return {m_read, m_info.frames}; }
    std::vector<std::string> notes() const override;
    const char *text(int kind) const override;

private:
    struct MaskedInput;
    void openMasked(const RiffChunks &chunks);
    void readLayout(const RiffChunks &chunks);
    void findCut(const RiffChunks &chunks);
    std::int64_t checked(std::int64_t got, std::int64_t wanted);

    const InputFile &m_file;
    std::unique_ptr<MaskedInput> m_masked; // outlives m_sound, which reads through it
    SF_INFO m_info = {};
    SoundFileHandle m_sound;
    ChannelLayout m_layout;
    bool m_sixteenBits = false;
    std::int64_t m_read = 0;
    // An audio chunk that declares more bytes than the file holds: what it promised and what is there.
    std::uint64_t m_promisedBytes = 0;
    std::uint64_t m_heldBytes = 0;
};
