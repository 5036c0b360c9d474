#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace Platform {

// The button a message box was answered with. The numbers are the ones the program has always used
// (the trace records Yes as 6); Yes to All and No to All come after them.
enum class Answer : int {
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    YesToAll = 8,
    NoToAll = 9,
};

// The button set of a message box.
enum class Buttons : int {
    Ok = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    YesAllNoAllCancel = 6, // Yes, Yes to All, No, No to All, Cancel
};

enum class Icon : int {
    None = 0,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
};

// One icon and one button set. code() is the number the two add up to (Exclamation + AbortRetryIgnore = 50).
struct MessageStyle
{
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;

    constexpr int code() const { return int(buttons) + int(icon); }
    bool operator==(const MessageStyle &) const = default;
};

constexpr MessageStyle operator|(Icon icon, Buttons buttons)
{
    return {buttons, icon};
}
constexpr MessageStyle operator|(Buttons buttons, Icon icon)
{
    return {buttons, icon};
}

inline const QString ApplicationTitle = QStringLiteral("Corvalen");

// The modal dialogs of the program. Tests replace them with scripted answers.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // Shows a modal message box and returns the button pressed. An empty title shows the application's title.
    virtual Answer messageBox(QWidget *parent, const QString &text, MessageStyle style, const QString &title) = 0;
    // Several files of one folder; full paths, empty when cancelled.
    virtual QStringList openFileNames(QWidget *parent, const QString &title, const QString &filter) = 0;
    // One folder; its path, empty when cancelled.
    virtual QString existingDirectory(QWidget *parent, const QString &title) = 0;
};

// Dialogs of the running program: QMessageBox and QFileDialog.
class WidgetDialogs final : public Dialogs
{
public:
    Answer messageBox(QWidget *parent, const QString &text, MessageStyle style, const QString &title) override;
    QStringList openFileNames(QWidget *parent, const QString &title, const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &title) override;
};

} // namespace Platform
