#pragma once

#include "EncoderLauncher.h"
#include "EncoderReport.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class QSocketNotifier;

// The reports of one running encoder, read on the user-interface thread: its lines "<progress> <status>"
// from descriptor 3, the tail of its standard error, and its exit. Each report becomes one reported()
// signal; ended() says once that the file's outcome is known.
//
// A file counts as converted only when its end report came and the encoder exited with status 0. An
// encoder that fails, dies, closes its channel, writes a line that is no report (or one longer than a
// few kilobytes), or exits without its end report, has failed: reported(last progress, 1) stands in for
// the failure report, so no encoder can leave the run waiting. Its exit is seen when it ends, also when a
// child of it keeps descriptor 3 open; reports still in the pipe get a short grace. A live encoder that
// stays silent is still waited for.
//
// Reading is done in bounded slices, with the event loop in between, and only a few kilobytes of any
// line and of the standard error are kept: a flood of reports or a line without end can neither freeze
// the window nor fill its memory.
class ProgressChannel : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype SliceBytes = 16 * 1024;
    static constexpr qsizetype MaxLineBytes = 4096;
    static constexpr int ExitGraceMs = 250;

    // Takes over a started encoder.
    explicit ProgressChannel(EncoderProcess process, QObject *parent = nullptr);
    ~ProgressChannel() override;

    bool hasEnded() const { return m_ended; }
    bool converted() const { return m_converted; }
    // Why the file failed: the last line the encoder wrote to its standard error, or what is known.
    QString failureReason() const { return m_reason; }
    // For a converted file: the last line the encoder wrote to its standard error (a note such as a short
    // input), or nothing.
    QString note() const { return m_note; }
    // Both pipes closed and the process reaped: nothing more comes.
    bool isReleased() const { return m_ended && m_reaped; }
    pid_t pid() const { return m_pid; }
    qint64 reportBytesRead() const { return m_reportBytes; }

signals:
    void reported(qint32 progress, qint32 status);
    void ended();
    void released();

private:
    enum class EndReport { None, End, Failure };

    void readReports();
    void readErrors(qsizetype budget);
    void handleLine(const LineBuffer::Line &line);
    void standIn();
    void closeReports();
    void closeErrors();
    void watchExit();
    void tryReap();
    void decideIfKnown();
    void decide();
    QString reasonText() const;
    QString lastErrorLineText() const;

    pid_t m_pid;
    UniqueFd m_reports;
    UniqueFd m_errors;
    UniqueFd m_exitWatch;
    std::unique_ptr<QSocketNotifier> m_reportNotifier;
    std::unique_ptr<QSocketNotifier> m_errorNotifier;
    std::unique_ptr<QSocketNotifier> m_exitNotifier;
    QTimer m_reapPoll; // where the system has no process descriptor
    QTimer m_grace;
    LineBuffer m_reportLines{MaxLineBytes};
    LineBuffer m_errorLines{MaxLineBytes};
    QByteArray m_lastErrorLine;
    bool m_lastErrorLineCut = false;
    qint64 m_reportBytes = 0;

    qint32 m_lastProgress = 0;
    std::optional<qint32> m_pendingProgress;
    EndReport m_endReport = EndReport::None;
    qint32 m_failureStatus = 0;
    bool m_reaped = false;
    bool m_exitKnown = false; // false when someone else took the exit status
    int m_waitStatus = 0;
    bool m_ended = false;
    bool m_converted = false;
    QString m_reason;
    QString m_note;
};
