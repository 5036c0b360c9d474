/*
 * Builds the summary line from the entries' outcomes and the elapsed time.
 */
#include "RunSummary.h"

QString RunSummary::elapsedText(qint64 elapsedMs)
{
    // A negative time counts as zero, and adding 500 rounds to the nearest second: 1499 ms gives 1
    // s, 1500 ms gives 2 s.
    const qint64 seconds = (qMax<qint64>(elapsedMs, 0) + 500) / 1000;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    // Below an hour the minutes are not padded: 751000 ms gives "12:31", and 3723000 ms gives
    // "1:02:03".
    const auto twoDigits = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(twoDigits(minutes), twoDigits(seconds % 60));
    return QStringLiteral("%1:%2").arg(minutes).arg(twoDigits(seconds % 60));
}

QString RunSummary::text(const QList<DoneEntry> &entries, qint64 elapsedMs, const QLocale &locale)
{
    qint64 converted = 0;
    qint64 failed = 0;
    qint64 skipped = 0;
    for (const DoneEntry &entry : entries) {
        switch (entry.outcome) {
        case DoneEntry::Outcome::Converted:
            ++converted;
            break;
        case DoneEntry::Outcome::Failed:
            ++failed;
            break;
        case DoneEntry::Outcome::Skipped:
            ++skipped;
            break;
        }
    }
    return tr("%1 converted, %2 failed, %3 skipped in %4")
        .arg(locale.toString(converted), locale.toString(failed), locale.toString(skipped), elapsedText(elapsedMs));
}
