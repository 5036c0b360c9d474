#pragma once

#include "BatchCommandLine.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the window saved, key by key, each empty when its key is absent (settings keys in brackets).
struct SavedSettings
{
    std::optional<QString> outputDirectory; // [OutDir]; an empty value: beside each input
    std::optional<bool> recursive;          // [includeSubDir]
    std::optional<bool> keepFolders;        // [KeepFolders]
    std::optional<bool> allFormats;         // [AllFormats]
    std::optional<bool> skipDone;           // [SkipDone]
    std::optional<bool> folderCover;        // [FolderCover]
    std::optional<int> jobs;                // [Jobs], 0: one for each processor
    std::optional<bool> overwrite;          // [AdditionOption]: "Overwrite files." ticked
    std::optional<QString> optionString;    // the option string of the saved options ([NormalCboCfg] ...)
    std::optional<QString> namePattern;     // [NamePattern], as saved: the window refuses what it cannot use,
                                            // but the file may have been edited
    std::optional<bool> portableNames;      // [PortableNames]
};

// The encoder's own defaults, the options when neither the command line nor the window names any.
inline const QString DefaultOptionString = QStringLiteral("-b 128");

// Everything a run of corvalen-batch goes by: the command line, filled in from the saved settings, else
// from the defaults.
struct BatchChoices
{
    QList<QByteArray> sources;
    QByteArray outputDirectory; // empty: each result beside its input
    bool recursive = false;
    bool keepFolders = false;
    bool allFormats = false;
    bool skipDone = false;
    bool folderCover = true;
    int jobs = 1; // 0: one for each processor
    Overwrite overwrite = Overwrite::Ask;
    QString optionString = DefaultOptionString;
    QString namePattern; // "Output names"; empty: each result named after its input
    bool portableNames = false;
    std::optional<Shard> shard;
    bool dryRun = false;
    bool json = false;

    bool operator==(const BatchChoices &) const = default;
};

// A given option wins over the saved setting, a saved setting over the default. A saved "Overwrite files."
// that is clear means asking, as the window does.
BatchChoices MergeChoices(const BatchCommandLine &given, const SavedSettings &saved);

// Why the choices cannot be run, for a usage error; empty when they can. A saved "Output names" pattern that
// the window would refuse is refused here too, before any file is touched.
QString RefusedChoice(const BatchChoices &choices);

// Ask only when someone can answer, on a terminal; elsewhere an existing output is kept.
Overwrite EffectiveOverwrite(Overwrite chosen, bool canAsk);
