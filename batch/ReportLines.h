#pragma once

#include "FinishedFile.h"

#include <QByteArray>
#include <QString>

// The lines corvalen-batch writes for finished files and at the end of a run.
namespace ReportLines {

// One line, ended, for each finished file where no terminal shows the progress: "converted  IN -> OUT",
// "failed  IN: REASON", "skipped  IN: REASON". Names as ReadableName gives them, so each file is one line.
QByteArray PlainLine(const FinishedFile &file);

// A dry run's line for a file: "would convert  IN -> OUT", "would refuse  IN: REASON",
// "would skip  IN: REASON".
QByteArray PlannedLine(const FinishedFile &file);

// One JSON object on one line, ended: {"input":…,"output":…,"outcome":"converted"|"failed"|"skipped",
// "reason":…,"seconds":…}, with "dry_run":true in a dry run. Strings are valid UTF-8 and every control
// character is escaped. A path that is no UTF-8 cannot be a JSON string as it is: then "input" (or "output")
// holds it with each such byte as U+FFFD, for reading, and "input_bytes" (or "output_bytes") its exact bytes
// in base64, for a script that must open the file.
QByteArray JsonLine(const FinishedFile &file, bool dryRun = false);

// The summary at the end: "1,198 converted, 2 failed, 4 skipped in 12:31".
QString SummaryLine(const Tally &tally, double seconds);
// After Ctrl+C, when not every file was finished: "Cancelled after 120 of 500: 118 converted, 2 failed in
// 1:02".
QString CancelledLine(const Tally &tally, qint32 files, double seconds);
// After a dry run: "Dry run: 12 to convert, 2 refused, 4 to skip".
QString DryRunLine(const Tally &tally);

// Escapes text as the inside of a JSON string, as UTF-8 (a lone surrogate as U+FFFD).
QByteArray JsonEscaped(const QString &text);

} // namespace ReportLines
