#pragma once

#include "FinishedFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the progress line shows.
struct ProgressState
{
    qint32 done = 0; // files finished, whatever their outcome
    qint32 total = 0;
    Tally tally;
    std::optional<double> secondsLeft;
    QList<QByteArray> running; // the files converting now, as paths
};

// The progress line for a terminal of columns columns: a bar, files done of total, the counts, the time left
// and the names of the files converting now, cut to fit. It stays short of the last column, so that it never
// wraps and a carriage return takes it back; on a narrow terminal the names go first, then the bar, the time
// left and the counts.
QString ProgressLine(const ProgressState &state, int columns);
