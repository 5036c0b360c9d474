#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The top-level chunks of a WAV (RIFF, RF64, BW64) or AIFF file, found by walking their headers; the audio is
// read by libsndfile, the tags are read from here.
struct RiffChunks
{
    enum class Container { Unknown, Riff, Rf64, Aiff };

    struct Chunk
    {
        std::array<char, 4> id{};
        std::uint64_t offset = 0; // of the payload; its header is the 8 bytes before
        std::uint64_t size = 0;   // as declared, or from ds64 for RF64
        bool complete = true;     // false when the declared size runs past the end of the file

        bool is(const char (&name)[5]) const { return std::equal(id.begin(), id.end(), name); }
    };

    // Enough for any real file; a file of millions of empty chunks is not audio worth walking through.
    static constexpr std::size_t kMaxChunks = 4096;

    Container container = Container::Unknown;
    std::vector<Chunk> chunks;
    bool capped = false; // more chunks follow the first kMaxChunks

    // Walks the file behind the descriptor without moving its offset; anything else is Unknown.
    static RiffChunks read(int descriptor, std::uint64_t fileSize);
};

// Up to `size` bytes at `offset` (fewer at the end of the file); nullopt on a read error.
std::optional<std::string> readAt(int descriptor, std::uint64_t offset, std::size_t size);
