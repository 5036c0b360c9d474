#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class InputFile;
class TagCollector;

namespace TagLib {
class String;
class StringList;
} // namespace TagLib

// A text as TagLib holds it, in UTF-8. A UTF-16 surrogate without its pair becomes U+FFFD and sets `repaired`.
std::string utf8Text(const TagLib::String &text, bool &repaired);
// Offers a TagLib text to one field of the collector, with a note when the text it took had to be repaired.
bool collectText(TagCollector &into, bool (TagCollector::*field)(std::string_view), const char *name,
                 const TagLib::String &text);
// The same for a text of several values (ID3v2.4 frames, Vorbis comments and APE items may hold several): they
// are joined with "/", as ID3v2.3 joins them.
bool collectTexts(TagCollector &into, bool (TagCollector::*field)(std::string_view), const char *name,
                  const TagLib::StringList &values);
bool collectGenres(TagCollector &into, const TagLib::StringList &values);

// The ID3v2 tag that starts at `offset` of the input, within `size` bytes (a chunk of a WAV or AIFF file, or the
// whole of an MP3 file), parsed by TagLib; false when no ID3v2 tag starts there. What TagLib passes over without
// a word (an encrypted frame, a frame that runs past the tag, an unknown version) is left out with a note, the
// rest is read; a frame too large for a tag is never read into memory. The pictures go to the collector when it
// wants them.
bool collectId3v2(const InputFile &input, std::uint64_t offset, std::uint64_t size, TagCollector &into);

// The tags of an MP3 file: its leading ID3v2 tag first, then an APE tag and the ID3v1 tag at its end for what
// those lack.
void collectMp3Tags(const InputFile &input, TagCollector &into);

// A whole ID3v2.2 tag carried over into ID3v2.4 by TagLib, with the frames it knows; empty when it reads none.
std::string id3v2Converted(const std::string &tag);
