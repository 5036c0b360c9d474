#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;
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

// What a question's asker does with the answer. Handlers run on a later turn of the event loop, never
// inside the call that asked, and never once the context object given with them is gone.
using AnswerHandler = std::function<void(Answer)>;
using FilesHandler = std::function<void(const QStringList &files)>;
using FolderHandler = std::function<void(const QString &folder)>;

// The dialogs of the program. None of them waits: each opens, returns at once, and hands its result to the
// handler when the person has answered. Tests replace them with scripted answers.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // A window-modal message box; done gets the button pressed (an empty handler ignores it). An empty
    // title shows the application's title.
    virtual void ask(QWidget *parent, const QString &text, MessageStyle style, const QString &title,
                     const QObject *context, AnswerHandler done) = 0;
    // A message box whose answer nobody waits for.
    void tell(QWidget *parent, const QString &text, MessageStyle style, const QString &title)
    {
        ask(parent, text, style, title, nullptr, {});
    }
    // Several files of one folder; full paths, empty when cancelled.
    virtual void chooseFiles(QWidget *parent, const QString &title, const QString &filter, const QObject *context,
                             FilesHandler done) = 0;
    // One folder; its path, empty when cancelled.
    virtual void chooseFolder(QWidget *parent, const QString &title, const QObject *context, FolderHandler done) = 0;

protected:
    // For dialogs that know their answer at once: it still reaches the asker on the next turn of the event
    // loop, as a person's would, and not at all once context is gone.
    static void answerLater(const QObject *context, std::function<void()> deliver);
};

} // namespace Platform
