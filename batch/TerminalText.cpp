#include "TerminalText.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace TerminalText {

namespace {

// The length of the well-formed UTF-8 sequence at the start of bytes (no overlong form, no surrogate,
// nothing beyond U+10FFFF), or 0 when none starts there; its code point in codePoint.
int sequenceAt(const unsigned char *bytes, qsizetype available, char32_t &codePoint)
{
    const unsigned char lead = bytes[0];
    int length;
    char32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (available < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((bytes[k] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (bytes[k] & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

struct Range
{
    char32_t first, last;
};

// East Asian Wide and Fullwidth blocks, and the emoji shown two columns wide; a few neighbours that are
// narrow are counted wide, which only shortens a line.
constexpr Range WideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

int columnsOf(char32_t c)
{
    if (c >= 0x1160 && c <= 0x11FF) // Hangul vowels and final consonants join the syllable before them
        return 0;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return c == 0x00AD ? 1 : 0; // the soft hyphen is shown
    default:
        break;
    }
    const auto range = std::upper_bound(std::begin(WideRanges), std::end(WideRanges), c,
                                        [](char32_t value, const Range &r) { return value < r.first; });
    if (range != std::begin(WideRanges) && c <= std::prev(range)->last)
        return 2;
    return 1;
}

// A character with the combining marks after it: what an elision keeps or drops as one.
struct Cluster
{
    qsizetype start = 0;
    qsizetype length = 0;
    int columns = 0;
};

QList<Cluster> clustersOf(QStringView text)
{
    QList<Cluster> clusters;
    qsizetype k = 0;
    while (k < text.size()) {
        char32_t c = text[k].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(c) && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[k], text[k + 1]);
            units = 2;
        }
        const int columns = columnsOf(c);
        if (columns == 0 && !clusters.isEmpty()) {
            clusters.last().length += units;
        } else {
            clusters.append({k, units, columns});
        }
        k += units;
    }
    return clusters;
}

} // namespace

QString ReadableName(const QByteArray &path)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(path.constData());
    QString text;
    text.reserve(path.size());
    qsizetype k = 0;
    while (k < path.size()) {
        char32_t c = 0;
        const int length = sequenceAt(bytes + k, path.size() - k, c);
        if (length > 0 && !isControl(c)) {
            text += QStringView(QChar::fromUcs4(c));
            k += length;
            continue;
        }
        for (int b = 0; b < std::max(length, 1); ++b)
            text += QStringLiteral("\\x%1").arg(bytes[k + b], 2, 16, QChar(u'0'));
        k += std::max(length, 1);
    }
    return text;
}

QByteArray FileNameOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

int ColumnWidth(QStringView text)
{
    int columns = 0;
    for (const Cluster &cluster : clustersOf(text))
        columns += cluster.columns;
    return columns;
}

QString ElideMiddle(const QString &text, int columns)
{
    const QList<Cluster> clusters = clustersOf(text);
    int total = 0;
    for (const Cluster &cluster : clusters)
        total += cluster.columns;
    if (total <= columns)
        return text;
    if (columns <= 0)
        return {};
    const QString marker = QStringLiteral("...");
    const int markerColumns = 3;
    // Too narrow for a marker: the start of the name, as far as it goes.
    const bool withMarker = columns > markerColumns;
    const int room = withMarker ? columns - markerColumns : columns;
    const int headRoom = withMarker ? (room + 1) / 2 : room;

    qsizetype head = 0; // clusters kept at the start
    int used = 0;
    while (head < clusters.size() && used + clusters[head].columns <= headRoom)
        used += clusters[head++].columns;
    if (!withMarker)
        return text.first(head == 0 ? 0 : clusters[head - 1].start + clusters[head - 1].length);

    qsizetype tail = clusters.size(); // first cluster kept at the end
    while (tail > head && used + clusters[tail - 1].columns <= room)
        used += clusters[--tail].columns;
    const qsizetype headEnd = head == 0 ? 0 : clusters[head - 1].start + clusters[head - 1].length;
    const qsizetype tailStart = tail == clusters.size() ? text.size() : clusters[tail].start;
    return text.first(headEnd) + marker + text.sliced(tailStart);
}

QString GroupedNumber(qint64 value)
{
    const bool negative = value < 0;
    // Through the unsigned magnitude, so that the smallest number has one too.
    quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude);
    for (qsizetype k = digits.size() - 3; k > 0; k -= 3)
        digits.insert(k, u',');
    if (negative)
        digits.prepend(u'-');
    return digits;
}

QString ClockText(double seconds)
{
    // Past a million hours an estimate says nothing; the bound keeps the rounding defined.
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(std::min(seconds, 3.6e9))) : 0;
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole / 60 % 60;
    const qint64 rest = whole % 60;
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QChar(u'0')).arg(rest, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2").arg(minutes).arg(rest, 2, 10, QChar(u'0'));
}

} // namespace TerminalText
