#pragma once

#include "ChannelLayout.h"

#include <cstdint>
#include <vector>

// How each channel of a layout reaches the output's one or two channels.
struct MixTable
{
    int inputs = 0;
    int outputs = 0;
    std::vector<float> weights; // inputs x outputs: the weight of input i in output o is weights[i * outputs + o]
};

// The one downmix of every source: ITU-R BS.775 for 5.1 to stereo (front left and right whole, centre and
// surrounds at 0.7071, the low-frequency channel left out), the same weights for every other speaker of its side,
// centre or height, and mono as the mean of left and right. The weights are scaled so that full-scale input on
// every channel cannot clip.
MixTable downmixTable(const ChannelLayout &layout, int outputs);

// Mixes `frames` interleaved frames of table.inputs channels into table.outputs channels.
void downmix(const MixTable &table, const float *in, float *out, std::int64_t frames);
