#pragma once

#include "HeldBlock.h"
#include "SoundSource.h"
#include "SourceNotes.h"

#include <memory>

class InputFile;

// Ogg Vorbis through libvorbisfile, which follows chained streams (`cat a.ogg b.ogg`) link by link. The links
// keep the first one's sample rate or the file is refused, naming the link: libvorbisfile cannot resample. A
// change of channels is mixed to the output's channels.
class VorbisSource final : public SoundSource
{
public:
    explicit VorbisSource(const InputFile &file);
    ~VorbisSource() override;

    int sampleRate() const override { return m_rate; }
    const ChannelLayout &layout() const override { return m_layout; }
    int widestBlock() const override { return m_widest; }
    std::int64_t frames() const override { return m_total; }
    std::int64_t read(float *out, std::int64_t frames) override;
    Progress progress() const override;
    std::vector<std::string> notes() const override;

private:
    struct Stream;
    const InputFile &m_file;
    std::unique_ptr<Stream> m_stream;
    int m_rate = 0;
    int m_widest = 0;
    int m_link = -1;
    ChannelLayout m_layout;
    std::int64_t m_total = -1;
    std::int64_t m_read = 0;
    std::int64_t m_timeLine = 0; // the stream's position after the last block, holes included
    HeldBlock m_held;
    bool m_ended = false;
    std::string m_stopped;
    DamageLog m_damage{"page"};
};
