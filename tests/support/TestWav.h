/*
 * Writes 16-bit PCM WAV files for tests and reads a WAV's frame count back from its chunks.
 * WriteSineWav builds the whole file in memory and writes it at once. WriteTaggedWav writes a
 * one-second sine to a temporary file, reads it back and removes it, appends a LIST/INFO chunk and
 * an "id3 " chunk, then rewrites the RIFF size. WavFrames walks the chunks from byte 12 and needs
 * "fmt " to come before "data".
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QtEndian>

#include <cmath>
#include <cstdio>

// 16-bit PCM WAV files for tests: a 440 Hz sine written without any audio library, and the frame count of
// a WAV file read back from its header.

inline bool WriteSineWav(const QString &path, int seconds, int sampleRate = 44100, int channels = 2)
{
    // Two seconds at 44100 Hz give 88200 frames; in stereo that is 88200 * 2 * 2 = 352800 data
    // bytes.
    const quint32 frames = quint32(seconds * sampleRate);
    const quint32 dataBytes = frames * quint32(channels) * 2;
    QByteArray data;
    data.reserve(qsizetype(44 + dataBytes));
    const auto put32 = [&data](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    };
    const auto put16 = [&data](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    };
    data.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: the 36 remaining header bytes plus
    // the samples.
    put32(36 + dataBytes);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(quint16(channels));
    put32(quint32(sampleRate));
    // Byte rate, then block align: 44100 * 2 * 2 = 176400 bytes a second and 4 bytes a frame in
    // stereo.
    put32(quint32(sampleRate * channels * 2));
    put16(quint16(channels * 2));
    put16(16);
    data.append("data");
    put32(dataBytes);
    for (quint32 i = 0; i < frames; ++i) {
        // Every channel gets the same sample, at an amplitude of 8000.
        const auto sample = qint16(8000 * std::sin(2 * M_PI * 440.0 * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            put16(quint16(sample));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline qint64 WavFrames(const QString &path, int *sampleRate = nullptr, int *channels = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return -1;
    qsizetype at = 12;
    int blockAlign = 0;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        // Offsets count from the chunk id: channels at 10, sample rate at 12, block align at 20.
        if (id == "fmt " && at + 24 <= bytes.size()) {
            if (channels)
                *channels = qFromLittleEndian<quint16>(bytes.constData() + at + 10);
            if (sampleRate)
                *sampleRate = int(qFromLittleEndian<quint32>(bytes.constData() + at + 12));
            blockAlign = qFromLittleEndian<quint16>(bytes.constData() + at + 20);
        } else if (id == "data") {
            // The frame count comes from the size the header declares, not from the bytes actually
            // present; without an earlier "fmt " chunk the result is -1.
            return blockAlign > 0 ? qint64(size) / blockAlign : -1;
        }
        // Odd chunks carry one pad byte that their size leaves out: a 5-byte chunk moves on by 8 +
        // 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return -1;
}

namespace TestWavParts {

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (8 * i));
    return b;
}

inline QByteArray chunk(const char *id, const QByteArray &payload)
{
    return QByteArray(id, 4) + le32(quint32(payload.size())) + payload + QByteArray(payload.size() % 2, 0);
}

} // namespace TestWavParts

// A WAV file of a second with a LIST/INFO chunk and an "id3 " chunk of ID3v2.3 Latin-1 text frames after its
// audio, under a name as the system takes it (it need not be UTF-8).
inline bool WriteTaggedWav(const QByteArray &path, const QList<QPair<const char *, QByteArray>> &info,
                           const QList<QPair<const char *, QByteArray>> &frames)
{
    const QString sound = QFile::decodeName(path) + QStringLiteral(".tmp");
    if (!WriteSineWav(sound, 1))
        return false;
    QFile made(sound);
    if (!made.open(QIODevice::ReadOnly))
        return false;
    QByteArray file = made.readAll();
    made.remove();
    QByteArray list = "INFO";
    for (const auto &[id, text] : info)
        list += TestWavParts::chunk(id, text + '\0');
    QByteArray body;
    for (const auto &[id, text] : frames) {
        // The size counts the text-encoding byte; the three zeros are two flag bytes and that
        // encoding byte, 0 for Latin-1.
        const quint32 size = quint32(text.size() + 1);
        body += QByteArray(id, 4) + char(size >> 24) + char(size >> 16) + char(size >> 8) + char(size) +
                QByteArray(3, 0) + text;
    }
    QByteArray syncSafe(4, 0);
    for (int i = 0; i < 4; ++i)
        syncSafe[i] = char((body.size() >> (21 - 7 * i)) & 0x7F);
    file +=
        TestWavParts::chunk("LIST", list) + TestWavParts::chunk("id3 ", "ID3\x03" + QByteArray(2, 0) + syncSafe + body);
    file.replace(4, 4, TestWavParts::le32(quint32(file.size() - 8)));
    // Opened by its raw bytes, so a name that is not UTF-8 stays as given.
    std::FILE *out = std::fopen(path.constData(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(file.constData(), 1, size_t(file.size()), out) == size_t(file.size());
    return std::fclose(out) == 0 && written;
}
