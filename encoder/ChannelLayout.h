#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Where a channel of the source is meant to be heard. The first eighteen follow the bits of a WAV channel mask
// (WAVE_FORMAT_EXTENSIBLE), in order.
enum class Speaker : std::uint8_t {
    FrontLeft,
    FrontRight,
    FrontCenter,
    LowFrequency,
    BackLeft,
    BackRight,
    FrontLeftOfCenter,
    FrontRightOfCenter,
    BackCenter,
    SideLeft,
    SideRight,
    TopCenter,
    TopFrontLeft,
    TopFrontCenter,
    TopFrontRight,
    TopBackLeft,
    TopBackCenter,
    TopBackRight,
    WideLeft,
    WideRight,
    LowFrequency2,
    LeftTotal, // a matrix-encoded pair: heard as left and right
    RightTotal,
    Mono,
    AmbisonicW, // B-format: the omnidirectional part is all a stereo mix can use
    AmbisonicOther,
    Unknown,
};

// The speakers of a source's channels, one per channel, in the order the samples come.
using ChannelLayout = std::vector<Speaker>;

// What a file with `channels` channels and no word about them means: mono, stereo, and above that the layouts
// the common tools write (3.0, quad, 5.0, 5.1, 6.1, 7.1 in WAV order); Unknown beyond eight.
ChannelLayout defaultLayout(int channels);

// A WAV channel mask: its set bits give the channels in order; a mask of 0 says nothing, and channels beyond
// its bits are Unknown.
ChannelLayout waveMaskLayout(std::uint32_t mask, int channels);

// FLAC's order for 1 to 8 channels (the same as WAV's defaults).
ChannelLayout flacLayout(int channels);

// The order of Vorbis and of Opus streams of channel mapping family 1: FL FC FR RL RR LFE for 5.1.
ChannelLayout vorbisLayout(int channels);

// An AIFF "CHAN" chunk (Core Audio's AudioChannelLayout, big-endian): a layout tag, a channel bitmap or one
// description per channel. The default layout when it says nothing that fits `channels`.
ChannelLayout aiffChannelLayout(std::string_view chunk, int channels);
