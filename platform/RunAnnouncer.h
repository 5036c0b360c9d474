#pragma once

#include <QString>

namespace Platform {

// What the desktop hears of a batch run: its progress while it goes, a summary when it ends.
class RunAnnouncer
{
public:
    virtual ~RunAnnouncer() = default;
    virtual void runStarted() = 0;
    // The overall bar's fraction, 0 to 1.
    virtual void runProgress(double fraction) = 0;
    // "498 converted, 2 failed", or "Cancelled after 120 of 500".
    virtual void runEnded(const QString &summary) = 0;
};

} // namespace Platform
