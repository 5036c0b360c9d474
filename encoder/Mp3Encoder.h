#pragma once

#include <lame/lame.h>

#include <cstddef>
#include <string>
#include <vector>

struct EncoderSettings;
struct TagTexts;

// One libmp3lame encoding, set up from the switches; encoded bytes go into the caller's buffer.
class Mp3Encoder
{
public:
    Mp3Encoder(const EncoderSettings &settings, const TagTexts &tags, int sampleRate, int channels,
               const std::string &inputPath);
    ~Mp3Encoder();
    Mp3Encoder(const Mp3Encoder &) = delete;
    Mp3Encoder &operator=(const Mp3Encoder &) = delete;

    // The most bytes one call can give for `frames` frames.
    static std::size_t worstCase(std::size_t frames) { return frames + frames / 4 + 7200; }

    std::vector<unsigned char> id3v2Tag();
    std::size_t encode(const short *interleaved, int frames, unsigned char *out, std::size_t capacity);
    std::size_t encode(const float *interleaved, int frames, unsigned char *out, std::size_t capacity);
    std::size_t flush(unsigned char *out, std::size_t capacity);
    std::vector<unsigned char> id3v1Tag();
    // The finished LAME/Info header frame, which replaces the placeholder at the start of the audio.
    std::vector<unsigned char> headerFrame();

private:
    std::size_t checked(int result);

    lame_t m_lame = nullptr;
    int m_channels = 0;
    std::string m_inputPath;
};
