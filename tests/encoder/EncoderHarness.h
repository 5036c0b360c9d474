#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Runs the real mp3enc with a real pipe as its report descriptor 3, and makes and reads back audio files.
namespace EncoderHarness {

struct Run
{
    int exitCode = -1;
    bool crashed = false;
    QList<QPair<int, int>> reports; // (progress, status) in the order written
    bool reportsWellFormed = true;
    QByteArray errorOutput;
};

struct RunOptions
{
    qint64 fileSizeLimit = 0;       // RLIMIT_FSIZE of the child, 0 for none
    bool closeReportReader = false; // the window has gone before the encoder writes
    bool namedTemporary = false;    // as on a file system without unnamed files (FAT, many network shares)
    // Called once the encoder holds its temporary output and waits for room to send its first report: a
    // moment known to lie between the output's check at the start and the move of the result into place.
    // Not called when that moment never comes.
    std::function<void()> whileConverting;
};

QString encoderPath();
Run run(const QStringList &arguments, const RunOptions &options = {});

// A sine of `frequency` Hz in every channel, written by libsndfile in `format` (SF_FORMAT_* bits).
bool writeSine(const QString &path, int format, int channels, int rate, double seconds, double frequency);

struct Audio
{
    bool ok = false;
    int rate = 0;
    int channels = 0;
    qint64 frames = 0;
    int format = 0;
    double toneShare = 0.0; // share of the energy of the first channel at the probe frequency
    double rms = 0.0;
};
Audio readAudio(const QString &path, double probeFrequency);

// Channel c holds a sine of frequencies[c] Hz at half of full scale, as 16-bit PCM samples in the byte order of
// WAV (little-endian) or AIFF (big-endian), for files whose chunks a test lays out by hand.
QByteArray toneSamples(const QList<double> &frequencies, int rate, double seconds, bool bigEndian);
// The same tones written by libsndfile in `format` (SF_FORMAT_* bits).
bool writeTones(const QString &path, int format, const QList<double> &frequencies, int rate, double seconds);
// The amplitude of a sine of `frequency` Hz in one channel of an audio file, measured over its middle second (a
// whole number of cycles for a whole number of hertz); -1 when the file cannot be read.
double toneAmplitude(const QString &path, int channel, double frequency);
// Seconds of audio in a file libsndfile reads, -1 when it cannot.
double audioSeconds(const QString &path);

struct Mp3Facts
{
    bool ok = false;
    int rate = 0;
    QSet<int> bitrates; // of the audio frames
    QSet<int> modes;    // MPG123_M_*
    bool vbr = false;
    bool copyright = false;
    bool original = false;
    // ID3 texts as libmpg123 hands them to players (UTF-8)
    QString v2Title, v2Artist, v2Album, v2Year, v2Comment, v2Genre, v2Track;
    QByteArray v1Title, v1Artist, v1Album, v1Year, v1Comment;
    int v1Genre = -1;
    int v1Track = 0;
    bool hasV1 = false;
    bool hasV2 = false;
};
Mp3Facts readMp3(const QString &path);

// The texts libsndfile reads from a WAV file's LIST/INFO chunk, by SF_STR_* kind, as raw bytes.
QMap<int, QByteArray> readWavTexts(const QString &path);

QByteArray fileBytes(const QString &path);
// The top-level chunks of a RIFF file, in order; empty when their sizes do not add up to the file exactly.
QList<QPair<QByteArray, QByteArray>> riffChunks(const QByteArray &file);
bool writeBytes(const QString &path, const QByteArray &bytes);
QStringList leftoverTemporaries(const QString &folder);
// Runs a reference tool (flac, opusenc) to its end; false with a warning when it fails.
bool runTool(const QString &program, const QStringList &arguments);

// The ID3v2 tag at the start of a file as it stands (header, frames, footer); empty without one.
QByteArray leadingTag(const QByteArray &file);
// The frames of an ID3v2.3 or 2.4 tag in order, (id, payload), up to the padding; empty when they do not add up.
QList<QPair<QByteArray, QByteArray>> id3Frames(const QByteArray &tag);
// What an output must record of its source: "<size> <seconds>.<nanoseconds>" as stat tells them.
QByteArray sourceRecordOf(const QString &path);
// The payload of the TXXX frame that holds a record.
QByteArray recordPayload(const QByteArray &record);
// Sets a file's modification time to the nanosecond.
bool setModified(const QString &path, qint64 seconds, long nanoseconds);
// The byte count ("bytes", flag 2) of the Xing/Info frame that follows an MP3's leading tag; -1 without one.
qint64 infoFrameBytes(const QByteArray &file);
// Whole as the window tells it: an MP3 is its leading tag, the byte count of its Xing/Info frame and an ID3v1
// tag where it ends in one (without such a frame, any MP3 that is not empty); a WAV file is its RIFF size and 8.
bool mp3IsWhole(const QByteArray &file);
bool wavIsWhole(const QByteArray &file);

} // namespace EncoderHarness
