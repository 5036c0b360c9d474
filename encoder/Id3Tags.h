#pragma once

#include "Arguments.h"
#include "Pictures.h"

#include <string>
#include <vector>

// Everything the MP3's tags hold.
struct Mp3Tags
{
    TagTexts texts;
    std::vector<Picture> pictures;
    std::string sourceRecord; // see SourceRecord.h
};

// A text as the tags hold it: UTF-8, a byte that is no valid UTF-8 read as Latin-1.
std::string writtenText(const std::string &text);
// The genre as TCON holds it: the name of an ID3v1 genre number, else the name as it was written.
std::string writtenGenre(const TagTexts &texts);

// The ID3v2.3 tag at the start of the MP3: the source record as its first frame, then every text (ISO-8859-1 when
// it is ASCII, else UTF-16, so that players show it as typed) and the pictures.
std::string id3v2Tag(const Mp3Tags &tags);

// The ID3v1 tag at the end of the MP3 for players that know no other: the ASCII texts cut to its widths, the
// genre's number ("Other" for a name outside the list). Empty when there is no text at all.
std::string id3v1Tag(const TagTexts &texts);
