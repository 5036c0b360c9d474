/*
 * Reaps only the child ids it is given, without blocking. reap() tries once at once; an id not yet
 * reapable is queued, and a 50 ms timer retries the queue until it is empty.
 */
#include "ChildReaper.h"

#include <cerrno>
#include <sys/wait.h>

namespace {

// True when the child is gone: reaped now, or not ours (any more).
bool reaped(pid_t pid)
{
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // Any nonzero result ends the wait: the pid when reaped, or -1 when the id is no child to wait
    // for.
    return result != 0;
}

} // namespace

ChildReaper::ChildReaper(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &ChildReaper::retry);
}

void ChildReaper::reap(pid_t pid)
{
    if (pid <= 0 || reaped(pid))
        return;
    m_pending.append(pid);
    if (!m_timer.isActive())
        m_timer.start();
}

void ChildReaper::retry()
{
    m_pending.removeIf(reaped);
    if (m_pending.isEmpty())
        m_timer.stop();
}
