/*
 * Counts done entries by outcome as they come, for the status text; OverallFraction gives a bar's
 * fill.
 */
#include "RunTally.h"

#include <QCoreApplication>
#include <QtGlobal>

void RunTally::count(const DoneEntry &entry)
{
    switch (entry.outcome) {
    case DoneEntry::Outcome::Converted:
        ++m_converted;
        break;
    case DoneEntry::Outcome::Failed:
        ++m_failed;
        break;
    case DoneEntry::Outcome::Skipped:
        ++m_skipped;
        break;
    }
}

QString RunTally::text(qint32 files) const
{
    const qint32 done = m_converted + m_failed + m_skipped;
    // Fewer done than files means the run stopped early: 3 of 10 gives "Cancelled after 3 of 10".
    if (done < files)
        return QCoreApplication::translate("RunTally", "Cancelled after %1 of %2").arg(done).arg(files);
    QString text = QCoreApplication::translate("RunTally", "%1 converted").arg(m_converted);
    // Failed and skipped appear only when they are not zero.
    if (m_failed > 0)
        text += QCoreApplication::translate("RunTally", ", %1 failed").arg(m_failed);
    if (m_skipped > 0)
        text += QCoreApplication::translate("RunTally", ", %1 skipped").arg(m_skipped);
    return text;
}

double OverallFraction(qint32 value, qint32 total)
{
    // No files counts as complete. Other values are held within 0 to 1, so 12 of 10 gives 1.
    if (total <= 0)
        return 1.0;
    return qBound(0.0, double(value) / double(total), 1.0);
}
