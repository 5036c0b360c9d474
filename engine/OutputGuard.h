#pragma once

#include "OutputCheck.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class FileSystems;

// What a run knows of the files it reads and writes, so that it destroys none of them: no output may be
// another input of the run, and no output this run has written is replaced without a question.
class OutputGuard
{
public:
    // What this run has written at an output.
    enum class Written {
        Nothing,
        FromThisSource,    // the same source, listed again
        FromAnotherSource, // another source with the same output name
    };

    // The run reads count more inputs; their identities come one by one, as they are looked at.
    void addInputs(qsizetype count);
    // Input index is the file identity (nothing: it names no file).
    void noteInput(qsizetype index, const std::optional<OutputCheck::FileIdentity> &identity);
    bool allInputsKnown() const { return m_known == m_inputs.size(); }
    std::optional<OutputCheck::FileIdentity> inputIdentity(qsizetype index) const { return m_inputs.value(index); }
    // True when output is an input of the run other than input index.
    bool isAnotherInput(const OutputCheck::FileIdentity &output, qsizetype index) const;

    // This run has written output, converting the input index.
    void noteWritten(const OutputCheck::FileIdentity &output, qsizetype index);
    Written writtenAt(const OutputCheck::FileIdentity &output, qsizetype index) const;

private:
    QList<std::optional<OutputCheck::FileIdentity>> m_inputs;
    QList<bool> m_looked;
    qsizetype m_known = 0;
    QHash<OutputCheck::FileIdentity, QList<qsizetype>> m_byIdentity;
    QHash<OutputCheck::FileIdentity, std::optional<OutputCheck::FileIdentity>> m_written; // output: its source
};

namespace Batch {

// What becomes of a file whose output is at hand.
enum class OutputVerdict {
    Launch,
    Ask,       // the overwrite question
    Skip,      // converted already: as a "No" to the question, without asking
    IsAnInput, // the output is another input of the run: not converted, an "Error:" entry
};

struct OutputSituation
{
    bool exists = false;         // something is at the output path
    bool isAnotherInput = false; // it is another input of the run
    OutputGuard::Written written = OutputGuard::Written::Nothing;
    bool overwrite = false; // "Overwrite files." ticked
    bool upToDate = false;  // "Skip files already converted" ticked, and the output is a whole conversion of
                            // this source as it is now
};

// "Overwrite files." covers only files that were there before the run: an output this run has written is
// asked about whatever the box says, and never counts as converted for another source.
OutputVerdict DecideOutput(const OutputSituation &situation);

// What two outputs that are one file have in common, for the rule that two files of a run never write one
// output at once: the path as the file system resolves it (ComparablePathOf), and where the output's folder
// is on a file system that folds letter case (FAT, exFAT, NTFS), its names there case-folded, since "A.mp3"
// and "a.mp3" are one file on it. Names above that file system's top folder keep their case.
QString SameOutputKey(const QString &outputPath, const FileSystems &fileSystems);

// The tool tip of a file whose output is another input: "its output song.mp3 is another input of this run".
QString OutputIsAnInputReason(const QString &output);

} // namespace Batch
