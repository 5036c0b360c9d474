#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, which may do no more than write(): the event loop reads the other end.
volatile sig_atomic_t g_writeEnd = -1;

void onSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    const int writeEnd = g_writeEnd;
    if (writeEnd >= 0) {
        const ssize_t written = ::write(writeEnd, &byte, 1);
        (void)written; // a full pipe already holds a request to close
    }
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default: the program still ends, only without its closing steps
    m_read.reset(ends[0]);
    m_write.reset(ends[1]);
    m_notifier = std::make_unique<QSocketNotifier>(m_read.get(), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    g_writeEnd = m_write.get();

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t k = 0; k < std::size(Handled); ++k) {
        struct sigaction &previous = m_previous[k];
        ::sigaction(Handled[k], nullptr, &previous);
        // A signal ignored by whoever started us (nohup, a background job) stays ignored.
        if (previous.sa_handler != SIG_IGN)
            ::sigaction(Handled[k], &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    if (!m_write)
        return;
    for (size_t k = 0; k < std::size(Handled); ++k)
        ::sigaction(Handled[k], &m_previous[k], nullptr);
    g_writeEnd = -1;
}

void TerminationSignals::readPipe()
{
    unsigned char bytes[16];
    ssize_t count;
    while ((count = ::read(m_read.get(), bytes, sizeof bytes)) > 0) {
        for (ssize_t k = 0; k < count; ++k)
            emit received(bytes[k]);
    }
}
