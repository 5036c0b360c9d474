#pragma once

#include "NamePattern.h"

#include <QString>

#include <optional>

// The first listed file, as the preview line under "Output names" needs it.
struct PreviewFile
{
    NameSource source;
    QString extension;      // ".mp3", or ".wav" for an MP3 input
    QString keptFolder;     // the sub-folder "Keep sub-folders" gives its output without a pattern, "/" at its end
    bool tagsKnown = false; // mp3enc has told its tags, or that it cannot read them
};

// The line under the pattern: the name the first listed file would get below the output folder, the reason a
// refused pattern is refused, a word while its tags are still being read, or nothing when no file is listed.
QString NamePreview(const NamePattern &pattern, const std::optional<PreviewFile> &first, bool portable);
