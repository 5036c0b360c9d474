#pragma once

#include "Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// How the file-list code goes on after a file error, as ShowFileError answers.
enum FileErrorCode : int {
    FileErrorRepeat = 0, // do the failing step again
    FileErrorSkip = 1,   // go on with the step after it
    FileErrorGiveUp = 2, // Abort or Cancel
    FileErrorUnknown = 3 // no message for this number, or an answer the box cannot give
};

struct FileErrorMessage
{
    QString text;
    Platform::MessageStyle style; // exclamation with Abort/Retry/Ignore, or with Retry/Cancel
};

// The message for a file-error number; none for a number outside the table.
std::optional<FileErrorMessage> FileErrorMessageOf(int errorNumber);
// The code of the button pressed in the file-error box.
int FileErrorCodeOf(Platform::Answer answer);
// Shows the file-error box (title "File Error:") for a number of the table and returns the code of the
// button pressed; returns FileErrorUnknown at once for any other number. A path, when given, is named on a
// line of its own under the text, so that the person knows which folder or file the answer is about.
int ShowFileError(Platform::Dialogs &dialogs, QWidget *parent, int errorNumber, const QString &path = {});

// How a step that can fail with a file error ended.
enum class FileStepOutcome {
    Done,    // it succeeded, perhaps after Retry
    Skipped, // Ignore: go on with the step after it
    GaveUp   // Abort, Cancel, or an error the box has no message for
};

// The one way the file-list code goes on after a file error. step returns 0 or a file-error number; after
// each failure askFileError (ShowFileError) decides: Retry runs the step again, Ignore skips it, anything
// else gives up.
FileStepOutcome RunFileStep(const std::function<int()> &step, const std::function<int(int)> &askFileError);
