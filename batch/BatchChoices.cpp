/*
 * Builds the choices a batch run goes by and checks them before any file is touched. MergeChoices
 * takes each option from the command line, else from the window's saved settings, else from a
 * default-built BatchChoices. RefusedChoice then vets the merged name pattern, and
 * EffectiveOverwrite turns Ask into No where nobody can answer.
 */
#include "BatchChoices.h"

#include "NamePattern.h"
#include "TerminalText.h"

#include <QFile>

namespace {

// Returns the first of given and saved that holds a value, else fallback; a present value wins
// even when it is false, e.g. given=false with saved=true gives false.
template<typename T> T pick(const std::optional<T> &given, const std::optional<T> &saved, const T &fallback)
{
    if (given)
        return *given;
    if (saved)
        return *saved;
    return fallback;
}

} // namespace

BatchChoices MergeChoices(const BatchCommandLine &given, const SavedSettings &saved)
{
    // A default-built BatchChoices supplies each fallback, so the defaults live only in the
    // struct's member initialisers.
    const BatchChoices defaults;
    BatchChoices choices;
    choices.sources = given.sources;
    // A command-line folder is already bytes; a saved one is text and is encoded into local 8-bit
    // bytes. With neither, the member stays empty: each result beside its input.
    if (given.outputDirectory)
        choices.outputDirectory = *given.outputDirectory;
    else if (saved.outputDirectory)
        choices.outputDirectory = QFile::encodeName(*saved.outputDirectory);
    choices.recursive = pick(given.recursive, saved.recursive, defaults.recursive);
    choices.keepFolders = pick(given.keepFolders, saved.keepFolders, defaults.keepFolders);
    choices.allFormats = pick(given.allFormats, saved.allFormats, defaults.allFormats);
    choices.skipDone = pick(given.skipDone, saved.skipDone, defaults.skipDone);
    choices.folderCover = pick(given.folderCover, saved.folderCover, defaults.folderCover);
    choices.jobs = pick(given.jobs, saved.jobs, defaults.jobs);
    // A saved box is only ticked or clear, and clear maps to Ask, never to No; only the command
    // line can give No.
    if (given.overwrite)
        choices.overwrite = *given.overwrite;
    else if (saved.overwrite)
        choices.overwrite = *saved.overwrite ? Overwrite::Yes : Overwrite::Ask;
    choices.optionString = pick(given.optionString, saved.optionString, defaults.optionString);
    choices.namePattern = pick(given.namePattern, saved.namePattern, defaults.namePattern);
    choices.portableNames = pick(given.portableNames, saved.portableNames, defaults.portableNames);
    // Shard, dry run and JSON have no saved setting and come from the command line alone.
    choices.shard = given.shard;
    choices.dryRun = given.dryRun;
    choices.json = given.json;
    return choices;
}

QString RefusedChoice(const BatchChoices &choices)
{
    // A pattern given with --name-pattern was already parsed while reading, so a refusal here
    // comes from a saved one, which is what the message says.
    const NamePattern pattern = NamePattern::parse(choices.namePattern);
    if (!pattern.isValid())
        return QStringLiteral("the saved output names pattern is refused: ") +
               TerminalText::ReadableName(pattern.error().reason.toUtf8()) +
               QStringLiteral(" Give another with --name-pattern");
    return {};
}

// For example, Ask with canAsk false gives No; Yes and No pass through unchanged whatever canAsk
// is.
Overwrite EffectiveOverwrite(Overwrite chosen, bool canAsk)
{
    if (chosen == Overwrite::Ask && !canAsk)
        return Overwrite::No;
    return chosen;
}
