#pragma once

#include "Downmix.h"
#include "SoundSource.h"

#include <sndfile.h> // the SF_STR_* kinds of text()

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class InputFile;
struct RiffChunks;

// Every source the encoder reads, each through the library its format's authors keep, chosen by the content and
// never by the name: libFLAC for FLAC and Ogg FLAC, libvorbisfile for Ogg Vorbis, libopusfile for Opus,
// libmpg123 for MP3, libsndfile for WAV, AIFF and the rest. It gives interleaved mono or stereo blocks for the
// encoder: 16-bit samples straight through when the source has no more than that, otherwise floats that are
// cleaned (NaN and infinity would make libmp3lame abort) and mixed down by the one downmix of its layout.
class SoundReader
{
public:
    // `chunks` are the input's own (a WAV or AIFF file's), walked before.
    SoundReader(const InputFile &file, const RiffChunks &chunks);
    ~SoundReader();
    SoundReader(const SoundReader &) = delete;
    SoundReader &operator=(const SoundReader &) = delete;

    int sampleRate() const { return m_source->sampleRate(); }
    int channels() const { return m_outputs; } // 1 or 2, what the blocks hold
    // The length the source announces, -1 when it announces none.
    std::int64_t frames() const { return m_source->frames(); }
    bool usesFloat() const { return m_float; }
    // Samples read so far that were NaN or infinite, and went to the encoder as silence or full scale.
    std::int64_t replacedSamples() const { return m_replaced; }
    // A text libsndfile (or libmpg123, for an MP3) found in the input (SF_STR_*), "" when none.
    const char *text(int kind) const { return m_source->text(kind); }
    SoundSource::Progress progress() const { return m_source->progress(); }
    // What was missing or skipped ("input ends after 17.7 of 30 s"), once the end has been read.
    std::vector<std::string> notes() const { return m_source->notes(); }

    // Each reads up to `frames` frames and returns how many came; 0 at the end.
    std::int64_t read(short *out, std::int64_t frames);
    std::int64_t read(float *out, std::int64_t frames);

private:
    std::unique_ptr<SoundSource> m_source;
    int m_outputs = 0;
    bool m_float = false;
    bool m_direct = false; // every block is already the output's channels
    std::int64_t m_replaced = 0;
    std::vector<float> m_block; // the source's channels, before mixing
    ChannelLayout m_tableLayout;
    MixTable m_table;
};
