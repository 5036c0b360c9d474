#pragma once

// How the window program's targets read their input: fields of bytes, each turned into text.
//
// Fields are separated by a single byte 0xFF; a doubled 0xFF stands for one 0xFF byte inside a field (0xFF
// never occurs in UTF-8, so text seeds stay readable). Two short forms reach what a few kilobytes cannot
// spell out:
// - 0xFE 0xFE at the start: the rest of the field is UTF-16 (little-endian), code unit by code unit, lone surrogates
// and
//   all; otherwise the field is UTF-8, and invalid bytes read as U+FFFD as everywhere in Qt.
// - 0xFD n anywhere (the first one): what follows, up to the next 0xFD or the end of the field, is repeated
//   (n + 1) * 64 times, so a few bytes give 10,000 words or a text of 64 KiB.
// Every field stops at MaxFieldBytes.
// In UTF-8 fields 0xFD and 0xFE never stand for themselves: both are invalid there anyway.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace Fuzz {

inline constexpr qsizetype MaxFieldBytes = 64 * 1024;

inline QList<QByteArray> SplitFields(const std::uint8_t *data, std::size_t size)
{
    QList<QByteArray> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0xFF) {
            fields.last() += char(data[i]);
        } else if (i + 1 < size && data[i + 1] == 0xFF) {
            fields.last() += char(0xFF);
            ++i;
        } else {
            fields.append(QByteArray());
        }
    }
    return fields;
}

struct Field
{
    QByteArray bytes; // after the repetition
    bool utf16 = false;
};

inline Field Expand(QByteArray bytes)
{
    Field field;
    if (bytes.startsWith("\xFE\xFE")) {
        field.utf16 = true;
        bytes.remove(0, 2);
    }
    // 0xFD n: what follows up to the next 0xFD (or the end) is repeated
    const qsizetype mark = bytes.indexOf('\xFD');
    if (mark >= 0 && mark + 1 < bytes.size()) {
        const qsizetype times = (static_cast<qsizetype>(static_cast<std::uint8_t>(bytes.at(mark + 1))) + 1) * 64;
        qsizetype stop = bytes.indexOf('\xFD', mark + 2);
        if (stop < 0)
            stop = bytes.size();
        const QByteArray unit = bytes.sliced(mark + 2, stop - mark - 2);
        const QByteArray rest = stop < bytes.size() ? bytes.sliced(stop + 1) : QByteArray();
        bytes.truncate(mark);
        if (!unit.isEmpty()) {
            // what comes after the repeated part stays
            const qsizetype room = std::max<qsizetype>(0, MaxFieldBytes - mark - rest.size());
            const qsizetype fit = std::min(times, room / unit.size());
            bytes.reserve(mark + fit * unit.size() + rest.size());
            for (qsizetype i = 0; i < fit; ++i)
                bytes += unit;
        }
        bytes += rest;
    }
    if (bytes.size() > MaxFieldBytes)
        bytes.truncate(MaxFieldBytes);
    field.bytes = bytes;
    return field;
}

inline QString TextOf(const Field &field)
{
    if (!field.utf16)
        return QString::fromUtf8(field.bytes);
    QString text(field.bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(std::uint8_t(field.bytes[2 * i]) | std::uint8_t(field.bytes[2 * i + 1]) << 8));
    return text;
}

// The fields of the input; those the input does not have are empty.
class Fields
{
public:
    Fields(const std::uint8_t *data, std::size_t size) : m_raw(SplitFields(data, size)) {}

    qsizetype count() const { return m_raw.size(); }
    QByteArray raw(qsizetype i) const { return m_raw.value(i); }
    QByteArray bytes(qsizetype i) const { return Expand(m_raw.value(i)).bytes; }
    QString text(qsizetype i) const { return TextOf(Expand(m_raw.value(i))); }

private:
    QList<QByteArray> m_raw;
};

// Whether the piece stands somewhere in whole: what a parser cuts out of a text must come from it.
inline bool IsWithin(const QString &piece, const QString &whole)
{
    return piece.isEmpty() || whole.contains(piece);
}

} // namespace Fuzz
