#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OutputFile;
struct TagTexts;

// A 16-bit PCM WAV file written straight into the output's descriptor while the audio streams in. The length
// is never asked for beforehand: the header is completed at the end. Format and samples are byte for byte
// what `mpg123 -w` writes (a 44-byte header, then the samples); tags go into a LIST/INFO chunk before the
// audio. Audio that outgrows what a RIFF size can count makes the file RF64 when it is finished.
class WavWriter
{
public:
    // The largest RIFF size a plain WAV file can state; tests pass a smaller one to reach the RF64 path.
    static constexpr std::uint64_t kRiffLimit = 0xFFFFFFFF;

    WavWriter(OutputFile &output, int sampleRate, int channels, std::uint64_t riffLimit = kRiffLimit);
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    // Before the audio is written; UTF-8, as RIFF INFO texts are read today.
    void setTags(const TagTexts &tags, std::vector<std::string> &notes);
    // A whole ID3v2 tag, pictures included, kept in an "id3 " chunk after LIST/INFO; before the audio.
    void setId3Tag(std::string tag);
    void write(const short *interleaved, std::int64_t frames);
    void finish(); // completes the header

private:
    std::string header(bool rf64) const;
    void start();
    void moveAudioForRf64(std::uint64_t by);

    OutputFile &m_output;
    int m_rate = 0;
    int m_channels = 0;
    std::uint64_t m_riffLimit = kRiffLimit;
    std::string m_info;             // the whole LIST chunk, empty without tags
    std::string m_id3;              // the "id3 " chunk, empty without one
    std::uint64_t m_headerSize = 0; // of the header written first
    std::uint64_t m_dataSize = 0;
    bool m_started = false;
    std::vector<short> m_swapped; // on a big-endian machine, the samples in WAV's byte order
};
