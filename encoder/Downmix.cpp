/*
 * Builds a fixed table of weights that folds any ChannelLayout into one or two output channels,
 * then applies that table frame by frame to interleaved float samples. downmixTable is meant to be
 * called once per layout, and downmix must then get input with table.inputs channels per frame. It
 * writes table.outputs channels, taking any count other than 1 as stereo.
 */
#include "Downmix.h"

#include <algorithm>
#include <utility>

namespace {

constexpr float kWhole = 1.0f;
constexpr float kHalfPower = 0.70710678f; // -3 dB
constexpr float kQuarterPower = 0.5f;     // -6 dB: a centre channel behind or above, split over both sides

// Left and right weight of one speaker before scaling.
std::pair<float, float> stereoWeights(Speaker speaker)
{
    switch (speaker) {
    case Speaker::FrontLeft:
    case Speaker::FrontLeftOfCenter:
    case Speaker::WideLeft:
    case Speaker::LeftTotal:
        return {kWhole, 0.0f};
    case Speaker::FrontRight:
    case Speaker::FrontRightOfCenter:
    case Speaker::WideRight:
    case Speaker::RightTotal:
        return {0.0f, kWhole};
    case Speaker::FrontCenter:
    case Speaker::Mono:
    case Speaker::AmbisonicW:
    case Speaker::Unknown:
        return {kHalfPower, kHalfPower};
    case Speaker::BackLeft:
    case Speaker::SideLeft:
    case Speaker::TopFrontLeft:
    case Speaker::TopBackLeft:
        return {kHalfPower, 0.0f};
    case Speaker::BackRight:
    case Speaker::SideRight:
    case Speaker::TopFrontRight:
    case Speaker::TopBackRight:
        return {0.0f, kHalfPower};
    case Speaker::BackCenter:
    case Speaker::TopCenter:
    case Speaker::TopFrontCenter:
    case Speaker::TopBackCenter:
        return {kQuarterPower, kQuarterPower};
    case Speaker::LowFrequency:
    case Speaker::LowFrequency2:
    case Speaker::AmbisonicOther:
        return {0.0f, 0.0f};
    }
    // Only reached for a value outside the listed enumerators, which is then treated like a centre
    // channel.
    return {kHalfPower, kHalfPower};
}

} // namespace

MixTable downmixTable(const ChannelLayout &layout, int outputs)
{
    MixTable table;
    table.inputs = int(layout.size());
    table.outputs = outputs;
    // a single channel (a mono link of a chained stream) is heard whole on both sides
    if (layout.size() == 1) {
        // One channel gets weight 1 for every output, whatever its speaker is, so even an LFE-only
        // or Unknown mono source is heard at full level.
        table.weights.assign(std::size_t(outputs), kWhole);
        return table;
    }
    table.weights.reserve(layout.size() * std::size_t(outputs));
    std::vector<float> sums(std::size_t(outputs), 0.0f);
    for (const Speaker speaker : layout) {
        const auto [left, right] = stereoWeights(speaker);
        if (outputs == 1) {
            // For mono the mean of the two sides is used: FC becomes 0.7071 and BL 0.3536. The 5.1
            // sum is again 2.4142, as in the stereo case.
            table.weights.push_back((left + right) / 2.0f);
        } else {
            table.weights.push_back(left);
            table.weights.push_back(right);
        }
        for (int o = 0; o < outputs; ++o)
            sums[std::size_t(o)] += table.weights[table.weights.size() - std::size_t(outputs) + std::size_t(o)];
    }
    // Never divides by less than 1, so a layout whose sums stay under full scale keeps its weights
    // as they are instead of being raised.
    const float loudest = std::max(1.0f, *std::max_element(sums.begin(), sums.end()));
    for (float &weight : table.weights)
        weight /= loudest;
    return table;
}

// Weight indices follow the table's order of input-major, output-minor: input c's left weight is
// weights[2c] and its right weight is weights[2c + 1].
void downmix(const MixTable &table, const float *in, float *out, std::int64_t frames)
{
    const std::size_t inputs = std::size_t(table.inputs);
    const float *weights = table.weights.data();
    if (table.outputs == 1) {
        for (std::int64_t i = 0; i < frames; ++i, in += inputs) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < inputs; ++c)
                sum += in[c] * weights[c];
            out[i] = sum;
        }
        return;
    }
    for (std::int64_t i = 0; i < frames; ++i, in += inputs) {
        float left = 0.0f;
        float right = 0.0f;
        for (std::size_t c = 0; c < inputs; ++c) {
            left += in[c] * weights[2 * c];
            right += in[c] * weights[2 * c + 1];
        }
        out[2 * i] = left;
        out[2 * i + 1] = right;
    }
}
