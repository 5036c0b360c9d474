#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What to do with an output that exists already.
enum class Overwrite {
    Ask, // only where someone can answer: on a terminal; elsewhere as No
    Yes,
    No,
};

// Shard index of count: the files whose key hashes to index modulo count.
struct Shard
{
    quint32 index = 0;
    quint32 count = 1;

    bool operator==(const Shard &) const = default;
};

// The command line of corvalen-batch as given. An option left out stays empty, so that the saved window
// settings (or the defaults) can fill it in later (MergeChoices).
struct BatchCommandLine
{
    // Paths exactly as the system handed them over: a name need not be UTF-8.
    QList<QByteArray> sources;
    std::optional<QByteArray> outputDirectory;
    std::optional<bool> recursive;
    std::optional<bool> keepFolders;
    std::optional<bool> allFormats;
    std::optional<bool> skipDone;
    std::optional<bool> folderCover;
    std::optional<int> jobs; // 0: one for each processor ("all")
    std::optional<Overwrite> overwrite;
    std::optional<QString> optionString;
    std::optional<QString> namePattern; // accepted by NamePattern; empty: named after the input
    std::optional<bool> portableNames;
    std::optional<Shard> shard;
    bool dryRun = false;
    bool json = false;

    bool operator==(const BatchCommandLine &) const = default;
};

// The largest number -j takes; "all" goes beyond it on a machine with more processors.
inline constexpr int MaximumJobs = 256;

struct BatchParse
{
    enum class Action {
        Run,
        Help,
        Version,
        BadUsage,
    };

    Action action = Action::BadUsage;
    BatchCommandLine commandLine; // for Run
    QString error;                // for BadUsage: what is wrong, in one line without the program's name
};

// Reads the arguments after the program's name. Options and sources may come in any order; "--" makes every
// later argument a source; "--name=value" and "--name value" are the same, as are "-j4" and "-j 4"; short
// switches may be grouped ("-rj4"). A later option overrides an earlier one. --help and --version act where
// they stand, the first error ends the reading.
BatchParse ParseBatchCommandLine(const QList<QByteArray> &arguments);

// The line bad usage writes on standard error, with its line end.
QByteArray UsageErrorLine(const QString &error);

// The text of --help and the line of --version, with their line ends.
QByteArray HelpText();
QByteArray VersionLine();
