#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct Picture;
struct RiffChunks;
struct TagTexts;
class InputFile;

// A text the audio library found in the input (SF_STR_* kinds); asked only for a format whose tags nothing else
// reads, so that reading tags alone need not open the audio.
using LibraryText = std::function<std::string(int kind)>;

// The tags of an audio input that travel into the MP3: RIFF LIST/INFO texts and an "id3 " chunk of a WAV file,
// the text chunks and "ID3 " chunk of an AIFF file, the Vorbis comments of FLAC and Ogg files, the ID3 tags of an
// MP3 file (ID3 and Vorbis comments read by TagLib), and what libsndfile reads from other formats. The format is
// told by the content, never by the name. A malformed or oversized tag is left
// out with a note, each on its own; it never fails the conversion. With `pictures`, the pictures of the "id3 "
// chunk, the FLAC picture blocks, the Ogg comments or the MP3's tags go there with their types, front covers
// first; a picture that is neither JPEG nor PNG, or over 16 MB, is left out with a note.
TagTexts readSourceTags(const InputFile &input, const RiffChunks &chunks, const LibraryText &libraryText,
                        std::vector<std::string> &notes, std::vector<Picture> *pictures = nullptr);
