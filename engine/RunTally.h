#pragma once

#include "DoneEntry.h"

#include <QString>

// What a run came to, counted from its done entries: the line the desktop's notification shows. A skipped
// file (its output kept on a "No" to the overwrite question) counts apart: neither converted nor failed.
class RunTally
{
public:
    void count(const DoneEntry &entry);
    // Files with their entry.
    qint32 finished() const { return m_converted + m_failed + m_skipped; }

    // "498 converted, 2 failed, 3 skipped", naming failed and skipped files only when there are some; a run
    // that ended before each of its files had an entry was cancelled: "Cancelled after 120 of 500".
    QString text(qint32 files) const;

private:
    qint32 m_converted = 0;
    qint32 m_failed = 0;
    qint32 m_skipped = 0;
};

// The fraction of the overall bar that value of total fills, 0 to 1; a bar without a total is full.
double OverallFraction(qint32 value, qint32 total);
