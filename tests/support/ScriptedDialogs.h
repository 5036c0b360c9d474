#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTest>

// Dialogs for tests: answers are queued beforehand and every call is recorded. A message box with no
// queued answer is a test fault; it answers Cancel and is recorded like the others.
class ScriptedDialogs final : public Platform::Dialogs
{
public:
    struct Message
    {
        QString text;
        Platform::MessageStyle style;
        QString title;
    };

    QQueue<Platform::Answer> answers; // for messageBox
    QQueue<QStringList> fileLists;    // for openFileNames; empty queue = cancelled
    QQueue<QString> folders;          // for existingDirectory; empty queue = cancelled
    QList<Message> messages;          // every message box shown
    QStringList fileDialogTitles;     // titles of the file and folder choosers, in order
    QStringList fileDialogFilters;
    int unansweredMessages = 0;

    Platform::Answer messageBox(QWidget *, const QString &text, Platform::MessageStyle style,
                                const QString &title) override
    {
        messages.append({text, style, title});
        if (answers.isEmpty()) {
            ++unansweredMessages;
            return Platform::Answer::Cancel;
        }
        return answers.dequeue();
    }

    QStringList openFileNames(QWidget *, const QString &title, const QString &filter) override
    {
        fileDialogTitles.append(title);
        fileDialogFilters.append(filter);
        return fileLists.isEmpty() ? QStringList() : fileLists.dequeue();
    }

    QString existingDirectory(QWidget *, const QString &title) override
    {
        fileDialogTitles.append(title);
        return folders.isEmpty() ? QString() : folders.dequeue();
    }
};

namespace Platform {
// What QCOMPARE prints for a style: its number, as the program has always written it.
inline char *toString(const MessageStyle &style)
{
    return QTest::toString(style.code());
}
inline char *toString(Answer answer)
{
    return QTest::toString(int(answer));
}
} // namespace Platform
