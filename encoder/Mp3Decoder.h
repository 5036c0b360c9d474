#pragma once

#include <mpg123.h>

#include <cstddef>
#include <cstdint>
#include <string>

class InputFile;

// libmpg123 on the open input, giving 16-bit samples at the stream's own rate and channels, without the
// encoder's delay and padding where the stream's LAME/Xing header tells them.
class Mp3Decoder
{
public:
    explicit Mp3Decoder(const InputFile &file);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder &) = delete;
    Mp3Decoder &operator=(const Mp3Decoder &) = delete;

    // Decodes into `out` (bytes) and returns how many bytes came; 0 at the end. The format is known after the
    // first call that returns bytes; a stream that changes its format on the way is a failure.
    std::size_t read(unsigned char *out, std::size_t capacity);

    long sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    std::int64_t position() const; // bytes of the input consumed

private:
    [[noreturn]] void fail(const std::string &cause) const;
    void takeFormat();

    const InputFile &m_file;
    mpg123_handle *m_handle = nullptr;
    long m_rate = 0;
    int m_channels = 0;
};
