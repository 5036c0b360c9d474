/*
 * Shows the file-error box for a table number and maps the pressed button to a FileErrorCode.
 * RunFileStep builds on this: it tries a step once and, on failure, keeps asking and retrying
 * until the step succeeds, is skipped or is given up. The step, the asker and the final callback
 * are shared by every answer handler of one failure, so they stay alive across the asynchronous
 * answers.
 */
#include "FileErrors.h"

#include "Dialogs.h"

#include <QCoreApplication>
#include <QPointer>

#include <array>
#include <memory>

namespace {

struct Row
{
    int number;
    const char *text;
    bool retryCancel;
};

// Two rows offer Retry/Cancel and the rest Abort/Retry/Ignore. A number absent here gets no box,
// and ShowFileError answers Unknown for it.
constexpr std::array<Row, 12> Table{{
    {52, QT_TRANSLATE_NOOP("FileErrors", "Bad File Name"), false},
    {53, QT_TRANSLATE_NOOP("FileErrors", "File Not Found"), false},
    {54, QT_TRANSLATE_NOOP("FileErrors", "Bad File Mode"), false},
    {55, QT_TRANSLATE_NOOP("FileErrors", "File Already Open"), false},
    {57, QT_TRANSLATE_NOOP("FileErrors", "Device I/O Error"), false},
    {58, QT_TRANSLATE_NOOP("FileErrors", "File Already Exists"), false},
    {61, QT_TRANSLATE_NOOP("FileErrors", "Disk Full"), false},
    {62, QT_TRANSLATE_NOOP("FileErrors", "Input Past End Of File"), false},
    {64, QT_TRANSLATE_NOOP("FileErrors", "Bad File Name"), false},
    {68, QT_TRANSLATE_NOOP("FileErrors", "Device Unavailable"), true},
    {71, QT_TRANSLATE_NOOP("FileErrors", "Disk Not Ready"), true},
    {76, QT_TRANSLATE_NOOP("FileErrors", "Path Does Not Exist"), false},
}};

} // namespace

std::optional<FileErrorMessage> FileErrorMessageOf(int errorNumber)
{
    for (const Row &row : Table) {
        if (row.number == errorNumber) {
            // Every message carries the exclamation icon combined with one of the two button sets.
            const Platform::Buttons buttons =
                row.retryCancel ? Platform::Buttons::RetryCancel : Platform::Buttons::AbortRetryIgnore;
            return FileErrorMessage{QCoreApplication::translate("FileErrors", row.text),
                                    Platform::Icon::Exclamation | buttons};
        }
    }
    return std::nullopt;
}

FileErrorCode FileErrorCodeOf(Platform::Answer answer)
{
    switch (answer) {
    case Platform::Answer::Ok:
    // Ok, which neither button set shows, is treated like Retry.
    case Platform::Answer::Retry:
        return FileErrorCode::Repeat;
    case Platform::Answer::Cancel:
    case Platform::Answer::Abort:
        return FileErrorCode::GiveUp;
    case Platform::Answer::Ignore:
        return FileErrorCode::Skip;
    // Any other answer becomes Unknown, which RunFileStep treats as giving up.
    default:
        return FileErrorCode::Unknown;
    }
}

void ShowFileError(Platform::Dialogs &dialogs, QWidget *parent, int errorNumber, const QString &path,
                   const QObject *context, FileErrorHandler done)
{
    const std::optional<FileErrorMessage> message = FileErrorMessageOf(errorNumber);
    if (!message) {
        // No box to wait for; the answer still comes on a later turn, as every other answer does.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [alive = QPointer<const QObject>(context), hasContext = context != nullptr, done = std::move(done)] {
                // hasContext tells a null context, which always gets its answer, from one that has
                // since been destroyed, which gets none.
                if (done && (!hasContext || alive))
                    done(FileErrorCode::Unknown);
            },
            Qt::QueuedConnection);
        return;
    }
    // For example "Disk Not Ready" with path "D:\x" reads as two lines, the path on the second.
    const QString text = path.isEmpty() ? message->text : message->text + u'\n' + path;
    dialogs.ask(parent, text, message->style, QCoreApplication::translate("FileErrors", "File Error:"), context,
                [done = std::move(done)](Platform::Answer answer) {
                    if (done)
                        done(FileErrorCodeOf(answer));
                });
}

namespace {

// Held through a shared_ptr that each answer handler copies, so it lives until the last pending
// answer is handled.
struct FailedStep
{
    std::function<int()> step;
    FileErrorAsker ask;
    std::function<void(FileStepOutcome)> done;
};

void askAndGoOn(const std::shared_ptr<FailedStep> &failed, int errorNumber)
{
    // Repeat runs the step again: zero ends as Done, and a new error number asks again with that
    // number.
    failed->ask(errorNumber, [failed](FileErrorCode code) {
        switch (code) {
        case FileErrorCode::Repeat:
            if (const int again = failed->step()) {
                askAndGoOn(failed, again);
                return;
            }
            failed->done(FileStepOutcome::Done);
            return;
        case FileErrorCode::Skip:
            failed->done(FileStepOutcome::Skipped);
            return;
        // GiveUp and Unknown both end the step as GaveUp.
        default:
            failed->done(FileStepOutcome::GaveUp);
            return;
        }
    });
}

} // namespace

std::optional<FileStepOutcome> RunFileStep(std::function<int()> step, FileErrorAsker askFileError,
                                           std::function<void(FileStepOutcome)> done)
{
    // A first success returns at once, with no box and no call to done.
    const int error = step();
    if (error == 0)
        return FileStepOutcome::Done;
    askAndGoOn(std::make_shared<FailedStep>(FailedStep{std::move(step), std::move(askFileError), std::move(done)}),
               error);
    return std::nullopt;
}
