#pragma once

#include "FinishedFile.h"

// The exit statuses of corvalen-batch.
namespace BatchExit {

inline constexpr int NothingFailed = 0;
inline constexpr int FileFailed = 1;
inline constexpr int BadUsage = 2;

// After a run: 128 and the signal's number when a signal stopped it (130 for Ctrl+C), whatever its files
// came to; otherwise 1 when a file failed, else 0. A skipped file is no failure.
inline int AfterRun(const Tally &tally, int stoppedBySignal)
{
    if (stoppedBySignal > 0)
        return 128 + stoppedBySignal;
    return tally.failed > 0 ? FileFailed : NothingFailed;
}

} // namespace BatchExit
