/*
 * Maps the channel descriptions of WAV, FLAC, Vorbis/Opus and AIFF sources onto one Speaker per
 * channel, so that later code can weight each channel by where it is heard. Every public function
 * returns exactly `channels` entries when `channels` is positive, padding with Unknown or cutting
 * off what a source describes beyond that, and an empty layout when it is not. Whatever says
 * nothing usable (a zero mask, a short or unknown AIFF chunk, descriptions naming no speaker)
 * falls back to defaultLayout. AIFF chunks are read as big-endian words through big32, their
 * labels through labelSpeaker and their tags through kTaggedLayouts.
 */
#include "ChannelLayout.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

using S = Speaker;

// Cuts or pads a known order to the channel count: a 5.1 list of six speakers fitted to 8 channels
// gains two Unknown, and fitted to 4 keeps its first four. A negative count gives an empty layout.
ChannelLayout fitted(std::initializer_list<Speaker> speakers, int channels)
{
    ChannelLayout layout(speakers);
    layout.resize(std::size_t(std::max(channels, 0)), Speaker::Unknown);
    return layout;
}

// Reads four bytes at `at` as a big-endian word; 00 01 00 00 gives 0x00010000, the same as
// kUseBitmap. The caller must make sure that at + 4 does not run past the end of `bytes`.
std::uint32_t big32(std::string_view bytes, std::size_t at)
{
    // Going through unsigned char first keeps bytes of 0x80 and above from being sign-extended
    // into the high bits.
    const auto u = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// Core Audio's channel labels (kAudioChannelLabel_*); 1 to 18 follow the WAV mask bits.
Speaker labelSpeaker(std::uint32_t label)
{
    // The Speaker enum lists the mask speakers first, in bit order, so label 3 gives Speaker(2),
    // FrontCenter.
    if (label >= 1 && label <= 18)
        return Speaker(label - 1);
    switch (label) {
    case 33: // rear surround left
        return S::BackLeft;
    case 34:
        return S::BackRight;
    case 35:
        return S::WideLeft;
    case 36:
        return S::WideRight;
    case 37:
        return S::LowFrequency2;
    case 38:
        return S::LeftTotal;
    case 39:
        return S::RightTotal;
    case 42:  // mono
    case 204: // the middle of a mid/side pair
        return S::Mono;
    case 200:
        return S::AmbisonicW;
    case 201:
    case 202:
    case 203:
    case 205: // the side of a mid/side pair: it cannot be mixed without its middle
        return S::AmbisonicOther;
    case 206: // X of an XY pair
    case 301: // headphones left
        return S::FrontLeft;
    case 207:
    case 302:
        return S::FrontRight;
    default:
        return S::Unknown;
    }
}

// One entry of kTaggedLayouts: the speakers in the order that a tag names, matched against the top
// half of the chunk's tag only.
struct TaggedLayout
{
    std::uint32_t tag; // its high 16 bits; the low ones are the channel count
    std::initializer_list<Speaker> speakers;
};

// Core Audio's layout tags (kAudioChannelLayoutTag_*) that name an order, as ffmpeg and Apple's tools write them.
// Ls/Rs are label 5/6 (back), Rls/Rrs label 33/34, Cs label 9.
const TaggedLayout kTaggedLayouts[] = {
    {100, {S::Mono}},
    {101, {S::FrontLeft, S::FrontRight}},
    {102, {S::FrontLeft, S::FrontRight}},
    {103, {S::LeftTotal, S::RightTotal}},
    {104, {S::Mono, S::AmbisonicOther}},
    {105, {S::FrontLeft, S::FrontRight}},
    {106, {S::FrontLeft, S::FrontRight}},
    {107, {S::AmbisonicW, S::AmbisonicOther, S::AmbisonicOther, S::AmbisonicOther}},
    {108, {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight}},
    {109, {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::FrontCenter}},
    {110, {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::FrontCenter, S::BackCenter}},
    {111,
     {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::FrontCenter, S::BackCenter, S::SideLeft,
      S::SideRight}},
    {112,
     {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::TopFrontLeft, S::TopFrontRight, S::TopBackLeft,
      S::TopBackRight}},
    {113, {S::FrontLeft, S::FrontRight, S::FrontCenter}},
    {114, {S::FrontCenter, S::FrontLeft, S::FrontRight}},
    {115, {S::FrontLeft, S::FrontRight, S::FrontCenter, S::BackCenter}},
    {116, {S::FrontCenter, S::FrontLeft, S::FrontRight, S::BackCenter}},
    {117, {S::FrontLeft, S::FrontRight, S::FrontCenter, S::BackLeft, S::BackRight}},
    {118, {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::FrontCenter}},
    {119, {S::FrontLeft, S::FrontCenter, S::FrontRight, S::BackLeft, S::BackRight}},
    {120, {S::FrontCenter, S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight}},
    {121, {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency, S::BackLeft, S::BackRight}},
    {122, {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::FrontCenter, S::LowFrequency}},
    {123, {S::FrontLeft, S::FrontCenter, S::FrontRight, S::BackLeft, S::BackRight, S::LowFrequency}},
    {124, {S::FrontCenter, S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::LowFrequency}},
    {125, {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency, S::BackLeft, S::BackRight, S::BackCenter}},
    {126,
     {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency, S::BackLeft, S::BackRight, S::FrontLeftOfCenter,
      S::FrontRightOfCenter}},
    {127,
     {S::FrontCenter, S::FrontLeftOfCenter, S::FrontRightOfCenter, S::FrontLeft, S::FrontRight, S::BackLeft,
      S::BackRight, S::LowFrequency}},
    {128,
     {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency, S::SideLeft, S::SideRight, S::BackLeft,
      S::BackRight}},
    {129,
     {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::FrontCenter, S::LowFrequency, S::FrontLeftOfCenter,
      S::FrontRightOfCenter}},
    {130,
     {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency, S::BackLeft, S::BackRight, S::LeftTotal,
      S::RightTotal}},
    {131, {S::FrontLeft, S::FrontRight, S::BackCenter}},
    {132, {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight}},
    {133, {S::FrontLeft, S::FrontRight, S::LowFrequency}},
    {134, {S::FrontLeft, S::FrontRight, S::LowFrequency, S::BackCenter}},
    {135, {S::FrontLeft, S::FrontRight, S::LowFrequency, S::BackLeft, S::BackRight}},
    {136, {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency}},
    {137, {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency, S::BackCenter}},
    {138, {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::LowFrequency}},
    {139, {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::FrontCenter, S::BackCenter}},
    {140, {S::FrontLeft, S::FrontRight, S::SideLeft, S::SideRight, S::FrontCenter, S::BackLeft, S::BackRight}},
    {141, {S::FrontCenter, S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::BackCenter}},
    {142, {S::FrontCenter, S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::BackCenter, S::LowFrequency}},
    {143, {S::FrontCenter, S::FrontLeft, S::FrontRight, S::SideLeft, S::SideRight, S::BackLeft, S::BackRight}},
    {144,
     {S::FrontCenter, S::FrontLeft, S::FrontRight, S::SideLeft, S::SideRight, S::BackLeft, S::BackRight,
      S::BackCenter}},
    {148,
     {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight, S::FrontCenter, S::FrontLeftOfCenter,
      S::FrontRightOfCenter}},
    {149, {S::FrontCenter, S::LowFrequency}},
    {150, {S::FrontLeft, S::FrontCenter, S::FrontRight}},
    {151, {S::FrontLeft, S::FrontCenter, S::FrontRight, S::BackCenter}},
    {152, {S::FrontLeft, S::FrontCenter, S::FrontRight, S::LowFrequency}},
    {153, {S::FrontLeft, S::FrontRight, S::BackCenter, S::LowFrequency}},
    {154, {S::FrontLeft, S::FrontCenter, S::FrontRight, S::BackCenter, S::LowFrequency}},
    {155, {S::FrontLeft, S::FrontCenter, S::FrontRight, S::BackLeft, S::BackRight, S::BackCenter}},
    {156, {S::FrontLeft, S::FrontCenter, S::FrontRight, S::SideLeft, S::SideRight, S::BackLeft, S::BackRight}},
    {157, {S::FrontLeft, S::FrontCenter, S::FrontRight, S::BackLeft, S::BackRight, S::LowFrequency, S::BackCenter}},
    {160,
     {S::FrontLeft, S::FrontCenter, S::FrontRight, S::SideLeft, S::SideRight, S::LowFrequency, S::BackLeft,
      S::BackRight}},
    {161,
     {S::FrontLeft, S::FrontCenter, S::FrontRight, S::BackLeft, S::BackRight, S::LowFrequency, S::FrontLeftOfCenter,
      S::FrontRightOfCenter}},
    {168, {S::FrontCenter, S::FrontLeft, S::FrontRight, S::LowFrequency}},
    {169, {S::FrontCenter, S::FrontLeft, S::FrontRight, S::BackCenter, S::LowFrequency}},
};

// The only two tag values that are not layouts: one description per channel follows, or a
// WAV-style bitmap is at byte 4. Neither has a channel count in its low half.
constexpr std::uint32_t kUseDescriptions = 0;
constexpr std::uint32_t kUseBitmap = 1 << 16;

} // namespace

// Each list from 1 to 8 has as many speakers as its case. Any other count, from fitted with no
// speakers, is all Unknown, or empty when the count is zero or less.
ChannelLayout defaultLayout(int channels)
{
    switch (channels) {
    case 1:
        return {S::Mono};
    case 2:
        return {S::FrontLeft, S::FrontRight};
    case 3:
        return {S::FrontLeft, S::FrontRight, S::FrontCenter};
    case 4:
        return {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight};
    case 5:
        return {S::FrontLeft, S::FrontRight, S::FrontCenter, S::BackLeft, S::BackRight};
    case 6:
        return {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency, S::BackLeft, S::BackRight};
    case 7:
        return {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency, S::BackCenter, S::SideLeft, S::SideRight};
    case 8:
        return {S::FrontLeft, S::FrontRight, S::FrontCenter, S::LowFrequency,
                S::BackLeft,  S::BackRight,  S::SideLeft,    S::SideRight};
    default:
        return fitted({}, channels);
    }
}

// Set bits are taken from bit 0 upwards and stop at bit 17 or once there are enough speakers. Mask
// 0x3F with 6 channels gives FL FR FC LFE BL BR, and mask 0x3 with 4 channels gives FL FR Unknown
// Unknown.
ChannelLayout waveMaskLayout(std::uint32_t mask, int channels)
{
    if (mask == 0)
        return defaultLayout(channels);
    ChannelLayout layout;
    // Bits 18 and above have no Speaker in mask order, so they are never read.
    for (int bit = 0; bit < 18 && int(layout.size()) < channels; ++bit) {
        if ((mask >> bit & 1) != 0)
            layout.push_back(Speaker(bit));
    }
    layout.resize(std::size_t(std::max(channels, 0)), Speaker::Unknown);
    return layout;
}

// FLAC's order for 1 to 8 channels is the default one, so this function only passes the count on.
ChannelLayout flacLayout(int channels)
{
    return defaultLayout(channels);
}

// Counts 1 and 2, and anything above 8, fall through to the default, since only 3 to 8 channels
// differ in order here.
ChannelLayout vorbisLayout(int channels)
{
    switch (channels) {
    case 3:
        return {S::FrontLeft, S::FrontCenter, S::FrontRight};
    case 4:
        return {S::FrontLeft, S::FrontRight, S::BackLeft, S::BackRight};
    case 5:
        return {S::FrontLeft, S::FrontCenter, S::FrontRight, S::BackLeft, S::BackRight};
    case 6:
        return {S::FrontLeft, S::FrontCenter, S::FrontRight, S::BackLeft, S::BackRight, S::LowFrequency};
    case 7:
        return {S::FrontLeft, S::FrontCenter, S::FrontRight, S::SideLeft, S::SideRight, S::BackCenter, S::LowFrequency};
    case 8:
        return {S::FrontLeft, S::FrontCenter, S::FrontRight, S::SideLeft,
                S::SideRight, S::BackLeft,    S::BackRight,  S::LowFrequency};
    default:
        return defaultLayout(channels);
    }
}

// Needs the 12 fixed bytes (tag, bitmap, description count) before it reads anything; anything
// shorter is treated as saying nothing.
ChannelLayout aiffChannelLayout(std::string_view chunk, int channels)
{
    if (chunk.size() < 12)
        return defaultLayout(channels);
    const std::uint32_t tag = big32(chunk, 0);
    if (tag == kUseBitmap)
        return waveMaskLayout(big32(chunk, 4), channels);
    if (tag == kUseDescriptions) {
        // Widened to 64 bits so that the std::min below compares three values of one type.
        const std::uint64_t described = big32(chunk, 8);
        // Each description takes 20 bytes after the 12-byte head, and its label is the first word.
        // A 72-byte chunk holds (72 - 12) / 20 = 3 descriptions.
        const std::uint64_t held = (chunk.size() - 12) / 20;
        // The count is whichever is fewest: what the chunk claims, what its bytes hold, and the
        // channels. A claim of 6 in a 72-byte chunk with 6 channels reads 3 labels, and the resize
        // below adds 3 Unknown.
        const auto count = std::size_t(std::min({described, held, std::uint64_t(std::max(channels, 0))}));
        if (count == 0)
            return defaultLayout(channels);
        ChannelLayout layout;
        for (std::size_t i = 0; i < count; ++i)
            layout.push_back(labelSpeaker(big32(chunk, 12 + 20 * i)));
        // descriptions that name no speaker say no more than none
        if (std::all_of(layout.begin(), layout.end(), [](Speaker s) { return s == Speaker::Unknown; }))
            return defaultLayout(channels);
        // A count above zero implies a positive `channels`, so this size_t conversion cannot wrap.
        layout.resize(std::size_t(channels), Speaker::Unknown);
        return layout;
    }
    // A tag is used only when its low 16 bits give the file's channel count. A tag of (121 << 16)
    // | 6 in a 6-channel file matches entry 121, while the same tag in an 8-channel file falls to
    // the default.
    if (int(tag & 0xFFFF) == channels) {
        for (const TaggedLayout &known : kTaggedLayouts) {
            if (known.tag == tag >> 16)
                return fitted(known.speakers, channels);
        }
    }
    // Reached for an unknown tag, a count that does not match, or a bitmap or description tag
    // whose checks failed above.
    return defaultLayout(channels);
}
