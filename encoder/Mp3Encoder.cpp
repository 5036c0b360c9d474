/*
 * Wraps one libmp3lame encoder for one input file. The constructor turns the EncoderSettings into
 * library setters, catches the library's error text, and runs lame_init_params, throwing Failure
 * when the settings are refused. Callers size their buffers with inputFramesFor, worstCase and
 * flushWorstCase, call encode repeatedly, call flush once, and then take headerFrame. Each
 * negative library result goes through checked, which turns it into a Failure naming the input.
 * The output rate, read after setup, drives the buffer bounds when the library resamples upward.
 */
#include "Mp3Encoder.h"

#include "Arguments.h"
#include "Failure.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace {

// libmp3lame's own messages would go to standard error; the last error is kept for our one line instead.
std::string g_lastLameError;

// Formats the message into a fixed 512-byte buffer, so vsnprintf cuts longer text short. It
// replaces any earlier message, and the text is shared by every encoder in the process.
extern "C" void keepError(const char *format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    g_lastLameError = text;
    // Trailing newlines and spaces are stripped so the text can follow ": " inside a one-line
    // Failure message.
    while (!g_lastLameError.empty() && (g_lastLameError.back() == '\n' || g_lastLameError.back() == ' '))
        g_lastLameError.pop_back();
}

// Debug and informational messages from the library are dropped.
extern "C" void ignoreMessage(const char *, va_list) {}

// Any letter other than 'm' or 's' gives joint stereo, including 'f', which the constructor also
// marks as forced mid/side.
MPEG_mode modeOf(char letter)
{
    switch (letter) {
    case 'm':
        return MONO;
    case 's':
        return STEREO;
    default:
        return JOINT_STEREO;
    }
}

} // namespace

Mp3Encoder::Mp3Encoder(const EncoderSettings &s, int sampleRate, int channels, const std::string &inputPath)
    : m_channels(channels), m_inRate(sampleRate), m_inputPath(inputPath)
{
    m_lame.reset(lame_init());
    if (!m_lame)
        throw Failure(Status::CodecError, aboutFile(inputPath, "the MP3 encoder could not start (out of memory)"));
    lame_t lame = m_lame.get();
    // The handlers are installed before any other setting, so an error raised by lame_init_params
    // below is caught in g_lastLameError.
    lame_set_errorf(lame, keepError);
    lame_set_debugf(lame, ignoreMessage);
    lame_set_msgf(lame, ignoreMessage);

    lame_set_in_samplerate(lame, sampleRate);
    lame_set_num_channels(lame, channels);
    // A mode of 0 means no mode was given, and the library keeps its own choice.
    if (s.mode != 0) {
        lame_set_mode(lame, modeOf(s.mode));
        if (s.mode == 'f')
            lame_set_force_ms(lame, 1);
    }
    // A negative quality or vbrQuality means the switch was not given.
    if (s.quality >= 0)
        lame_set_quality(lame, s.quality);
    // In VBR mode `bitrate` is used as the minimum rate, not as a constant rate. With
    // enforceMinimum that minimum is held strictly.
    if (s.vbr) {
        lame_set_VBR(lame, vbr_default);
        if (s.vbrQuality >= 0.0f)
            lame_set_VBR_quality(lame, s.vbrQuality);
        if (s.bitrate > 0)
            lame_set_VBR_min_bitrate_kbps(lame, s.bitrate);
        if (s.maxBitrate > 0)
            lame_set_VBR_max_bitrate_kbps(lame, s.maxBitrate);
        if (s.enforceMinimum)
            lame_set_VBR_hard_min(lame, 1);
    } else if (s.bitrate > 0) {
        lame_set_brate(lame, s.bitrate);
    }
    if (s.copyright)
        lame_set_copyright(lame, 1);
    if (s.notOriginal)
        lame_set_original(lame, 0);
    // A value of -1 turns off the library's lowpass and highpass filters.
    if (s.keepAllFrequencies) {
        lame_set_lowpassfreq(lame, -1);
        lame_set_highpassfreq(lame, -1);
    }
    lame_set_write_id3tag_automatic(lame, 0); // the tags are ours, written around the audio

    // The global is cleared so that an error left by an earlier encoder is not attached to this
    // refusal.
    g_lastLameError.clear();
    if (lame_init_params(lame) < 0) {
        std::string cause = "the MP3 encoder cannot take these settings for this input (" + std::to_string(sampleRate) +
                            " Hz, " + std::to_string(channels) + " channel" + (channels == 1 ? "" : "s") + ")";
        if (!g_lastLameError.empty())
            cause += ": " + g_lastLameError;
        // The refusal is reported as a bad switch, because it comes from the user's settings
        // meeting this input's rate and channels.
        throw Failure(Status::BadSwitch, aboutFile(inputPath, cause));
    }
    // This is read only after init, because the library may choose a different output rate, for
    // example when it raises very low input rates.
    m_outRate = lame_get_out_samplerate(lame);
}

std::size_t Mp3Encoder::checked(int result)
{
    if (result >= 0)
        return std::size_t(result);
    // Any negative code other than -2 or -3 is reported as an internal error, with the number
    // added to the message.
    const char *cause = result == -2 ? "out of memory" : result == -3 ? "not set up" : "internal error";
    throw Failure(Status::CodecError, aboutFile(m_inputPath, std::string("the MP3 encoder failed: ") + cause + " (" +
                                                                 std::to_string(result) + ")"));
}

int Mp3Encoder::inputFramesFor(int frames) const
{
    if (m_outRate <= m_inRate)
        return frames;
    // The 64-bit product avoids overflow. Example: input 1 Hz, output 8000 Hz, frames 1152 gives
    // 1152*1/8000 = 0, which is raised to 1. Without resampling upward, `frames` is returned
    // unchanged.
    return int(std::max<std::int64_t>(1, std::int64_t(frames) * m_inRate / m_outRate));
}

std::size_t Mp3Encoder::worstCase(std::size_t frames) const
{
    // rounded up, and never fewer than the input frames
    const std::uint64_t out =
        (std::uint64_t(frames) * std::uint64_t(std::max(m_outRate, m_inRate)) + std::uint64_t(m_inRate) - 1) /
        std::uint64_t(m_inRate);
    constexpr std::uint64_t kHeld = 2 * 1152; // a frame that waited for more input, and the resampler's tail
    // Example at equal rates of 44100 with 1152 frames: out = 1152, plus 2304 gives 3456, and 3456
    // + 864 + 7200 = 11520 bytes.
    return std::size_t((out + kHeld) + (out + kHeld) / 4 + 7200);
}

std::size_t Mp3Encoder::flushWorstCase() const
{
    // The flush feeds silence until its padding is out; each piece is at least one input frame, and the
    // resampler's filter reaches back over some sixteen of them. Measured: at most 17 input frames' worth at
    // 1 Hz (136,000 output frames), two frames at the usual rates. Twice that is kept.
    return worstCase(32);
}

std::size_t Mp3Encoder::encode(const short *pcm, int frames, unsigned char *out, std::size_t capacity)
{
    // The library takes an int capacity, so capacities above INT_MAX are clamped.
    const int room = int(std::min<std::size_t>(capacity, INT_MAX));
    // Two channels go in as one interleaved buffer, and the short API needs a non-const pointer.
    // With one channel the same buffer is passed as both channel arguments.
    if (m_channels == 2)
        return checked(lame_encode_buffer_interleaved(m_lame.get(), const_cast<short *>(pcm), frames, out, room));
    return checked(lame_encode_buffer(m_lame.get(), pcm, pcm, frames, out, room));
}

std::size_t Mp3Encoder::encode(const float *pcm, int frames, unsigned char *out, std::size_t capacity)
{
    const int room = int(std::min<std::size_t>(capacity, INT_MAX));
    if (m_channels == 2)
        return checked(lame_encode_buffer_interleaved_ieee_float(m_lame.get(), pcm, frames, out, room));
    return checked(lame_encode_buffer_ieee_float(m_lame.get(), pcm, pcm, frames, out, room));
}

std::size_t Mp3Encoder::flush(unsigned char *out, std::size_t capacity)
{
    // Flush must come after the last encode call. Its output is bounded by flushWorstCase, not by
    // worstCase.
    return checked(lame_encode_flush(m_lame.get(), out, int(std::min<std::size_t>(capacity, INT_MAX))));
}

std::vector<unsigned char> Mp3Encoder::headerFrame()
{
    // The first call, with no buffer, asks for the size. The second call fills the buffer, and the
    // vector is cut to the bytes actually written. An empty vector is returned when the library
    // has no tag frame.
    std::vector<unsigned char> frame(lame_get_lametag_frame(m_lame.get(), nullptr, 0));
    if (!frame.empty())
        frame.resize(lame_get_lametag_frame(m_lame.get(), frame.data(), frame.size()));
    return frame;
}
