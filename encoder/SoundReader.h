#pragma once

#include "LibraryHandles.h"

#include <cstdint>
#include <memory>
#include <vector>

class InputFile;
struct RiffChunks;

// Reads any audio that libsndfile reads, as interleaved mono or stereo blocks for the encoder: 16-bit samples
// straight through when the source has no more than that, otherwise floats that are cleaned (NaN and infinity
// would make libmp3lame abort) and mixed down to stereo when the source has more than two channels.
class SoundReader
{
public:
    // `chunks` are the input's own: a WAV file whose tag chunks keep libsndfile from reading it is read again
    // with them hidden, since a broken tag must not cost the audio.
    SoundReader(const InputFile &file, const RiffChunks &chunks);
    ~SoundReader();
    SoundReader(const SoundReader &) = delete;
    SoundReader &operator=(const SoundReader &) = delete;

    int sampleRate() const { return m_info.samplerate; }
    int channels() const { return m_channels; } // 1 or 2, what the blocks hold
    std::int64_t frames() const { return m_info.frames; }
    bool usesFloat() const { return m_float; }
    // Samples read so far that were NaN or infinite, and went to the encoder as silence or full scale.
    std::int64_t replacedSamples() const { return m_replaced; }
    // A text libsndfile found in the input (SF_STR_*), "" when none.
    const char *text(int kind) const;

    // Each reads up to `frames` frames and returns how many came; 0 at the end.
    std::int64_t read(short *out, std::int64_t frames);
    std::int64_t read(float *out, std::int64_t frames);

private:
    struct MaskedInput;
    void openWithoutTagChunks(const RiffChunks &chunks);
    void checkRead(std::int64_t got, std::int64_t wanted);
    void prepareMixdown();

    const InputFile &m_file;
    std::unique_ptr<MaskedInput> m_masked; // outlives m_sound, which reads through it
    SF_INFO m_info = {};
    SoundFileHandle m_sound;
    int m_channels = 0;
    bool m_float = false;
    std::int64_t m_replaced = 0;
    std::vector<float> m_source;                // blocks of more than two channels, before mixing
    std::vector<std::pair<float, float>> m_mix; // left and right weight of each source channel
};
