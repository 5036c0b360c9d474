#include "ProgressLine.h"

#include "TerminalText.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

using namespace TerminalText;

namespace {

// A name shorter than this is shown whole or not at all.
constexpr int ShortestName = 6;

QString bar(qint32 done, qint32 total, int inner)
{
    const qint64 filled = total > 0 ? qint64(std::clamp(done, 0, total)) * inner / total : 0;
    return u'[' + QString(filled, u'#') + QString(inner - filled, u'-') + u']';
}

// As many of the names as fit in room columns, each cut in the middle to its share, and "+N" for the rest.
QString namesFitted(const QList<QByteArray> &running, int room)
{
    QStringList names;
    for (const QByteArray &path : running)
        names.append(ReadableName(FileNameOf(path)));
    for (qsizetype shown = names.size(); shown > 0; --shown) {
        const QString more = shown < names.size() ? QStringLiteral(" +%1").arg(names.size() - shown) : QString();
        int budget = room - ColumnWidth(more) - 2 * int(shown - 1);
        QList<int> widths;
        for (qsizetype k = 0; k < shown; ++k)
            widths.append(ColumnWidth(names[k]));
        int needed = 0;
        for (const int width : widths)
            needed += std::min(width, ShortestName);
        if (needed > budget)
            continue;
        // Each name gets an even share of what is left, a short one no more than it needs.
        QList<qsizetype> order(shown);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return widths[a] < widths[b]; });
        QList<int> shares(shown);
        for (qsizetype k = 0; k < shown; ++k) {
            const int share = std::min(widths[order[k]], budget / int(shown - k));
            shares[order[k]] = share;
            budget -= share;
        }
        QStringList parts;
        for (qsizetype k = 0; k < shown; ++k)
            parts.append(ElideMiddle(names[k], shares[k]));
        return parts.join(QStringLiteral(", ")) + more;
    }
    const QString count = QStringLiteral("+%1").arg(names.size());
    return ColumnWidth(count) <= room ? count : QString();
}

} // namespace

QString ProgressLine(const ProgressState &state, int columns)
{
    const int usable = columns - 1;
    if (usable <= 0)
        return {};
    const QString count = GroupedNumber(state.done) + u'/' + GroupedNumber(state.total);
    const QString tally = TallyText(state.tally);
    const QString left = state.secondsLeft ? ClockText(*state.secondsLeft) + QStringLiteral(" left") : QString();
    const QString barText = bar(state.done, state.total, std::clamp(columns / 6, 10, 30));

    // From the fullest line to the barest; the first that fits wins.
    const QList<QStringList> layouts = {
        {barText + u' ' + count, tally, left},
        {count, tally, left},
        {count, tally},
        {count},
    };
    for (qsizetype k = 0; k < layouts.size(); ++k) {
        QStringList parts = layouts[k];
        parts.removeAll(QString());
        QString head = parts.join(QStringLiteral("  "));
        const int width = ColumnWidth(head);
        if (width > usable)
            continue;
        // The names come last: only on a line that has room for everything else.
        if (k == 0 && !state.running.isEmpty()) {
            const QString names = namesFitted(state.running, usable - width - 2);
            if (!names.isEmpty())
                head += QStringLiteral("  ") + names;
        }
        return head;
    }
    return count.first(std::min<qsizetype>(count.size(), usable));
}
