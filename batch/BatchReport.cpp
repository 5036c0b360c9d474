/*
 * Keeps the progress state as files start and finish, and shows it in one of three ways that
 * ChooseDisplay picks: a JSON or plain line per finished file, or one redrawn progress line. Every
 * change to the progress goes through changed(), which lets the throttle decide whether to draw
 * now or arms a single-shot timer so that drawHeld draws the held change later. m_drawnColumns
 * keeps the width of the line on screen, so that clearLine and note can wipe it before other text
 * and draw() can bring it back.
 */
#include "BatchReport.h"

#include "ReportLines.h"
#include "TerminalText.h"

#include <QElapsedTimer>

#include <cerrno>
#include <memory>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int FallbackColumns = 80;

} // namespace

// A partial write moves on by what was taken and tries the rest; any other error, or a write of
// zero bytes, returns false with part of the bytes perhaps already out.
bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, size_t(left));
        if (written > 0) {
            at += written;
            left -= written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor someone made non-blocking: wait until it takes more.
            pollfd waiting{fd, POLLOUT, 0};
            // The poll has no timeout, so it waits as long as it must; an interrupted poll loops
            // back to the write.
            if (::poll(&waiting, 1, -1) < 0 && errno != EINTR)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

BatchReport::Display BatchReport::ChooseDisplay(bool json, bool dryRun, bool outputIsTerminal)
{
    // JSON comes before a dry run, so a dry run with JSON still gets JSON lines, each marked
    // dry_run.
    if (json)
        return Display::Json;
    if (dryRun || !outputIsTerminal)
        return Display::Lines;
    return Display::Progress;
}

BatchReport::BatchReport(Display display, int outputFd, int errorFd, bool dryRun, Clock clock, QObject *parent)
    : QObject(parent), m_display(display), m_outputFd(outputFd), m_errorFd(errorFd), m_dryRun(dryRun),
      m_clock(std::move(clock))
{
    if (!m_clock) {
        // The timer is held by a shared pointer, so every copy of the std::function keeps it
        // alive; time counts from the report's construction.
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        m_clock = [started] { return started->elapsed(); };
    }
    m_heldTimer.setSingleShot(true);
    connect(&m_heldTimer, &QTimer::timeout, this, &BatchReport::drawHeld);
}

void BatchReport::setTotal(qint32 files)
{
    m_state.total = files;
    changed();
}

void BatchReport::setSecondsLeft(std::optional<double> seconds)
{
    m_state.secondsLeft = seconds;
    changed();
}

void BatchReport::started(const QByteArray &input)
{
    m_state.running.append(input);
    changed();
}

void BatchReport::finished(const FinishedFile &file)
{
    // removeOne drops only the first matching path.
    m_state.running.removeOne(file.input);
    ++m_state.done;
    m_state.tally.count(file.outcome);
    switch (m_display) {
    case Display::Json:
        WriteAll(m_outputFd, ReportLines::JsonLine(file, m_dryRun));
        break;
    case Display::Lines:
        WriteAll(m_outputFd, m_dryRun ? ReportLines::PlannedLine(file) : ReportLines::PlainLine(file));
        break;
    case Display::Progress:
        // A failure stays on the screen above the line; the line itself counts everything else.
        if (file.outcome == FileOutcome::Failed) {
            clearLine();
            WriteAll(m_outputFd, ReportLines::PlainLine(file));
            // draw is called here without the throttle, so the line comes back at once under the
            // failure.
            draw();
            return;
        }
        changed();
        break;
    }
}

void BatchReport::setAsking(bool asking)
{
    if (m_display != Display::Progress || asking == m_asking)
        return;
    m_asking = asking;
    if (asking) {
        m_heldTimer.stop();
        clearLine();
    } else {
        draw();
    }
}

void BatchReport::note(const QString &text)
{
    // On a terminal the progress line makes room and comes back below it.
    const bool redraw = m_display == Display::Progress && m_drawnColumns > 0;
    if (redraw)
        clearLine();
    WriteAll(m_errorFd, text.toUtf8() + '\n');
    if (redraw)
        draw();
}

void BatchReport::end(double elapsedSeconds, bool cancelled)
{
    m_heldTimer.stop();
    QString summary;
    // A dry run's summary wins even when cancelled; the cancelled line shows only when fewer files
    // finished than the total.
    if (m_dryRun)
        summary = ReportLines::DryRunLine(m_state.tally);
    else if (cancelled && m_state.tally.finished() < m_state.total)
        summary = ReportLines::CancelledLine(m_state.tally, m_state.total, elapsedSeconds);
    else
        summary = ReportLines::SummaryLine(m_state.tally, elapsedSeconds);
    if (m_display == Display::Progress)
        clearLine();
    // With JSON the summary goes to the error output, so the standard output holds nothing but
    // JSON lines.
    WriteAll(m_display == Display::Json ? m_errorFd : m_outputFd, summary.toUtf8() + '\n');
}

void BatchReport::changed()
{
    if (m_display != Display::Progress)
        return;
    // With the 100 ms interval: drawn at 1000, a change at 1030 gets 70 and the timer fires near
    // 1100; later changes only mark it held, because the timer is already running.
    const qint64 wait = m_throttle.change(m_clock());
    if (wait == 0)
        draw();
    else if (!m_heldTimer.isActive())
        m_heldTimer.start(int(wait));
}

void BatchReport::drawHeld()
{
    // Any draw in between, such as one after a failure, clears the held flag, so a late timer
    // draws nothing extra.
    if (!m_throttle.held())
        return;
    const qint64 wait = m_throttle.waitMs(m_clock());
    if (wait == 0)
        draw();
    else
        m_heldTimer.start(int(wait));
}

void BatchReport::draw()
{
    if (m_asking)
        return;
    m_heldTimer.stop();
    const QString line = ProgressLine(m_state, columns());
    const int width = TerminalText::ColumnWidth(line);
    // Blanks over what is left of a longer line before: no escape sequence, so any terminal takes it.
    const QString padding(qMax(0, m_drawnColumns - width), u' ');
    // With 50 columns drawn before and 42 now, 8 blanks cover the old tail and 8 backspaces take
    // the cursor back to column 42.
    const QString back(qMax(0, m_drawnColumns - width), u'\b');
    WriteAll(m_outputFd, '\r' + QString(line + padding + back).toUtf8());
    m_drawnColumns = width;
    m_throttle.drawn(m_clock());
}

void BatchReport::clearLine()
{
    if (m_drawnColumns == 0)
        return;
    WriteAll(m_outputFd, '\r' + QByteArray(m_drawnColumns, ' ') + '\r');
    m_drawnColumns = 0;
}

int BatchReport::columns() const
{
    winsize size{};
    if (::ioctl(m_outputFd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : FallbackColumns;
}
