#pragma once

#include "HeldBlock.h"
#include "LibraryHandles.h"
#include "SoundSource.h"
#include "SourceNotes.h"

class InputFile;

// Opus through libopusfile: chained streams link by link, pre-skip and output gain applied, always at 48 kHz. A
// change of channels from link to link is mixed to the output's channels.
class OpusSource final : public SoundSource
{
public:
    explicit OpusSource(const InputFile &file);

    int sampleRate() const override { return 48000; }
    const ChannelLayout &layout() const override { return m_layout; }
    int widestBlock() const override { return m_widest; }
    std::int64_t frames() const override { return m_total; }
    std::int64_t read(float *out, std::int64_t frames) override;
    Progress progress() const override;
    std::vector<std::string> notes() const override;

private:
    static int readBytes(void *self, unsigned char *to, int count);
    static int seekTo(void *self, opus_int64 offset, int whence);
    static opus_int64 tellAt(void *self);
    ChannelLayout linkLayout(int link) const;

    const InputFile &m_file;
    std::uint64_t m_position = 0;
    OpusFileHandle m_opus;
    int m_widest = 0;
    int m_link = -1;
    ChannelLayout m_layout;
    std::int64_t m_total = -1;
    std::int64_t m_read = 0;
    std::int64_t m_timeLine = 0; // the stream's position after the last block, holes included
    std::vector<float> m_packet; // one decoded packet, the most libopusfile gives at once
    HeldBlock m_held;
    bool m_ended = false;
    std::string m_stopped;
    DamageLog m_damage{"page"};
};
