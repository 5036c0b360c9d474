#pragma once

#include <lame/lame.h>

struct TagTexts;

// Hands the texts to libmp3lame's tag writer: every text goes to ID3v2, non-ASCII ones in UTF-16 so that players
// show them as typed; ASCII texts also go to ID3v1, cut to its widths.
void applyTags(lame_t lame, const TagTexts &tags);
