#pragma once

#include "UniqueFd.h"

#include <QObject>

#include <csignal>
#include <memory>

class QSocketNotifier;

// Ctrl+C (SIGINT) and SIGTERM reach the event loop as signals of this object, never ending the process where
// it stands: the first asks to start nothing more and let the running files finish, the second to stop the
// encoders now. After the second the signals get their former handling back, so that a third ends a
// process that hangs. A signal ignored by whoever started us (a background job, nohup) stays ignored.
// One object at a time.
class InterruptSignals : public QObject
{
    Q_OBJECT

public:
    explicit InterruptSignals(QObject *parent = nullptr);
    ~InterruptSignals() override;

    // The first signal's number, 0 before any (BatchExit::AfterRun makes the exit status of it).
    int firstSignal() const { return m_firstSignal; }

signals:
    void finishRunning(int signalNumber);
    void stopNow(int signalNumber);

private:
    void readPipe();
    void restore();

    UniqueFd m_read;
    UniqueFd m_write;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[2] = {}; // of SIGINT and SIGTERM
    bool m_installed = false;
    int m_received = 0;
    int m_firstSignal = 0;
};
