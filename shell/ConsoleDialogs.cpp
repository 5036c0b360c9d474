/*
 * Answers dialogs without a window: ask prints its text to standard error and answers OK, and both
 * choosers answer with an empty choice. Each answer goes through answerLater with the caller's
 * context instead of calling the handler directly.
 */
#include "ConsoleDialogs.h"

#include <cstdio>

void ConsoleDialogs::ask(QWidget *, const QString &text, Platform::MessageStyle, const QString &title,
                         const QObject *context, Platform::AnswerHandler done)
{
    // An empty title falls back to the program's title, and each "\r\n" becomes a space so that
    // the message prints on one line.
    QString line = (title.isEmpty() ? Platform::ApplicationTitle : title) + u' ' + text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "corvalen: %s\n", line.toLocal8Bit().constData());
    // Without a handler nothing is answered; the message is still printed.
    if (done)
        answerLater(context, [done = std::move(done)] { done(Platform::Answer::Ok); });
}

void ConsoleDialogs::chooseFiles(QWidget *, const QString &, const QString &, const QObject *context,
                                 Platform::FilesHandler done)
{
    if (done)
        answerLater(context, [done = std::move(done)] { done({}); });
}

void ConsoleDialogs::chooseFolder(QWidget *, const QString &, const QObject *context, Platform::FolderHandler done)
{
    if (done)
        answerLater(context, [done = std::move(done)] { done({}); });
}
