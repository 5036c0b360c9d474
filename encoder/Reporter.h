#pragma once

#include "Failure.h"

#include <chrono>
#include <cstdint>

// Writes "<progress> <status>\n" lines to the window's descriptor. A descriptor that is not open at the start is
// never written (our own files could take its number later); one that closes on the way is dropped quietly.
class Reporter
{
public:
    explicit Reporter(int descriptor);

    // done of total units: reports the whole percentage when it grows, a few dozen lines a second at most.
    void progress(std::int64_t done, std::int64_t total);
    void finished();
    void failed(Status status);

private:
    void send(int progress, int status);

    int m_descriptor;
    int m_percent = 0;
    int m_reported = -1;
    std::chrono::steady_clock::time_point m_lastReport{};
};
