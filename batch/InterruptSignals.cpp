/*
 * Turns SIGINT and SIGTERM into Qt signals through a pipe. The handler writes the signal number as
 * one byte to the write end, and a socket notifier on the read end wakes the event loop. readPipe
 * then counts the bytes, emitting finishRunning on the first and stopNow on the second. Handlers
 * are installed only once the pipe exists, and the former actions are kept for restore.
 */
#include "InterruptSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int Handled[] = {SIGINT, SIGTERM};

// Written by the handler, which may do no more than write(): the event loop reads the other end.
volatile sig_atomic_t g_writeEnd = -1;

void onSignal(int signalNumber)
{
    // write may change errno, and the interrupted code may still read it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const int writeEnd = g_writeEnd;
    if (writeEnd >= 0) {
        const ssize_t written = ::write(writeEnd, &byte, 1);
        (void)written; // a full pipe holds requests enough
    }
    errno = saved;
}

} // namespace

InterruptSignals::InterruptSignals(QObject *parent) : QObject(parent)
{
    int ends[2];
    // A non-blocking write end keeps the handler from ever blocking on a full pipe; close-on-exec
    // keeps both ends out of child processes.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default: Ctrl+C still ends the program, and no output is half-written
    m_read.reset(ends[0]);
    m_write.reset(ends[1]);
    m_notifier = std::make_unique<QSocketNotifier>(m_read.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &InterruptSignals::readPipe);
    g_writeEnd = m_write.get();

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes most system calls that the signal interrupts resume instead of failing.
    action.sa_flags = SA_RESTART;
    for (size_t k = 0; k < std::size(Handled); ++k) {
        ::sigaction(Handled[k], nullptr, &m_previous[k]);
        if (m_previous[k].sa_handler != SIG_IGN)
            ::sigaction(Handled[k], &action, nullptr);
    }
    m_installed = true;
}

InterruptSignals::~InterruptSignals()
{
    restore();
    // Cleared after restore, so no handler writes to the descriptor that is about to be closed.
    g_writeEnd = -1;
}

void InterruptSignals::restore()
{
    if (!m_installed)
        return;
    for (size_t k = 0; k < std::size(Handled); ++k)
        ::sigaction(Handled[k], &m_previous[k], nullptr);
    m_installed = false;
}

void InterruptSignals::readPipe()
{
    unsigned char bytes[16];
    ssize_t count;
    // On the non-blocking read end, read fails once the pipe is drained, which ends the loop;
    // bytes past the second are counted but emit nothing.
    while ((count = ::read(m_read.get(), bytes, sizeof bytes)) > 0) {
        for (ssize_t k = 0; k < count; ++k) {
            const int signalNumber = bytes[k];
            ++m_received;
            if (m_received == 1) {
                m_firstSignal = signalNumber;
                emit finishRunning(signalNumber);
            } else if (m_received == 2) {
                restore();
                emit stopNow(signalNumber);
            }
        }
    }
}
