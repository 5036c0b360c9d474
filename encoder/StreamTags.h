#pragma once

#include <optional>
#include <string>
#include <vector>

struct Picture;
class InputFile;
class TagCollector;

// The Vorbis comments of a FLAC file or of an Ogg Vorbis, Opus or FLAC stream, read by TagLib; false for any
// other file. With `picture`, the front cover (else the first picture) of the FLAC picture blocks or the
// METADATA_BLOCK_PICTURE comments goes there.
bool readStreamTags(const InputFile &input, TagCollector &into, std::vector<std::string> &notes,
                    std::optional<Picture> *picture);
