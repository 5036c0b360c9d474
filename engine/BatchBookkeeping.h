#pragma once

#include "Expected.h"
#include "FileSystem.h"

#include <QString>
#include <QStringList>

// The per-file arithmetic of a batch run, on plain values: switch text, argument list, output path, the
// texts of the labels and the messages. No widgets, no processes.
namespace Batch {

// " --decode " for an MP3 input, otherwise the option string of the Setting page.
QString OptionPart(const QString &input, const QString &optionString);
// The option part, " --nwh " and the report descriptor: what the trace and the launch-failure message show.
QString SwitchText(const QString &optionPart, int descriptor);

// The option string split into arguments: at blanks, with double quotes grouping (a pair of quotes gives
// an argument even when it is empty; the quotes themselves are not part of it).
QStringList SplitOptionString(const QString &options);
// What the encoder is started with: the option arguments, "--cover-fallback" and the folder's picture when
// there is one (an argument pair of its own, never part of the option string), "--nwh", the descriptor, "--"
// so that no path is read as a switch, the input and the output, each unchanged.
QStringList EncoderArguments(const QString &optionPart, int descriptor, const QString &input, const QString &output,
                             const QString &coverFallback = {});

// The output directory of a run: none (empty) when the text is empty or names nothing in the file system,
// otherwise the text made absolute against the current directory, with a separator appended unless it
// ends in one. Absolute here, where it is looked up, so that the lookup, the overwrite question, the
// encoder (which runs in another directory) and the done list all mean the same folder.
QString OutputDirectoryOf(const QString &text, QChar separator = FileSystem::NativeSeparator);
// The output directory text made absolute, when it names nothing at all (no file, no folder, no link; a file
// may stand where a folder on the way should be): Start asks whether to create it. Empty for an empty text,
// for one that names something, and for a text whose lookup fails otherwise (no permission on the way): that
// one keeps the outputs beside their inputs.
QString MissingOutputDirectoryOf(const QString &text);
// "The output directory <path> does not exist. Create it?"
QString CreateOutputDirectoryQuestion(const QString &directory);
// Creates directory with the folders above it that are missing; otherwise why not, naming the folder.
Expected<> MakeDirectory(const QString &directory);
// A relative path joined to the current directory; an absolute one unchanged.
QString AbsolutePathOf(const QString &path);
// True when something (a file, a folder, a dangling link) exists at path; no wildcards.
bool PathExists(const QString &path);

// The input's file name without its own extension: the text after the last separator up to the last "."
// in it, or the whole name when it has none (a "." in a folder name never counts). For every name with a
// "." this is BaseNameOf.
QString FileStemOf(const QString &input, QChar separator = FileSystem::NativeSeparator);
// The input's folder with its trailing separator; empty when the path has no separator.
QString FolderOf(const QString &input, QChar separator = FileSystem::NativeSeparator);

struct OutputPath
{
    QString withoutExtension; // the output directory (or the input's folder) and the input's file stem
    QString path;             // with ".wav" for an MP3 input, ".mp3" otherwise
};
// Only the file name's own extension is replaced: /m/my.music/song gives /m/my.music/song.mp3.
OutputPath OutputPathOf(const QString &input, const QString &outputDirectory,
                        QChar separator = FileSystem::NativeSeparator);

// "Keep sub-folders": the folders between root (the folder a search started from) and the input, with a
// trailing separator; empty when there is no root, the input lies directly in it or not below it, or the
// way holds a "." or ".." step that could lead out of the output directory.
QString KeptFolderOf(const QString &input, const QString &root, QChar separator = FileSystem::NativeSeparator);
// Creates the folders of subFolder that are missing below outputDirectory, never outputDirectory itself or
// anything above it: an output directory that has gone (deleted, a drive unmounted) is not made again
// somewhere else, and the encoder then fails with its own reason. Done when the folders are there
// afterwards or the output directory is gone, otherwise why not, naming the folder that could not be made.
Expected<> MakeFolders(const QString &outputDirectory, const QString &subFolder);

// The path as the file system resolves it, for telling whether two outputs are one file: made absolute,
// with the links of its longest existing part resolved; the part that does not exist yet stays as it is.
QString ComparablePathOf(const QString &path);

// The overall label for file i of 0..last: "00%" to "100%", at least two digits, halves away from zero;
// "100%" when last is 0 or less.
QString OverallPercentText(qint32 i, qint32 last);
// "Encoding <file stem> ...", the per-file caption and its tool tip; with others converting beside it,
// "Encoding <file stem> (+others more) ...".
QString EncodingCaption(const QString &input, int others = 0, QChar separator = FileSystem::NativeSeparator);
// The per-file caption when it names no file: "Encoding ...".
QString IdleCaption();
// Done-list entries.
QString SkipEntry(const QString &input);
QString ErrorEntry(const QString &input);

QString OverwriteQuestion(const QString &output);
// The "Exec Err:" text: the result, the switch text and the encoder program that could not be started.
QString LaunchFailureText(int result, const QString &switchText, const QString &program);
// The tool tip of a file that was not started because the encoder could not be.
QString NotStartedReason(int result, const QString &program);
// True when path is a regular file (links followed).
bool IsRegularFile(const QString &path);
// The tool tip of a file whose encoder reported success but left no output.
QString MissingOutputReason(const QString &output);

// A bar's full width from its tag, a progress value from its text: read as a number, rounded to a whole number.
qint32 WholeNumberOf(const QString &tag);

} // namespace Batch
