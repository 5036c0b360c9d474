#include "FileErrors.h"

#include "Dialogs.h"

#include <array>

namespace {

struct Row
{
    int number;
    const char *text;
    bool retryCancel;
};

constexpr std::array<Row, 12> Table{{
    {52, "Bad File Name", false},
    {53, "File Not Found", false},
    {54, "Bad File Mode", false},
    {55, "File Already Open", false},
    {57, "Device I/O Error", false},
    {58, "File Already Exists", false},
    {61, "Disk Full", false},
    {62, "Input Past End Of File", false},
    {64, "Bad File Name", false},
    {68, "Device Unavailable", true},
    {71, "Disk Not Ready", true},
    {76, "Path Does Not Exist", false},
}};

} // namespace

std::optional<FileErrorMessage> FileErrorMessageOf(int errorNumber)
{
    for (const Row &row : Table) {
        if (row.number == errorNumber) {
            const Platform::Buttons buttons =
                row.retryCancel ? Platform::Buttons::RetryCancel : Platform::Buttons::AbortRetryIgnore;
            return FileErrorMessage{QString::fromLatin1(row.text), Platform::Icon::Exclamation | buttons};
        }
    }
    return std::nullopt;
}

int FileErrorCodeOf(Platform::Answer answer)
{
    switch (answer) {
    case Platform::Answer::Ok:
    case Platform::Answer::Retry:
        return FileErrorRepeat;
    case Platform::Answer::Cancel:
    case Platform::Answer::Abort:
        return FileErrorGiveUp;
    case Platform::Answer::Ignore:
        return FileErrorSkip;
    default:
        return FileErrorUnknown;
    }
}

int ShowFileError(Platform::Dialogs &dialogs, QWidget *parent, int errorNumber, const QString &path)
{
    const std::optional<FileErrorMessage> message = FileErrorMessageOf(errorNumber);
    if (!message)
        return FileErrorUnknown;
    const QString text = path.isEmpty() ? message->text : message->text + u'\n' + path;
    return FileErrorCodeOf(dialogs.messageBox(parent, text, message->style, QStringLiteral("File Error:")));
}

FileStepOutcome RunFileStep(const std::function<int()> &step, const std::function<int(int)> &askFileError)
{
    for (;;) {
        const int error = step();
        if (error == 0)
            return FileStepOutcome::Done;
        switch (askFileError(error)) {
        case FileErrorRepeat:
            continue;
        case FileErrorSkip:
            return FileStepOutcome::Skipped;
        default:
            return FileStepOutcome::GaveUp;
        }
    }
}
