#pragma once

#include "LibraryHandles.h"
#include "SourceNotes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

class InputFile;

// libmpg123 on the open input, giving 16-bit samples at the stream's own rate and channels, without the
// encoder's delay and padding where the stream's LAME/Xing header tells them.
class Mp3Decoder
{
public:
    explicit Mp3Decoder(const InputFile &file);
    Mp3Decoder(const Mp3Decoder &) = delete;
    Mp3Decoder &operator=(const Mp3Decoder &) = delete;

    // Decodes into `out` (bytes) and returns how many bytes came; 0 at the end. The format is known after the
    // first call that returns bytes. A stream that changes its format for good on the way is a failure; a few
    // frames of another format (damage that looks like a header) are skipped. Damage libmpg123 cannot get past
    // ends the audio there, as in mpg123, with a note. Nothing scans the stream beforehand: a length scan would
    // turn libmpg123's gapless trimming off for a file that was cut short, and after one some MPEG-2 samples
    // come out a step away from what mpg123 gives.
    std::size_t read(unsigned char *out, std::size_t capacity);

    long sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    std::int64_t position() const; // bytes of the input consumed
    // What was skipped or left out, once the end has been read.
    std::vector<std::string> notes() const;
    // An ID3 text libmpg123 found (SF_STR_* kinds, as libsndfile names them), "" when none.
    const char *text(int kind) const;

private:
    [[noreturn]] void fail(const std::string &cause) const;
    void takeFormat();
    void endStrayFrames();
    void stop();

    // libmpg123 would read the file a few hundred bytes at a time; it reads from this buffer instead.
    struct Source
    {
        int descriptor = -1;
        std::vector<unsigned char> buffer;
        std::size_t next = 0;
        std::size_t end = 0;
        off_t position = 0; // of buffer[end] in the file
    };
    static mpg123_ssize_t readSource(void *source, void *out, std::size_t size);
    static off_t seekSource(void *source, off_t offset, int whence);

    const InputFile &m_file;
    Source m_source;
    Mpg123Handle m_handle;
    long m_rate = 0;
    int m_channels = 0;
    std::int64_t m_frames = 0;    // delivered
    std::int64_t m_announced = 0; // by the stream's LAME or Xing header, 0 when it has none
    bool m_ended = false;
    // frames of another format: where they began, in the stream and in the audio delivered
    bool m_stray = false;
    off_t m_strayFrom = 0;
    std::int64_t m_strayAt = 0;
    std::int64_t m_strayFrames = 0; // decoded in the other format
    long m_strayRate = 0;
    int m_strayChannels = 0;
    DamageLog m_damage{"frame"};
    std::string m_stopped; // why the audio ends before the end of the file
    // read when first asked for: libmpg123 has the tags once it has found the first frame
    mutable std::string m_texts[SF_STR_LAST + 1];
    mutable bool m_textsRead = false;
};
