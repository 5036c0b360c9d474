#pragma once

#include "BatchCommandLine.h"
#include "Dialogs.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;

// The session's questions where there is no window. The overwrite question is answered as --overwrite says;
// with "ask" on a terminal it is asked there (y, n, a for yes to all, N for no to all, q to start nothing
// more), one question at a time. A missing output directory is created. A folder the search cannot read is
// skipped, and every message is written to the error output, so that nothing is left out unseen.
class TerminalDialogs final : public QObject, public Platform::Dialogs
{
    Q_OBJECT

public:
    // overwrite: Ask only when inputFd is a terminal (EffectiveOverwrite).
    TerminalDialogs(Overwrite overwrite, int inputFd, int errorFd, QObject *parent = nullptr);
    ~TerminalDialogs() override;

    void ask(QWidget *parent, const QString &text, Platform::MessageStyle style, const QString &title,
             const QObject *context, Platform::AnswerHandler done) override;
    void chooseFiles(QWidget *parent, const QString &title, const QString &filter, const QObject *context,
                     Platform::FilesHandler done) override;
    void chooseFolder(QWidget *parent, const QString &title, const QObject *context,
                      Platform::FolderHandler done) override;

    // The answer a typed line gives the overwrite question; none for a line that answers nothing.
    static std::optional<Platform::Answer> AnswerOfLine(const QByteArray &line);

    // Told true before a question or message goes to the terminal and false once it is answered, so that a
    // progress line can make room and come back.
    std::function<void(bool asking)> asking;

private:
    struct Question
    {
        QString text;
        const QObject *context = nullptr; // answerLater tells whether it is still there
        Platform::AnswerHandler done;
    };
    void tell(const QString &title, const QString &text);
    void askNext();
    void readTerminal();

    Overwrite m_overwrite;
    int m_inputFd;
    int m_errorFd;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_typed;
    QList<std::shared_ptr<Question>> m_questions; // the first is on the terminal
};
