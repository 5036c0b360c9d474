#pragma once

#include <sndfile.h>

#include <cstdint>

class OutputFile;

// A 16-bit PCM WAV file written by libsndfile into the output's descriptor.
class WavWriter
{
public:
    WavWriter(OutputFile &output, int sampleRate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    void write(const short *interleaved, std::int64_t frames);
    void finish(); // completes the header

private:
    OutputFile &m_output;
    SNDFILE *m_sound = nullptr;
};
