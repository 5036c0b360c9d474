/*
 * Scales the full width by value/total through a single-precision ratio; a total of zero or less
 * gives the full width.
 */
#include "ProgressBar.h"

float SetProgressBar(qint32 fullWidth, qint32 value, qint32 total)
{
    if (total <= 0)
        return static_cast<float>(fullWidth);
    const auto ratio = static_cast<float>(static_cast<double>(fullWidth) / static_cast<double>(total));
    return static_cast<float>(static_cast<double>(ratio) * static_cast<double>(value));
}
