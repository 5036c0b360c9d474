/*
 * Estimates the seconds left by extending the pace so far, then puts that estimate into words for
 * the title of the overall bar; OverallTitle goes through Text only when an estimate exists.
 */
#include "TimeLeft.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace TimeLeft {

std::optional<double> SecondsLeft(double done, double total, double elapsedSeconds)
{
    // Written as negations so that NaN, which fails every comparison, also gives no estimate.
    if (!(done > 0) || !(total > 0) || !(elapsedSeconds > 0))
        return std::nullopt;
    const double left = std::max(0.0, total - done);
    // At the same pace, 25 of 100 done in 60 s gives 75 × 60 / 25 = 180 s.
    return left * elapsedSeconds / done;
}

QString Text(double secondsLeft)
{
    if (std::isnan(secondsLeft) || secondsLeft < 59.5)
        return QStringLiteral("less than a minute left");
    if (secondsLeft >= 86400)
        return QStringLiteral("more than a day left");
    if (secondsLeft < 595) {
        // Rounded to ten seconds: 130 gives 2 min 10 s, and 594 rounds to 590, which is 9 min 50
        // s; 595 goes to the branch below and gives 10 min.
        const auto tens = qint64(std::llround(secondsLeft / 10.0)) * 10;
        const qint64 minutes = tens / 60;
        const qint64 seconds = tens % 60;
        if (seconds == 0)
            return QCoreApplication::translate("TimeLeft", "about %1 min left").arg(minutes);
        return QCoreApplication::translate("TimeLeft", "about %1 min %2 s left").arg(minutes).arg(seconds);
    }
    const qint64 minutes = std::llround(secondsLeft / 60.0);
    if (minutes < 60)
        return QCoreApplication::translate("TimeLeft", "about %1 min left").arg(minutes);
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0)
        return QCoreApplication::translate("TimeLeft", "about %1 h left").arg(hours);
    return QCoreApplication::translate("TimeLeft", "about %1 h %2 min left").arg(hours).arg(rest);
}

QString OverallTitle(std::optional<double> secondsLeft)
{
    const QString title = QCoreApplication::translate("TimeLeft", "Overall Progress");
    if (!secondsLeft)
        return title;
    return title + QStringLiteral(" \u2013 ") + Text(*secondsLeft);
}

} // namespace TimeLeft
