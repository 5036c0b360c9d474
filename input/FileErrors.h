#pragma once

#include "Dialogs.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

// How the file-list code goes on after a file error, as ShowFileError answers.
// The numbers are the ones the program has always used.
enum class FileErrorCode : int {
    Repeat = 0, // do the failing step again
    Skip = 1,   // go on with the step after it
    GiveUp = 2, // Abort or Cancel
    Unknown = 3 // no message for this number, or an answer the box cannot give
};

struct FileErrorMessage
{
    QString text;
    Platform::MessageStyle style; // exclamation with Abort/Retry/Ignore, or with Retry/Cancel
};

// The message for a file-error number; none for a number outside the table.
std::optional<FileErrorMessage> FileErrorMessageOf(int errorNumber);
// The code of the button pressed in the file-error box.
FileErrorCode FileErrorCodeOf(Platform::Answer answer);

// Receives the code of the answer to a file error.
using FileErrorHandler = std::function<void(FileErrorCode code)>;

// Shows the file-error box (title "File Error:") for a number of the table and hands done the code of the
// button pressed; for any other number done gets FileErrorCode::Unknown without a box. Either way that is on a
// later turn of the event loop, and not at all once context is gone. A path, when given, is named on a
// line of its own under the text, so that the person knows which folder or file the answer is about.
void ShowFileError(Platform::Dialogs &dialogs, QWidget *parent, int errorNumber, const QString &path,
                   const QObject *context, FileErrorHandler done);

// How a step that can fail with a file error ended.
enum class FileStepOutcome {
    Done,    // it succeeded, perhaps after Retry
    Skipped, // Ignore: go on with the step after it
    GaveUp   // Abort, Cancel, or an error the box has no message for
};

// Asks about a file-error number (ShowFileError) and hands the code of the answer on.
using FileErrorAsker = std::function<void(int errorNumber, FileErrorHandler answered)>;

// The one way the file-list code goes on after a file error. step returns 0 or a file-error number. When it
// succeeds at once, RunFileStep returns Done and done is never called. Otherwise askFileError asks and the
// step goes on as the answer says: Retry runs it again (and asks again while it fails), Ignore skips it,
// anything else gives up; RunFileStep returns nothing, and done gets the outcome once it is known.
std::optional<FileStepOutcome> RunFileStep(std::function<int()> step, FileErrorAsker askFileError,
                                           std::function<void(FileStepOutcome)> done);
