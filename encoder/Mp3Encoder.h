#pragma once

#include "LibraryHandles.h"

#include <cstddef>
#include <string>
#include <vector>

struct EncoderSettings;

// One libmp3lame encoding, set up from the switches; encoded bytes go into the caller's buffer. The tags around the
// audio are written by the caller (Id3Tags.h).
class Mp3Encoder
{
public:
    Mp3Encoder(const EncoderSettings &settings, int sampleRate, int channels, const std::string &inputPath);
    Mp3Encoder(const Mp3Encoder &) = delete;
    Mp3Encoder &operator=(const Mp3Encoder &) = delete;

    // Input frames per call that keep one call's output near `frames` frames at the output rate: libmp3lame
    // resamples very low rates up to 8 kHz, so a 1 Hz input gives 8000 times as many frames as it takes.
    int inputFramesFor(int frames) const;
    // The most bytes one call can give for `frames` input frames (libmp3lame's bound, 1.25 bytes per output
    // frame and 7200, with the frames it may still hold from the call before).
    std::size_t worstCase(std::size_t frames) const;
    // The most bytes the flush can give. Not libmp3lame's 7200 for input resampled from a very low rate: there
    // the flush's padding covers the resampler's tail, and each input frame is worth up to 8000 output frames.
    std::size_t flushWorstCase() const;

    std::size_t encode(const short *interleaved, int frames, unsigned char *out, std::size_t capacity);
    std::size_t encode(const float *interleaved, int frames, unsigned char *out, std::size_t capacity);
    std::size_t flush(unsigned char *out, std::size_t capacity);
    // The finished LAME/Info header frame, which replaces the placeholder at the start of the audio.
    std::vector<unsigned char> headerFrame();

private:
    std::size_t checked(int result);

    LameHandle m_lame;
    int m_channels = 0;
    int m_inRate = 0;
    int m_outRate = 0;
    std::string m_inputPath;
};
