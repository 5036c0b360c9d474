#pragma once

#include <optional>
#include <string>
#include <vector>

struct Picture;
struct RiffChunks;
struct TagTexts;
class InputFile;
class SoundReader;

// The tags of an audio input that travel into the MP3: RIFF LIST/INFO texts and an "id3 " chunk of a WAV file,
// the text chunks and "ID3 " chunk of an AIFF file, the Vorbis comments of FLAC and Ogg files (ID3 and Vorbis
// comments read by TagLib), and what libsndfile reads from other formats. A malformed or oversized tag is left
// out with a note, each on its own; it never fails the conversion. With `picture`, the front cover (else the
// first picture) of the "id3 " chunk, the FLAC picture blocks or the Ogg comments goes there.
TagTexts readSourceTags(const InputFile &input, const RiffChunks &chunks, const SoundReader &reader,
                        std::vector<std::string> &notes, std::optional<Picture> *picture = nullptr);
