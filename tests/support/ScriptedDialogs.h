#pragma once

#include "Dialogs.h"

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <utility>

// Dialogs for tests: answers are queued beforehand and every call is recorded. Each answer reaches the asker
// on the next turn of the event loop, as a person's would; with holdAnswers set, answers wait until the test
// calls releaseAnswers(). A message box with no queued answer is a test fault; it answers Cancel and is
// recorded like the others.
class ScriptedDialogs final : public Platform::Dialogs
{
public:
    struct Message
    {
        QString text;
        Platform::MessageStyle style;
        QString title;
    };

    QQueue<Platform::Answer> answers; // for ask
    QQueue<QStringList> fileLists;    // for chooseFiles; empty queue = cancelled
    QQueue<QString> folders;          // for chooseFolder; empty queue = cancelled
    QList<Message> messages;          // every message box shown
    QStringList fileDialogTitles;     // titles of the file and folder choosers, in order
    QStringList fileDialogFilters;
    int unansweredMessages = 0;
    bool holdAnswers = false;

    void ask(QWidget *, const QString &text, Platform::MessageStyle style, const QString &title, const QObject *context,
             Platform::AnswerHandler done) override
    {
        messages.append({text, style, title});
        Platform::Answer answer = Platform::Answer::Cancel;
        if (answers.isEmpty())
            ++unansweredMessages;
        else
            answer = answers.dequeue();
        if (done)
            deliver(context, [done = std::move(done), answer] { done(answer); });
    }

    void chooseFiles(QWidget *, const QString &title, const QString &filter, const QObject *context,
                     Platform::FilesHandler done) override
    {
        fileDialogTitles.append(title);
        fileDialogFilters.append(filter);
        const QStringList files = fileLists.isEmpty() ? QStringList() : fileLists.dequeue();
        if (done)
            deliver(context, [done = std::move(done), files] { done(files); });
    }

    void chooseFolder(QWidget *, const QString &title, const QObject *context, Platform::FolderHandler done) override
    {
        fileDialogTitles.append(title);
        const QString folder = folders.isEmpty() ? QString() : folders.dequeue();
        if (done)
            deliver(context, [done = std::move(done), folder] { done(folder); });
    }

    // Dialogs asked while answers were held and not answered yet.
    int heldAnswers() const { return int(m_held.size()); }
    // Answers every held dialog, oldest first, on the next turn of the event loop.
    void releaseAnswers()
    {
        const auto held = std::exchange(m_held, {});
        for (const Held &h : held) {
            if (!h.hasContext || h.context)
                answerLater(h.context, h.deliverAnswer);
        }
    }

private:
    void deliver(const QObject *context, std::function<void()> deliverAnswer)
    {
        if (holdAnswers)
            m_held.append({QPointer<const QObject>(context), context != nullptr, std::move(deliverAnswer)});
        else
            answerLater(context, std::move(deliverAnswer));
    }

    struct Held
    {
        QPointer<const QObject> context;
        bool hasContext = false;
        std::function<void()> deliverAnswer;
    };
    QList<Held> m_held;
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
