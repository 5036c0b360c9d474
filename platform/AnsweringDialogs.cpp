#include "AnsweringDialogs.h"

namespace Platform {

void AnsweringDialogs::ask(QWidget *, const QString &text, MessageStyle, const QString &title, const QObject *context,
                           AnswerHandler done)
{
    messages.append(text);
    // onMessage sees the title the box would show, ApplicationTitle when none is given.
    if (onMessage)
        onMessage(title.isEmpty() ? ApplicationTitle : title, text);
    if (done)
        answerLater(context, [done = std::move(done)] { done(Answer::Ok); });
}

void AnsweringDialogs::chooseFiles(QWidget *, const QString &, const QString &, const QObject *context,
                                   FilesHandler done)
{
    if (done)
        answerLater(context, [done = std::move(done), chosen = files] { done(chosen); });
}

void AnsweringDialogs::chooseFolder(QWidget *, const QString &, const QObject *context, FolderHandler done)
{
    if (done)
        answerLater(context, [done = std::move(done), chosen = folder] { done(chosen); });
}

} // namespace Platform
