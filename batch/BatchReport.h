#pragma once

#include "FinishedFile.h"
#include "ProgressLine.h"
#include "RedrawThrottle.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// What corvalen-batch shows of a run, on its standard output (and error): on a terminal one progress line,
// redrawn at most ten times a second, with a line above it for each failed file; elsewhere one plain line per
// finished file; with --json one JSON object per finished file. A summary line ends it.
class BatchReport : public QObject
{
    Q_OBJECT

public:
    enum class Display {
        Progress, // the progress line on a terminal
        Lines,    // a plain line per file (a dry run's lines too)
        Json,     // a JSON line per file; the summary goes to the error output
    };
    // A dry run has no progress to show: its lines are the point of it.
    static Display ChooseDisplay(bool json, bool dryRun, bool outputIsTerminal);

    // Milliseconds of a steady clock; empty for the real one.
    using Clock = std::function<qint64()>;

    BatchReport(Display display, int outputFd, int errorFd, bool dryRun, Clock clock = {}, QObject *parent = nullptr);

    void setTotal(qint32 files);
    void setSecondsLeft(std::optional<double> seconds);
    void started(const QByteArray &input);
    void finished(const FinishedFile &file);
    // While a question waits on the terminal, the progress line makes room and is not drawn over it.
    void setAsking(bool asking);
    // A line for the person on the error output (what a Ctrl+C does, a question's context).
    void note(const QString &text);
    // The summary line; a dry run's, or the cancelled one when the run was stopped before all its files.
    void end(double elapsedSeconds, bool cancelled);

    const Tally &tally() const { return m_state.tally; }

private:
    void changed();
    void drawHeld();
    void draw();
    void clearLine();
    int columns() const;

    Display m_display;
    int m_outputFd;
    int m_errorFd;
    bool m_dryRun;
    Clock m_clock;
    ProgressState m_state;
    RedrawThrottle m_throttle;
    QTimer m_heldTimer;
    int m_drawnColumns = 0; // of the progress line on the screen; 0: none
    bool m_asking = false;
};

// Writes all of bytes to fd, going on after interruptions and partial writes; false when it cannot.
bool WriteAll(int fd, const QByteArray &bytes);
