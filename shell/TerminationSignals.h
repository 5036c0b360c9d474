#pragma once

#include "UniqueFd.h"

#include <QObject>

#include <csignal>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in the terminal, kill) reach the event loop as a signal of
// this object instead of ending the process where it stands, so that the window closes as its close button
// closes it and the closing steps run. One object at a time; the signals get their default handling back
// when it goes.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void readPipe();

    UniqueFd m_read;
    UniqueFd m_write;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[3] = {}; // of SIGTERM, SIGINT and SIGHUP, given back at the end
};
