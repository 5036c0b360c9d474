#pragma once

#include "ChannelLayout.h"

#include <cstdint>
#include <string>
#include <vector>

// One decoding library behind the reader. It gives the source's own channels, interleaved, at one sample rate,
// and says at the end what it had to skip or found missing. A chained stream may change its channels from link
// to link: a read never spans such a change, and layout() always describes the block the last read gave.
class SoundSource
{
public:
    struct Progress
    {
        std::int64_t done = 0;
        std::int64_t total = 0; // 0 when nothing tells
    };

    virtual ~SoundSource() = default;

    virtual int sampleRate() const = 0;
    // The speakers of the last block (of the first one before any read).
    virtual const ChannelLayout &layout() const = 0;
    // The most channels a block can hold.
    virtual int widestBlock() const { return int(layout().size()); }
    // The length the source announces, in frames; -1 when it announces none.
    virtual std::int64_t frames() const = 0;
    // Whether every sample fits 16 bits exactly and the channels never change, so that the samples can reach
    // the encoder as they are through read(short *).
    virtual bool sixteenBits() const { return false; }

    // Each reads up to `frames` frames and returns how many came; 0 at the end.
    virtual std::int64_t read(short *out, std::int64_t frames);
    virtual std::int64_t read(float *out, std::int64_t frames) = 0;

    // How far the reading is, in frames of the announced length or in bytes of the file.
    virtual Progress progress() const = 0;
    // What was missing or skipped, once the end has been read: "input ends after 17.7 of 30 s".
    virtual std::vector<std::string> notes() const { return {}; }
    // A text the library found in the input (SF_STR_*), "" when none.
    virtual const char *text(int kind) const;
};
