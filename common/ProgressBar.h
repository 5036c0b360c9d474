#pragma once

#include <QtGlobal>

// Width of a progress bar in twips from its full width, a value and a total. The arithmetic is kept in
// single precision exactly as the bars have always been sized, so widths match to the last twip.
float SetProgressBar(qint32 fullWidth, qint32 value, qint32 total);
