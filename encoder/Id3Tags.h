#pragma once

#include <lame/lame.h>

#include <vector>

struct Picture;
struct TagTexts;

// Hands the texts to libmp3lame's tag writer: every text goes to ID3v2, non-ASCII ones in UTF-16 so that players
// show them as typed; ASCII texts also go to ID3v1, cut to its widths. A picture becomes the ID3v2 front cover.
void applyTags(lame_t lame, const TagTexts &tags, const Picture *picture = nullptr);

// libmp3lame writes its picture as type "Other"; players look for the front cover. Turns the first APIC frame
// of the finished ID3v2.3 tag into one.
void markFrontCover(std::vector<unsigned char> &tag);
