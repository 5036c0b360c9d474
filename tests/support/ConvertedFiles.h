#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>

// Outputs as mp3enc writes them, made by hand: an ID3v2 tag whose first frame is the TXXX "Corvalen source"
// record of the source, "<size> <seconds>.<nine digits of nanoseconds>", then an MP3 whose first frame holds
// an Info header with the length of the audio; a decoded WAV keeps the record in its "id3 " chunk.
namespace ConvertedFiles {

// The record of a source as it is now.
inline QByteArray RecordOf(const QString &source)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(source).constData(), &st) != 0)
        return {};
    return QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec)).rightJustified(9, '0');
}

inline bool SetModified(const QString &path, qint64 seconds, qint64 nanoseconds = 0)
{
    const timespec times[2] = {{time_t(seconds), long(nanoseconds)}, {time_t(seconds), long(nanoseconds)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

inline QByteArray BigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray Synchsafe(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int k = 3; k >= 0; --k, value >>= 7)
        bytes[k] = char(value & 0x7F);
    return bytes;
}

// An ID3v2 tag (version 3 or 4) with the record as its first frame (none when record is empty) and a title.
inline QByteArray Tag(const QByteArray &record, int version = 4)
{
    const auto frame = [version](const char *id, const QByteArray &data) -> QByteArray {
        return QByteArray(id) + (version == 4 ? Synchsafe(quint32(data.size())) : BigEndian(quint32(data.size()))) +
               QByteArray(2, '\0') + data;
    };
    QByteArray frames;
    if (!record.isEmpty())
        frames += frame("TXXX", QByteArray(1, '\0') + "Corvalen source" + '\0' + record);
    frames += frame("TIT2", QByteArray(1, '\0') + "A Song");
    frames += QByteArray(64, '\0'); // padding, as tag writers leave
    return QByteArray("ID3") + char(version) + '\0' + '\0' + Synchsafe(quint32(frames.size())) + frames;
}

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo: 417 bytes a frame.
constexpr int FrameSize = 417;
inline QByteArray Frame()
{
    return QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(FrameSize - 4, '\x55');
}

// The first frame, with an Info header saying how long the audio is from its start.
inline QByteArray InfoFrame(quint32 audioBytes)
{
    QByteArray frame = QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(32, '\0') + "Info" + BigEndian(3) + BigEndian(1) +
                       BigEndian(audioBytes);
    return frame + QByteArray(FrameSize - frame.size(), '\0');
}

inline QByteArray Id3v1()
{
    return QByteArray("TAG") + QByteArray(125, ' ');
}

// An MP3 as mp3enc writes it: the tag, the Info frame and frames more audio, an ID3v1 block if asked.
inline QByteArray Mp3(const QByteArray &record, int frames = 3, bool withId3v1 = false, int version = 4)
{
    QByteArray audio = InfoFrame(quint32(FrameSize * (frames + 1)));
    for (int k = 0; k < frames; ++k)
        audio += Frame();
    return Tag(record, version) + audio + (withId3v1 ? Id3v1() : QByteArray());
}

// An MP3 of another encoder at a constant bitrate: no Info frame, so whether it was cut cannot be told.
inline QByteArray PlainMp3(int frames = 4)
{
    QByteArray audio;
    for (int k = 0; k < frames; ++k)
        audio += Frame();
    return audio;
}

inline QByteArray LittleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray LittleEndian64(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A decoded WAV: format, the "id3 " chunk with the record, a second of silence; RF64 with its ds64 chunk.
inline QByteArray Wav(const QByteArray &record, bool rf64 = false)
{
    const QByteArray format = QByteArray("fmt ") + LittleEndian32(16) +
                              QByteArray::fromHex("0100020044ac000010b1020004001000"); // PCM 44.1 kHz stereo
    QByteArray id3 = Tag(record);
    if (id3.size() % 2)
        id3 += '\0';
    const QByteArray id3Chunk = QByteArray("id3 ") + LittleEndian32(quint32(Tag(record).size())) + id3;
    const QByteArray samples(8000, '\0');
    const QByteArray data = QByteArray("data") + LittleEndian32(rf64 ? 0xFFFFFFFF : quint32(samples.size())) + samples;
    QByteArray body = format + id3Chunk + data;
    if (!rf64)
        return QByteArray("RIFF") + LittleEndian32(quint32(4 + body.size())) + "WAVE" + body;
    const QByteArray ds64Body = LittleEndian64(0) + LittleEndian64(quint64(samples.size())) + LittleEndian64(2000);
    body = QByteArray("ds64") + LittleEndian32(quint32(ds64Body.size())) + ds64Body + body;
    const quint64 riffSize = quint64(4 + body.size());
    body.replace(8, 8, LittleEndian64(riffSize));
    return QByteArray("RF64") + LittleEndian32(0xFFFFFFFF) + "WAVE" + body;
}

inline bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace ConvertedFiles
