#pragma once

#include "LibraryHandles.h"
#include "SoundSource.h"
#include "SourceNotes.h"

class InputFile;

// FLAC and Ogg FLAC through libFLAC, 32-bit samples included. A damaged frame costs only itself: libFLAC reports
// it and goes on with the next one, and the places are told at the end. A chained Ogg FLAC file is read link by
// link; the links keep the first one's sample rate or the file is refused, naming the link.
class FlacSource final : public SoundSource
{
public:
    enum class Container { Native, Ogg };
    FlacSource(const InputFile &file, Container container);

    int sampleRate() const override { return m_rate; }
    const ChannelLayout &layout() const override { return m_layout; }
    int widestBlock() const override { return m_widest; }
    std::int64_t frames() const override { return m_total; }
    bool sixteenBits() const override { return m_widestBits <= 16; }
    std::int64_t read(short *out, std::int64_t frames) override;
    std::int64_t read(float *out, std::int64_t frames) override;
    Progress progress() const override;
    std::vector<std::string> notes() const override;

private:
    static FLAC__StreamDecoderReadStatus readBytes(const FLAC__StreamDecoder *, FLAC__byte *to, size_t *bytes,
                                                   void *self);
    static FLAC__StreamDecoderSeekStatus seekTo(const FLAC__StreamDecoder *, FLAC__uint64 offset, void *self);
    static FLAC__StreamDecoderTellStatus tellAt(const FLAC__StreamDecoder *, FLAC__uint64 *offset, void *self);
    static FLAC__StreamDecoderLengthStatus lengthOf(const FLAC__StreamDecoder *, FLAC__uint64 *length, void *self);
    static FLAC__bool atEnd(const FLAC__StreamDecoder *, void *self);
    static FLAC__StreamDecoderWriteStatus takeFrame(const FLAC__StreamDecoder *, const FLAC__Frame *frame,
                                                    const FLAC__int32 *const buffer[], void *self);
    static void takeMetadata(const FLAC__StreamDecoder *, const FLAC__StreamMetadata *metadata, void *self);
    static void takeError(const FLAC__StreamDecoder *, FLAC__StreamDecoderErrorStatus status, void *self);

    struct Link
    {
        std::uint64_t offset = 0; // of its first Ogg page
        std::uint32_t serial = 0;
        int rate = 0;
        int channels = 0;
        int bits = 0;
        std::int64_t total = 0; // 0 when not known
    };
    void findLinks();
    // Starts libFLAC on the stream at m_position (an Ogg link's serial number when there are links).
    void start(const Link *link);
    // Decodes until samples wait in m_pending; false at the end.
    bool fill();
    bool nextLink();
    void countDamage();
    template<typename Sample, typename Convert> std::int64_t take(Sample *out, std::int64_t frames, Convert convert);

    const InputFile &m_file;
    Container m_container;
    FlacDecoderHandle m_decoder;
    std::uint64_t m_position = 0; // of the next byte libFLAC reads

    std::vector<Link> m_links; // of a chained Ogg FLAC file
    std::size_t m_link = 0;
    std::int64_t m_linkStart = 0; // frames of the links before this one

    bool m_streamInfo = false;
    int m_rate = 0;
    int m_channels = 0; // of the stream being decoded
    int m_bits = 0;
    int m_widest = 0;
    int m_widestBits = 0;
    std::int64_t m_streamTotal = 0;  // of the stream being decoded, 0 when not known
    std::int64_t m_total = -1;       // of them all
    std::uint32_t m_channelMask = 0; // from a WAVEFORMATEXTENSIBLE_CHANNEL_MASK comment
    ChannelLayout m_streamLayout;    // of the stream being decoded
    ChannelLayout m_layout;          // of the block the last read gave

    std::vector<FLAC__int32> m_pending; // interleaved samples of the frames of the last step
    std::size_t m_next = 0;
    struct Decoded
    {
        std::int64_t number = 0; // of its first sample
        std::int64_t block = 0;
    };
    std::vector<Decoded> m_decoded; // the frames of the last step
    std::int64_t m_expected = 0;    // the sample number the next frame should start at
    std::int64_t m_lastBlock = 0;   // frames in the last good frame
    std::int64_t m_crcFailures = 0; // since the last good frame
    bool m_damaged = false;         // libFLAC reported an error since the last good frame
    DamageLog m_damage{"frame"};
    std::string m_stopped; // why decoding ended before the end of the file
    bool m_ended = false;
};
