#pragma once

#include <QByteArray>
#include <QString>

// How a file of the run ended, with the words the window uses for it.
enum class FileOutcome {
    Converted,
    Failed,
    Skipped,
};

// One finished file, as corvalen-batch reports it.
struct FinishedFile
{
    FileOutcome outcome = FileOutcome::Failed;
    QByteArray input;   // as the system names it: it need not be UTF-8
    QByteArray output;  // the output written, or the one it would have been; empty when there is none
    QString reason;     // why it failed or was skipped; on a converted file an encoder's note, if any
    double seconds = 0; // from its launch to its end; 0 for a file never launched

    bool operator==(const FinishedFile &) const = default;
};

// The counts of a run.
struct Tally
{
    qint32 converted = 0;
    qint32 failed = 0;
    qint32 skipped = 0;

    void count(FileOutcome outcome);
    qint32 finished() const { return converted + failed + skipped; }

    bool operator==(const Tally &) const = default;
};

// "1,198 converted, 2 failed, 4 skipped": failed and skipped files only when there are some.
QString TallyText(const Tally &tally);
