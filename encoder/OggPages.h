#pragma once

#include <cstdint>
#include <string>
#include <vector>

class InputFile;

// What the first Ogg page of a file holds, told by its first packet.
enum class OggCodec { None, Vorbis, Opus, Flac, Other };
OggCodec oggCodec(const InputFile &file);

// Whether the file's last whole Ogg page (its checksum right) ends a stream. A download broken off leaves a last
// page without the end-of-stream mark, or none that is whole.
bool oggEndsWhole(const InputFile &file);

// Where a logical stream of the file begins (its first page), and the start of its first packet, which names
// the codec. A chained file (`cat a.oga b.oga`) has one after another; pages of damage are passed over.
struct OggStreamStart
{
    std::uint64_t offset = 0;
    std::uint32_t serial = 0;
    std::string packet; // its first bytes
};
std::vector<OggStreamStart> oggStreamStarts(const InputFile &file);

// The refusal of a chained stream whose link `link` (from 1) of `links` changes the sample rate.
std::string chainRateRefusal(long link, long links, long rate, long firstRate);
