#pragma once

#include "BatchBookkeeping.h"
#include "FileTags.h"
#include "NamePattern.h"

#include <QString>

class FileSystems;

namespace Batch {

// Everything that decides where one input's output goes.
struct NamingRequest
{
    QString input;           // the input's path
    QString root;            // the folder a search found it in; empty for a file added on its own
    QString outputDirectory; // as the run has it, ending in a separator; empty: beside the input
    bool keepFolders = false;
    NamePattern pattern; // empty or refused: named after the input
    FileTags tags;       // what a conversion of the input writes; all empty when not known
    bool portable = false;
};

// The output of one input. Without a pattern and without portable names it is the path every run has always
// made: the output directory (with the kept sub-folder, below an output directory only) or the input's folder,
// the input's stem, ".mp3" (".wav" for an MP3). With portable names the names below that folder follow the
// portable rule. With a pattern, the pattern names everything below the output directory or the input's
// folder: "Keep sub-folders" adds nothing then, {folder} puts the sub-folder where the pattern wants it.
OutputPath NamedOutputPath(const NamingRequest &request);

// Whether the names of an input's output are made portable: with the setting on, or when the folder it goes to
// (the output directory, else the input's folder) is on a FAT, exFAT, NTFS or other case-insensitive file system.
bool PortableNamesFor(const QString &input, const QString &outputDirectory, bool portableSetting,
                      const FileSystems &fileSystems);

} // namespace Batch
