#pragma once

#include "EncoderOptions.h"
#include "FileTags.h"
#include "TagExtraction.h"

#include <QList>
#include <QString>

#include <optional>

class FileSystems;

// One file of a run: its path and the folder a search found it under (empty for a file added on its own).
struct RunFile
{
    QString path;
    QString root;
    // What a conversion of it writes as tags, for an "Output names" pattern; all empty until they are read.
    FileTags tags = {};

    bool operator==(const RunFile &) const = default;
};

// Everything a run reads, taken from the window once, at Start. The pages that could change it are disabled
// while the run goes, so each file sees the values it would have read at its own launch.
struct RunSettings
{
    EncoderOptions options;
    // The encoder's switches as given (corvalen-batch --options), instead of those the options make.
    std::optional<QString> optionString;
    // The tag extraction: the param block, whether it is switched on, and the tag texts it last gave (the
    // fall-backs for every file when it is off).
    QString tagBlock;
    bool extractTags = false;
    TagTexts tags;
    // The output directory, absolute and ending in a separator (Batch::OutputDirectoryOf); empty when the
    // outputs go beside their inputs.
    QString outputDirectory;
    // The output directory, absolute, when its text names nothing yet: Start asks whether to create it.
    QString missingOutputDirectory;
    bool overwrite = false;
    int simultaneous = 1; // encoders at once, "All cores" already resolved
    bool keepFolders = false;
    // A file whose output is a whole conversion of it as it is now is left as it is, without a question.
    bool skipDone = false;
    // The folder's cover.jpg, folder.jpg or front.jpg (or .png) goes to the encoder as the picture of a source
    // that holds none.
    bool folderCover = false;
    // "Output names": empty or refused, each output is named after its input. And "Names that work on every drive".
    QString namePattern;
    bool portableNames = false;
    QList<RunFile> files;
    // Where the output folders lie, for names every drive takes; none: only the setting makes names portable.
    const FileSystems *fileSystems = nullptr;
};
