/*
 * Sends progress and end lines to a descriptor chosen at the start. Reports are throttled to
 * rising whole percentages and to one per 40 ms, and the descriptor is dropped for good when a
 * write fails.
 */
#include "Reporter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr auto kMinInterval = std::chrono::milliseconds(40);
}

Reporter::Reporter(int descriptor) : m_descriptor(descriptor)
{
    // F_GETFD fails only when the number is not open, which is how a closed descriptor is found
    // without touching it.
    if (m_descriptor >= 0 && fcntl(m_descriptor, F_GETFD) == -1)
        m_descriptor = -1;
}

void Reporter::progress(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return;
    const int percent = int(std::min<std::int64_t>(100, std::max<std::int64_t>(0, done) * 100 / total));
    // The first call always sends, even at 0%, because m_reported is still -1.
    if (percent <= m_percent && m_reported >= 0)
        return;
    // A percentage held back by the interval is still remembered, so failed() reports it.
    m_percent = std::max(m_percent, percent);
    const auto now = std::chrono::steady_clock::now();
    if (m_reported >= 0 && now - m_lastReport < kMinInterval)
        return;
    m_lastReport = now;
    m_reported = m_percent;
    send(m_percent, 0);
}

void Reporter::finished()
{
    send(-1, 0);
}

void Reporter::failed(Status status)
{
    send(m_percent, int(status));
}

void Reporter::send(int progress, int status)
{
    if (m_descriptor < 0)
        return;
    char line[32];
    const int length = std::snprintf(line, sizeof line, "%d %d\n", progress, status);
    int written = 0;
    while (written < length) {
        // A short write sends the rest on the next loop; only EINTR is retried.
        const ssize_t n = ::write(m_descriptor, line + written, std::size_t(length - written));
        if (n > 0) {
            written += int(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // the window has gone (EPIPE) or the descriptor closed: convert on without reports
            m_descriptor = -1;
            return;
        }
    }
}
