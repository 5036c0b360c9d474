#include "RedrawThrottle.h"

#include <limits>

qint64 RedrawThrottle::change(qint64 nowMs)
{
    const qint64 wait = waitMs(nowMs);
    m_held = wait > 0;
    return wait;
}

void RedrawThrottle::drawn(qint64 nowMs)
{
    m_lastDrawMs = nowMs;
    m_held = false;
}

qint64 RedrawThrottle::waitMs(qint64 nowMs) const
{
    if (m_lastDrawMs == std::numeric_limits<qint64>::min())
        return 0;
    const qint64 since = nowMs - m_lastDrawMs;
    // A clock that went back counts as a whole interval gone by, so a display never stalls.
    if (since < 0 || since >= m_intervalMs)
        return 0;
    return m_intervalMs - since;
}
