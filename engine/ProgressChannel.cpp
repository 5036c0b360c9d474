/*
 * Settles one encoder's outcome from three event sources: the report pipe, the standard-error pipe
 * and the exit watch (a process descriptor, or a 10 ms poll). readReports() turns report lines
 * into reported() signals and sets m_endReport, and tryReap() records the exit. Both end in
 * decideIfKnown(), which calls decide() once a failure is known, or once an end report and the
 * exit are both in. decide() drains the error tail, fixes converted, reason and note, closes both
 * pipes and emits ended(). released() follows when the process is also reaped, from decide() or
 * from a later tryReap().
 */
#include "ProgressChannel.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Data: count bytes were read. Drained: the non-blocking descriptor has nothing now. Closed: end
// of file or a read error.
enum class ReadState { Data, Drained, Closed };

ReadState readSome(const UniqueFd &fd, char *buffer, size_t size, ssize_t &count)
{
    for (;;) {
        count = ::read(fd.get(), buffer, size);
        if (count > 0)
            return ReadState::Data;
        if (count == 0)
            return ReadState::Closed;
        // An interrupted read is retried. Any error other than EAGAIN or EWOULDBLOCK ends the
        // pipe, as end of file does.
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? ReadState::Drained : ReadState::Closed;
    }
}

} // namespace

ProgressChannel::ProgressChannel(EncoderProcess process, QObject *parent)
    : QObject(parent), m_pid(process.pid), m_reports(std::move(process.reports)), m_errors(std::move(process.errors)),
      m_exitWatch(std::move(process.exitWatch))
{
    m_reportNotifier = std::make_unique<QSocketNotifier>(m_reports.get(), QSocketNotifier::Read);
    connect(m_reportNotifier.get(), &QSocketNotifier::activated, this, &ProgressChannel::readReports);
    m_errorNotifier = std::make_unique<QSocketNotifier>(m_errors.get(), QSocketNotifier::Read);
    // Standard error is read one slice per activation, so a flood there yields to the event loop
    // just as the reports do.
    connect(m_errorNotifier.get(), &QSocketNotifier::activated, this, [this] { readErrors(SliceBytes); });
    watchExit();

    m_grace.setSingleShot(true);
    m_grace.setInterval(ExitGraceMs);
    // When the grace runs out the pipe is read once more. If there is still no end report, the
    // encoder has failed, even while a child of it keeps the pipe open.
    connect(&m_grace, &QTimer::timeout, this, [this] {
        readReports();
        if (m_endReport == EndReport::None)
            standIn();
        decideIfKnown();
    });
}

ProgressChannel::~ProgressChannel() = default;

void ProgressChannel::watchExit()
{
    // The process descriptor becomes readable when the process exits.
    if (m_exitWatch) {
        m_exitNotifier = std::make_unique<QSocketNotifier>(m_exitWatch.get(), QSocketNotifier::Read);
        connect(m_exitNotifier.get(), &QSocketNotifier::activated, this, &ProgressChannel::tryReap);
        return;
    }
    // Without a process descriptor the exit is looked for on a timer; never by waitpid(-1) or SIGCHLD,
    // which would take the children of others.
    m_reapPoll.setInterval(10);
    connect(&m_reapPoll, &QTimer::timeout, this, &ProgressChannel::tryReap);
    m_reapPoll.start();
}

void ProgressChannel::readReports()
{
    if (!m_reports)
        return;
    char buffer[4096];
    // Each call reads about SliceBytes; the last read can overshoot by up to one 4096-byte buffer.
    // What stays in the pipe waits for the notifier's next activation.
    qsizetype budget = SliceBytes;
    while (budget > 0 && m_reports) {
        ssize_t count = 0;
        const ReadState state = readSome(m_reports, buffer, sizeof buffer, count);
        if (state == ReadState::Drained)
            break;
        if (state == ReadState::Data) {
            budget -= count;
            m_reportBytes += count;
            for (const LineBuffer::Line &line : m_reportLines.feed(QByteArrayView(buffer, count)))
                handleLine(line);
            continue;
        }
        // On close, an unfinished last line is still handled. After that, a channel closed without
        // an end report fails the file.
        if (m_reportLines.hasRest())
            handleLine({m_reportLines.takeRest(), false});
        closeReports();
        if (m_endReport == EndReport::None)
            standIn();
    }
    // Progress reports of one slice show as the last of them: the bar could show no other.
    if (m_pendingProgress && m_endReport == EndReport::None)
        emit reported(*m_pendingProgress, 0);
    m_pendingProgress.reset();
    decideIfKnown();
}

void ProgressChannel::handleLine(const LineBuffer::Line &line)
{
    if (m_endReport != EndReport::None)
        return; // the file is over: later lines are read and dropped
    // An overlong line is never parsed, so it fails the file like any line that is no report.
    const std::optional<EncoderReport> report = line.overlong ? std::nullopt : ParseReportLine(line.text);
    if (!report) {
        standIn();
        return;
    }
    if (!report->endsFile()) {
        m_lastProgress = report->progress;
        m_pendingProgress = report->progress;
        return;
    }
    m_pendingProgress.reset();
    // An end report with progress -1 keeps the last progress seen.
    if (report->progress != -1)
        m_lastProgress = report->progress;
    if (report->status != 0) {
        m_endReport = EndReport::Failure;
        m_failureStatus = report->status;
    } else {
        m_endReport = EndReport::End;
    }
    emit reported(report->progress, report->status);
}

void ProgressChannel::standIn()
{
    m_pendingProgress.reset();
    m_endReport = EndReport::Failure;
    m_failureStatus = 1;
    emit reported(m_lastProgress, 1);
}

void ProgressChannel::readErrors(qsizetype budget)
{
    char buffer[4096];
    while (budget > 0 && m_errors) {
        ssize_t count = 0;
        const ReadState state = readSome(m_errors, buffer, sizeof buffer, count);
        if (state == ReadState::Drained)
            return;
        if (state == ReadState::Data) {
            budget -= count;
            for (const LineBuffer::Line &line : m_errorLines.feed(QByteArrayView(buffer, count))) {
                // Only lines that are not blank replace the last error line, and the cut flag
                // marks a line that was kept only in part.
                const QByteArray text = line.text.trimmed();
                if (!text.isEmpty()) {
                    m_lastErrorLine = text;
                    m_lastErrorLineCut = line.overlong;
                }
            }
            continue;
        }
        closeErrors();
    }
}

void ProgressChannel::closeReports()
{
    // Disabled, not deleted: this may run inside the notifier's own signal.
    if (m_reportNotifier)
        m_reportNotifier->setEnabled(false);
    m_reports.reset();
}

void ProgressChannel::closeErrors()
{
    if (m_errorNotifier)
        m_errorNotifier->setEnabled(false);
    m_errors.reset();
    // An unfinished last line that is not blank becomes the encoder's last word.
    const QByteArray rest = m_errorLines.takeRest().trimmed();
    if (!rest.isEmpty()) {
        m_lastErrorLine = rest;
        m_lastErrorLineCut = false;
    }
}

void ProgressChannel::tryReap()
{
    if (m_reaped)
        return;
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(m_pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return; // not yet
    // If decide() has already run, released() is emitted here, because decide() could not emit it
    // before the reap.
    const bool decidedBefore = m_ended;
    m_reaped = true;
    // A result other than m_pid, such as an error for a child already taken, still counts as
    // reaped, but with its exit unknown.
    m_exitKnown = result == m_pid;
    m_waitStatus = status;
    m_reapPoll.stop();
    if (m_exitNotifier)
        m_exitNotifier->setEnabled(false);
    m_exitWatch.reset();

    // Its reports are in the pipe by now, unless a child of it still holds the pipe and writes.
    if (m_endReport == EndReport::None && m_reports) {
        readReports();
        // An encoder that exited but still holds its pipe open through a child gets ExitGraceMs
        // for its last reports.
        if (m_endReport == EndReport::None && m_reports)
            m_grace.start();
    }
    decideIfKnown();
    if (decidedBefore)
        emit released(); // otherwise the decision said it
}

void ProgressChannel::decideIfKnown()
{
    if (m_ended)
        return;
    // A failure decides at once, even before the exit. A good end report waits for the reap,
    // because converted needs exit status 0.
    if (m_endReport == EndReport::Failure || (m_endReport == EndReport::End && m_reaped))
        decide();
}

void ProgressChannel::decide()
{
    m_ended = true;
    m_grace.stop();
    // The encoder writes its reason before its failure report: take in what it wrote.
    readErrors(4 * SliceBytes);
    if (m_errorLines.hasRest()) {
        const QByteArray rest = m_errorLines.takeRest().trimmed();
        if (!rest.isEmpty()) {
            m_lastErrorLine = rest;
            m_lastErrorLineCut = false;
        }
    }
    // An end report followed by exit status 2 fails. If nothing came on standard error,
    // reasonText() names status 2.
    const bool exitedWell = m_exitKnown && WIFEXITED(m_waitStatus) && WEXITSTATUS(m_waitStatus) == 0;
    m_converted = m_endReport == EndReport::End && exitedWell;
    if (!m_converted)
        m_reason = reasonText();
    else
        m_note = lastErrorLineText();
    // Closing the pipes after this last read drops anything the encoder or a child of it writes
    // later.
    closeReports();
    closeErrors();
    emit ended();
    if (m_reaped)
        emit released();
}

QString ProgressChannel::lastErrorLineText() const
{
    if (m_lastErrorLine.isEmpty())
        return {};
    // A line kept only in part ends in " ..." so that the cut shows.
    return QString::fromLocal8Bit(m_lastErrorLine) + (m_lastErrorLineCut ? QStringLiteral(" ...") : QString());
}

QString ProgressChannel::reasonText() const
{
    // The encoder's own last line comes first, then its failure status, then how the process
    // ended.
    if (!m_lastErrorLine.isEmpty())
        return lastErrorLineText();
    if (m_endReport == EndReport::Failure)
        return QStringLiteral("mp3enc stopped without saying why (status %1).").arg(m_failureStatus);
    if (!m_exitKnown)
        return QStringLiteral("mp3enc ended, and how could not be read.");
    if (WIFSIGNALED(m_waitStatus))
        return QStringLiteral("mp3enc was stopped by signal %1 without saying why.").arg(WTERMSIG(m_waitStatus));
    return QStringLiteral("mp3enc ended with exit status %1 without saying why.").arg(WEXITSTATUS(m_waitStatus));
}
