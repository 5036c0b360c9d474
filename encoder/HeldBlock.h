#pragma once

#include "ChannelLayout.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Samples of a new link of a chained stream that the decoder handed over while a block of the link before was
// being filled, and that have other channels: they wait for the next read, so that a block holds one layout.
struct HeldBlock
{
    std::vector<float> samples; // interleaved
    ChannelLayout layout;
    std::size_t next = 0;

    bool empty() const { return next >= samples.size(); }

    // Up to `frames` frames into `out`; the caller takes `layout` for them.
    std::int64_t take(float *out, std::int64_t frames)
    {
        const std::size_t channels = std::max<std::size_t>(layout.size(), 1);
        const std::size_t count = std::min((samples.size() - next) / channels, std::size_t(frames)) * channels;
        std::copy_n(samples.data() + next, count, out);
        next += count;
        if (empty()) {
            samples.clear();
            next = 0;
        }
        return std::int64_t(count / channels);
    }
};
