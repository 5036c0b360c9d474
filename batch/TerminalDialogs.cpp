/*
 * Answers the session's dialog requests with no window. An overwrite question is answered from the
 * overwrite choice, or, when that is Ask, queued and put to the terminal one at a time. Any other
 * request is written as one line to the error descriptor and given a fixed answer. Every answer
 * reaches its handler through answerLater with the caller's context. The head of m_questions is
 * the prompt on screen. A socket notifier, made with the first question, drives readTerminal,
 * which turns each complete typed line into an answer and moves to the next question. The asking
 * callback brackets everything written to the terminal.
 */
#include "TerminalDialogs.h"

#include "BatchReport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <unistd.h>

using namespace Platform;

namespace {

// Keeps a message or prompt on one terminal line. "\r\n" is replaced before '\n'; in the other
// order "a\r\nb" would keep its carriage return as "a\r b". A lone '\r' stays.
QString OneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

TerminalDialogs::TerminalDialogs(Overwrite overwrite, int inputFd, int errorFd, QObject *parent)
    : QObject(parent), m_overwrite(overwrite), m_inputFd(inputFd), m_errorFd(errorFd)
{}

TerminalDialogs::~TerminalDialogs() = default;

// Case matters here: "n" is No but "N" is NoToAll, and "YES" answers nothing. A line that trims to
// empty gives none.
std::optional<Answer> TerminalDialogs::AnswerOfLine(const QByteArray &line)
{
    const QByteArray word = line.trimmed();
    if (word == "y" || word == "Y" || word == "yes")
        return Answer::Yes;
    if (word == "n" || word == "no")
        return Answer::No;
    if (word == "a" || word == "A" || word == "all")
        return Answer::YesToAll;
    if (word == "N" || word == "none")
        return Answer::NoToAll;
    if (word == "q" || word == "Q" || word == "quit")
        return Answer::Cancel;
    return std::nullopt;
}

void TerminalDialogs::tell(const QString &title, const QString &text)
{
    if (asking)
        asking(true);
    const QString line =
        QStringLiteral("corvalen-batch: %1%2\n")
            .arg(title.isEmpty() || title == ApplicationTitle ? QString() : title + u' ', OneLine(text));
    WriteAll(m_errorFd, line.toUtf8());
    // The report is told false only when no question is waiting, so a message printed between
    // prompts does not end one.
    if (asking && m_questions.isEmpty())
        asking(false);
}

void TerminalDialogs::ask(QWidget *, const QString &text, MessageStyle style, const QString &title,
                          const QObject *context, AnswerHandler done)
{
    Answer answer = Answer::Ok;
    switch (style.buttons) {
    // Ask queues the question, and a prompt is printed only when the queue was empty. Otherwise it
    // waits for the earlier answers. The handler is called later, from readTerminal.
    case Buttons::YesAllNoAllCancel: // the overwrite question
        if (m_overwrite == Overwrite::Ask) {
            auto question = std::make_shared<Question>(Question{OneLine(text), context, std::move(done)});
            m_questions.append(question);
            if (m_questions.size() == 1)
                askNext();
            return;
        }
        // With --overwrite yes the run asks only about an output it wrote itself (two inputs, one output): that
        // one is kept. With no, every existing output is kept, as a person's "No to All" would keep it.
        answer = m_overwrite == Overwrite::Yes ? Answer::No : Answer::NoToAll;
        break;
    case Buttons::YesNoCancel: // create the output directory that is not there
        tell(title, text + QCoreApplication::translate("TerminalDialogs", " Yes: it is created."));
        answer = Answer::Yes;
        break;
    case Buttons::AbortRetryIgnore: // a folder or file the search cannot read
        tell(title, text + QCoreApplication::translate("TerminalDialogs", " It is skipped."));
        answer = Answer::Ignore;
        break;
    case Buttons::YesNo:
    case Buttons::RetryCancel:
        tell(title, text);
        answer = Answer::No;
        break;
    case Buttons::Ok:
    case Buttons::OkCancel:
        tell(title, text);
        answer = Answer::Ok;
        break;
    }
    // Even the fixed answers arrive through answerLater, never before ask returns.
    if (done)
        answerLater(context, [done = std::move(done), answer] { done(answer); });
}

void TerminalDialogs::askNext()
{
    if (m_questions.isEmpty()) {
        if (asking)
            asking(false);
        return;
    }
    if (asking)
        asking(true);
    const QString prompt =
        m_questions.first()->text +
        QCoreApplication::translate("TerminalDialogs",
                                    " [y]es, [n]o, [a]ll: yes to all, [N]one: no to all, [q]uit: start nothing more? ");
    WriteAll(m_errorFd, prompt.toUtf8());
    // The notifier is made and connected once. Each new question enables it again, because
    // readTerminal disables it when the queue empties or input ends.
    if (!m_notifier) {
        m_notifier = std::make_unique<QSocketNotifier>(m_inputFd, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminalDialogs::readTerminal);
    }
    m_notifier->setEnabled(true);
}

void TerminalDialogs::readTerminal()
{
    char buffer[256];
    const ssize_t got = ::read(m_inputFd, buffer, sizeof buffer);
    if (got < 0)
        return; // interrupted, or nothing after all: the notifier says when there is
    if (got == 0) {
        // The terminal is gone: no one will answer, and an existing output is kept.
        m_notifier->setEnabled(false);
        // Taking the queue out first leaves m_questions empty before any handler runs.
        const auto questions = std::exchange(m_questions, {});
        if (asking)
            asking(false);
        for (const std::shared_ptr<Question> &question : questions) {
            if (question->done)
                answerLater(question->context, [done = question->done] { done(Answer::No); });
        }
        return;
    }
    // m_typed keeps a partial line until its newline arrives. The loop stops when no question is
    // left, so lines typed ahead wait in m_typed. Example: "x\ny\n" with one question: "x" prints
    // the prompt again, and "y" answers Yes and removes the question. "y\r" also counts as "y",
    // since the line is trimmed.
    m_typed.append(buffer, got);
    qsizetype end;
    while (!m_questions.isEmpty() && (end = m_typed.indexOf('\n')) >= 0) {
        const QByteArray line = m_typed.left(end);
        m_typed.remove(0, end + 1);
        const std::optional<Answer> answer = AnswerOfLine(line);
        if (!answer) {
            askNext(); // the question again
            continue;
        }
        const std::shared_ptr<Question> question = m_questions.takeFirst();
        if (question->done)
            answerLater(question->context, [done = question->done, a = *answer] { done(a); });
        askNext();
    }
    // With no question pending the notifier is off, so later input stays unread until the next
    // question.
    if (m_questions.isEmpty())
        m_notifier->setEnabled(false);
}

// No file can be picked here: the handler always gets an empty list, later.
void TerminalDialogs::chooseFiles(QWidget *, const QString &, const QString &, const QObject *context,
                                  FilesHandler done)
{
    if (done)
        answerLater(context, [done = std::move(done)] { done({}); });
}

// Likewise an empty folder, so any folder choice ends with nothing chosen.
void TerminalDialogs::chooseFolder(QWidget *, const QString &, const QObject *context, FolderHandler done)
{
    if (done)
        answerLater(context, [done = std::move(done)] { done({}); });
}
