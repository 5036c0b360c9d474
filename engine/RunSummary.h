#pragma once

#include "DoneEntry.h"

#include <QCoreApplication>
#include <QList>
#include <QLocale>
#include <QString>

// The line under the done list at the end of a run: "1,198 converted, 2 failed, 4 skipped in 12:31".
class RunSummary
{
    Q_DECLARE_TR_FUNCTIONS(RunSummary)

public:
    // Counts the entries by outcome, with the locale's grouping of digits; the time as m:ss, or h:mm:ss from
    // an hour on, to the nearest second.
    static QString text(const QList<DoneEntry> &entries, qint64 elapsedMs, const QLocale &locale = QLocale());
    static QString elapsedText(qint64 elapsedMs);
};
