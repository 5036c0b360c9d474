#pragma once

#include <string>
#include <vector>

struct RiffChunks;
struct TagTexts;
class InputFile;
class SoundReader;

// The tags of an audio input that travel into the MP3: RIFF LIST/INFO texts and an "id3 " chunk of a WAV file,
// the text chunks and "ID3 " chunk of an AIFF file, and what libsndfile reads from other formats (FLAC, Ogg).
// A malformed or oversized tag is left out with a note; it never fails the conversion.
TagTexts readSourceTags(const InputFile &input, const RiffChunks &chunks, const SoundReader &reader,
                        std::vector<std::string> &notes);
