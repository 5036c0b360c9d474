#pragma once

#include "Mp3Decoder.h"
#include "SoundSource.h"

class InputFile;

// An MP3 source (MP3 to MP3) through libmpg123, as --decode reads it: 16-bit samples without the encoder's delay
// and padding, damage handled the same way.
class Mp3Source final : public SoundSource
{
public:
    explicit Mp3Source(const InputFile &file);

    int sampleRate() const override { return int(m_decoder.sampleRate()); }
    const ChannelLayout &layout() const override { return m_layout; }
    std::int64_t frames() const override { return -1; }
    bool sixteenBits() const override { return true; }
    std::int64_t read(short *out, std::int64_t frames) override;
    std::int64_t read(float *out, std::int64_t frames) override;
    Progress progress() const override { return {m_decoder.position(), m_size}; }
    std::vector<std::string> notes() const override { return m_decoder.notes(); }
    const char *text(int kind) const override { return m_decoder.text(kind); }

private:
    Mp3Decoder m_decoder;
    std::int64_t m_size = 0;
    ChannelLayout m_layout;
    std::vector<unsigned char> m_first; // the block that told the format, not yet handed over
    std::size_t m_firstNext = 0;
    std::vector<short> m_shorts;
};
