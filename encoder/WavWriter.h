#pragma once

#include "LibraryHandles.h"

#include <cstdint>
#include <string>
#include <vector>

class OutputFile;
struct TagTexts;

// A 16-bit PCM WAV file written by libsndfile into the output's descriptor: RIFF up to 4 GB, RF64 beyond.
class WavWriter
{
public:
    enum class Container {
        Riff,      // the plain PCM WAV every player reads; only for audio known to stay below 4 GB
        Automatic, // when the size is not known beforehand: RIFF (extensible header) below 4 GB, RF64 beyond
        Rf64,      // RF64 whatever the size: lets a test check that path without writing 4 GB
    };

    // The container for audio of that many frames: Riff when it surely fits (a frame count below zero means
    // unknown).
    static Container containerFor(std::int64_t frames, int channels);

    WavWriter(OutputFile &output, int sampleRate, int channels, Container container = Container::Automatic);
    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    // As a LIST/INFO chunk (UTF-8), before the audio is written; a text the file cannot take gets a note.
    void setTags(const TagTexts &tags, std::vector<std::string> &notes);
    void write(const short *interleaved, std::int64_t frames);
    void finish(); // completes the header

private:
    OutputFile &m_output;
    SoundFileHandle m_sound;
    int m_channels = 0;
    std::int64_t m_bytesLeft = -1; // for Riff: what the RIFF sizes can still count; -1 without a limit
};
