#pragma once

#include <QtGlobal>

#include <limits>

// Keeps a display from redrawing more often than once an interval: a change that comes too soon is held,
// and its owner draws it when the interval is over, so that the last state is always shown. Times are
// milliseconds of any steady clock; the owner passes them in, a test its own.
class RedrawThrottle
{
public:
    static constexpr qint64 DefaultIntervalMs = 100; // ten times a second

    explicit RedrawThrottle(qint64 intervalMs = DefaultIntervalMs) : m_intervalMs(intervalMs) {}

    // Something changed at nowMs: 0 when it may be drawn now, else the milliseconds until it may (the change
    // is held until then).
    qint64 change(qint64 nowMs);
    // The wait is over: true when a held change may be drawn now.
    bool due(qint64 nowMs) const { return m_held && waitMs(nowMs) == 0; }
    // The milliseconds from nowMs until a change may be drawn.
    qint64 waitMs(qint64 nowMs) const;
    // The owner drew at nowMs (a held change included).
    void drawn(qint64 nowMs);

    bool held() const { return m_held; }

private:
    qint64 m_intervalMs;
    qint64 m_lastDrawMs = std::numeric_limits<qint64>::min();
    bool m_held = false;
};
