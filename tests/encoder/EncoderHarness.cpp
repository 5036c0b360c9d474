/*
 * Helpers for the encoder tests, in three groups. run() starts the encoder with a report pipe on
 * descriptor 3, an optional file-size limit and an optional callback, and the callback fires while
 * the encoder holds its temporary output open. Other functions generate input audio with
 * libsndfile and measure outputs: Goertzel tone share and amplitude, duration, mpg123 frame facts
 * and ID3 tags, and WAV info strings. A last group parses raw bytes (RIFF chunks, ID3v2 tags and
 * frames, the Xing/Info byte count) so tests can tell whether an output file is whole.
 */
#include "EncoderHarness.h"

#include "UniqueFd.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtCore/qtestsupport_core.h>

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace EncoderHarness {

QString encoderPath()
{
    // The directory comes from a compile-time macro, so the path is fixed when the harness is
    // built.
    return QStringLiteral(CORVALEN_BIN_DIR "/mp3enc");
}

namespace {

// The report pipe holds one page, filled with empty lines that the parse skips: the first report waits.
bool fillPipe(int writer)
{
    ::fcntl(writer, F_SETPIPE_SZ, 4096);
    // After the resize to one page, the writer is switched to non-blocking so the fill loop below
    // stops instead of hanging once the pipe is full.
    const int flags = ::fcntl(writer, F_GETFL);
    ::fcntl(writer, F_SETFL, flags | O_NONBLOCK);
    const char newline = '\n';
    // Writes one newline at a time; a full pipe makes write return -1 with EAGAIN, which ends the
    // loop.
    while (::write(writer, &newline, 1) == 1) {
    }
    // Only EAGAIN counts as full; any other error means the pipe could not be filled and no report
    // will be held back.
    const bool full = errno == EAGAIN;
    ::fcntl(writer, F_SETFL, flags); // the encoder shares this flag: its writes must block
    // With the pipe full, the child's first report write blocks until run() starts reading, which
    // keeps the encoder mid-conversion while the callback runs.
    return full;
}

// An unnamed file ("/dir/#123 (deleted)") or a named temporary one among the descriptors of the process.
bool holdsTemporary(qint64 pid)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    // The link of an unlinked file points nowhere, and QDir lists such broken links only with
    // QDir::System.
    const QStringList entries = QDir(fds).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.begin(), entries.end(), [&](const QString &fd) {
        const QString target = QFile::symLinkTarget(fds + QLatin1Char('/') + fd);
        return target.endsWith(QLatin1String(" (deleted)")) || target.endsWith(QLatin1String(".part"));
    });
}

} // namespace

// The report pipe is made with O_CLOEXEC, so the child keeps only the copy that the modifier
// places on descriptor 3. The parent reads every report until end of file, waits up to 120 s for
// the exit and then parses lines of the form "progress status".
Run run(const QStringList &arguments, const RunOptions &options)
{
    Run result;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return result;
    UniqueFd reader(ends[0]);
    UniqueFd writerEnd(ends[1]);
    const int writer = writerEnd.get();
    const qint64 limit = options.fileSizeLimit;
    QProcess process;
    process.setProgram(encoderPath());
    process.setArguments(QStringList{QStringLiteral("--nwh"), QStringLiteral("3")} + arguments);
    // dup2 gives the new descriptor 3 no close-on-exec flag. When the writer already is 3, dup2
    // would change nothing, so the flag is cleared with fcntl instead.
    process.setChildProcessModifier([writer, limit] {
        if (writer == 3)
            fcntl(3, F_SETFD, 0);
        else
            dup2(writer, 3);
        // With RLIMIT_FSIZE set, a write past the limit raises SIGXFSZ, which by default ends the
        // child, so the result can report a crash.
        if (limit > 0) {
            const rlimit size{rlim_t(limit), rlim_t(limit)};
            setrlimit(RLIMIT_FSIZE, &size);
        }
    });
    if (options.namedTemporary) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MP3ENC_NAMED_TEMPORARY"), QStringLiteral("1"));
        process.setProcessEnvironment(environment);
    }
    // Closing the reader before the start leaves the encoder's report writes with no reader at
    // all.
    if (options.closeReportReader)
        reader.reset();
    // The pipe is filled before the start, so the encoder's very first report already blocks.
    const bool holding = options.whileConverting && fillPipe(writer);
    process.start();
    // The parent's copy of the writer must close, or the read loop below never sees end of file
    // and runs until poll times out.
    writerEnd.reset();
    // The callback runs only if a temporary shows up within 30 s; otherwise it is skipped
    // silently.
    if (holding && QTest::qWaitFor([&] { return holdsTemporary(process.processId()); }, 30000))
        options.whileConverting();

    QByteArray reports;
    if (reader) {
        pollfd waiting{reader.get(), POLLIN, 0};
        // Each wait is up to 120 s. The loop ends on a timeout, on end of file (read returns 0) or
        // on a read error.
        while (poll(&waiting, 1, 120000) > 0) {
            char chunk[4096];
            const ssize_t n = ::read(reader.get(), chunk, sizeof chunk);
            if (n <= 0)
                break;
            reports.append(chunk, qsizetype(n));
        }
        // The reader is closed before waiting, so a child still writing reports fails its write
        // instead of blocking on a full pipe.
        reader.reset();
    }
    if (!process.waitForFinished(120000))
        process.kill();
    result.crashed = process.exitStatus() != QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.errorOutput = process.readAllStandardError();
    // Empty lines, including the filler from fillPipe, are skipped. For example "42 0" gives {42,
    // 0}, while "42" has no valid status, so it clears reportsWellFormed and is still appended as
    // {42, 0}.
    for (const QByteArray &line : reports.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> parts = line.split(' ');
        bool progressOk = false;
        bool statusOk = false;
        const int progress = parts.value(0).toInt(&progressOk);
        const int status = parts.value(1).toInt(&statusOk);
        // The flag can only turn false here, so one bad line marks the whole run.
        result.reportsWellFormed = result.reportsWellFormed && parts.size() == 2 && progressOk && statusOk;
        result.reports.append({progress, status});
    }
    // A last line with no newline counts as cut off. Output with no reports at all counts as well
    // formed.
    result.reportsWellFormed = result.reportsWellFormed && (reports.isEmpty() || reports.endsWith('\n'));
    return result;
}

// frames is seconds × rate truncated, so 1.5 s at 44100 Hz gives 66150 frames. Every channel gets
// the same half-scale sample, interleaved at i × channels + c. It returns true only if every frame
// was written and the close succeeded.
bool writeSine(const QString &path, int format, int channels, int rate, double seconds, double frequency)
{
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (sound == nullptr)
        return false;
    const qint64 frames = qint64(seconds * rate);
    std::vector<float> block(std::size_t(frames) * std::size_t(channels));
    for (qint64 i = 0; i < frames; ++i) {
        const float v = float(0.5 * std::sin(2.0 * M_PI * frequency * double(i) / rate));
        for (int c = 0; c < channels; ++c)
            block[std::size_t(i * channels + c)] = v;
    }
    const bool written = sf_writef_float(sound, block.data(), frames) == frames;
    return sf_close(sound) == 0 && written;
}

// Reads the whole file as float. ok is true only when every frame came back; the probe measures
// the first channel only.
Audio readAudio(const QString &path, double probeFrequency)
{
    Audio audio;
    SF_INFO info = {};
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (sound == nullptr)
        return audio;
    std::vector<float> samples(std::size_t(info.frames) * std::size_t(info.channels));
    const sf_count_t got = sf_readf_float(sound, samples.data(), info.frames);
    sf_close(sound);
    audio.ok = got == info.frames;
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.frames = info.frames;
    audio.format = info.format;
    // Goertzel on the first channel: the tone's energy against all of it
    const double w = 2.0 * M_PI * probeFrequency / info.samplerate;
    double s1 = 0.0, s2 = 0.0, total = 0.0;
    for (sf_count_t i = 0; i < got; ++i) {
        const double x = samples[std::size_t(i * info.channels)];
        const double s0 = x + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
        total += x * x;
    }
    // tone is |X|² at the probe frequency. For a pure sine of amplitude A over N samples, |X|² ≈
    // (A·N/2)² and total ≈ A²·N/2, so 2·tone/N divided by total comes out near 1.
    const double tone = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    // Silence or an empty file gives 0 instead of dividing by zero. For a 0.5 sine, rms ≈ 0.5/√2 ≈
    // 0.354.
    audio.toneShare = total > 0.0 && got > 0 ? (2.0 * tone / double(got)) / total : 0.0;
    audio.rms = got > 0 ? std::sqrt(total / double(got)) : 0.0;
    return audio;
}

// Produces raw signed 16-bit PCM, one interleaved channel per frequency, at amplitude 16383. For
// example, -1 becomes 0xFFFF (bytes FF FF), and 16383 becomes 0x3FFF (bytes FF 3F little-endian,
// 3F FF big-endian).
QByteArray toneSamples(const QList<double> &frequencies, int rate, double seconds, bool bigEndian)
{
    const qint64 frames = qint64(seconds * rate);
    QByteArray bytes;
    // Two bytes per sample for each frequency in each frame.
    bytes.reserve(frames * frequencies.size() * 2);
    for (qint64 i = 0; i < frames; ++i) {
        for (const double frequency : frequencies) {
            const auto v = qint16(std::lround(16383.0 * std::sin(2.0 * M_PI * frequency * double(i) / rate)));
            const auto u = quint16(v);
            bytes.append(char(bigEndian ? u >> 8 : u & 0xFF));
            bytes.append(char(bigEndian ? u & 0xFF : u >> 8));
        }
    }
    return bytes;
}

// Like writeSine, except that channel c carries frequencies[c], so the channel count equals the
// list's size. On a failed open it logs libsndfile's last error.
bool writeTones(const QString &path, int format, const QList<double> &frequencies, int rate, double seconds)
{
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = int(frequencies.size());
    info.format = format;
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (sound == nullptr) {
        qWarning() << path << sf_strerror(nullptr);
        return false;
    }
    const qint64 frames = qint64(seconds * rate);
    std::vector<float> block(std::size_t(frames) * std::size_t(info.channels));
    for (qint64 i = 0; i < frames; ++i) {
        for (int c = 0; c < info.channels; ++c)
            block[std::size_t(i * info.channels + c)] =
                float(0.5 * std::sin(2.0 * M_PI * frequencies[c] * double(i) / rate));
    }
    const bool written = sf_writef_float(sound, block.data(), frames) == frames;
    return sf_close(sound) == 0 && written;
}

double toneAmplitude(const QString &path, int channel, double frequency)
{
    SF_INFO info = {};
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (sound == nullptr)
        return -1.0;
    std::vector<double> samples(std::size_t(info.frames) * std::size_t(info.channels));
    const sf_count_t got = sf_readf_double(sound, samples.data(), info.frames);
    sf_close(sound);
    // Returns -1 for a file that will not open, a channel out of range, or less than one second of
    // audio.
    if (channel >= info.channels || got < info.samplerate)
        return -1.0;
    // the middle second: clear of the encoder's start and end
    const sf_count_t from = (got - info.samplerate) / 2;
    const double w = 2.0 * M_PI * frequency / info.samplerate;
    double s1 = 0.0, s2 = 0.0;
    for (sf_count_t i = from; i < from + info.samplerate; ++i) {
        const double s0 = samples[std::size_t(i * info.channels + channel)] + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    // With N = one second of samples, |X| ≈ A·N/2, so the result is about the sine's amplitude A;
    // std::max keeps a tiny negative rounding error out of sqrt.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / info.samplerate;
}

// Uses header facts only: 88200 frames at 44100 Hz give 2.0. It returns -1 when the file will not
// open.
double audioSeconds(const QString &path)
{
    SF_INFO info = {};
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (sound == nullptr)
        return -1.0;
    sf_close(sound);
    return double(info.frames) / info.samplerate;
}

namespace {

QString text(const mpg123_string *s)
{
    // mpg123_string's fill counts the closing zero byte, hence the -1. A null pointer or a zero
    // fill gives a null QString.
    return s != nullptr && s->fill > 0 ? QString::fromUtf8(s->p, qsizetype(s->fill) - 1) : QString();
}

QByteArray field(const char *data, int size)
{
    // ID3v1 fields are fixed-width and need not end in zero, so the length stops at the first zero
    // byte or at the field's size.
    return QByteArray(data, qstrnlen(data, uint(size)));
}

} // namespace

Mp3Facts readMp3(const QString &path)
{
    Mp3Facts facts;
    mpg123_init();
    mpg123_handle *h = mpg123_new(nullptr, nullptr);
    // MPG123_QUIET keeps mpg123's messages off stderr.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(h, QFile::encodeName(path).constData()) != MPG123_OK) {
        mpg123_delete(h);
        return facts;
    }
    int result = MPG123_OK;
    int frames = 0;
    // Walks the frames without decoding them. A format change on a frame still counts as a frame;
    // the loop stops at the end of the stream or on an error.
    while ((result = mpg123_framebyframe_next(h)) == MPG123_OK || result == MPG123_NEW_FORMAT) {
        mpg123_frameinfo info;
        if (mpg123_info(h, &info) != MPG123_OK)
            break;
        ++frames;
        facts.rate = int(info.rate);
        facts.bitrates.insert(info.bitrate);
        facts.modes.insert(info.mode);
        facts.vbr = facts.vbr || info.vbr != MPG123_CBR;
        facts.copyright = info.flags & MPG123_COPYRIGHT;
        facts.original = info.flags & MPG123_ORIGINAL;
    }
    mpg123_id3v1 *v1 = nullptr;
    mpg123_id3v2 *v2 = nullptr;
    if (mpg123_id3(h, &v1, &v2) == MPG123_OK) {
        if (v1 != nullptr) {
            facts.hasV1 = true;
            facts.v1Title = field(v1->title, 30);
            facts.v1Artist = field(v1->artist, 30);
            facts.v1Album = field(v1->album, 30);
            facts.v1Year = field(v1->year, 4);
            facts.v1Comment = field(v1->comment, 28);
            // Under the ID3v1.1 layout, a zero in comment byte 28 means byte 29 is the track
            // number; otherwise the track is 0, and the comment is read as 28 bytes either way.
            facts.v1Track = v1->comment[28] == 0 ? static_cast<unsigned char>(v1->comment[29]) : 0;
            facts.v1Genre = v1->genre;
        }
        // An ID3v2 tag counts only if it has a title, an artist or at least one text frame.
        if (v2 != nullptr && (v2->title || v2->artist || v2->texts > 0)) {
            facts.hasV2 = true;
            facts.v2Title = text(v2->title);
            facts.v2Artist = text(v2->artist);
            facts.v2Album = text(v2->album);
            facts.v2Year = text(v2->year);
            facts.v2Comment = text(v2->comment);
            facts.v2Genre = text(v2->genre);
            // If several TRCK frames exist, the last one wins.
            for (size_t i = 0; i < v2->texts; ++i) {
                if (qstrncmp(v2->text[i].id, "TRCK", 4) == 0)
                    facts.v2Track = text(&v2->text[i].text);
            }
        }
    }
    // ok depends only on finding at least one frame, not on the tags.
    facts.ok = frames > 0;
    mpg123_close(h);
    mpg123_delete(h);
    return facts;
}

// Maps each libsndfile string kind the file carries to its bytes. A file that fails to open gives
// an empty map.
QMap<int, QByteArray> readWavTexts(const QString &path)
{
    QMap<int, QByteArray> texts;
    SF_INFO info = {};
    SNDFILE *sound = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (sound == nullptr)
        return texts;
    for (int kind = SF_STR_FIRST; kind <= SF_STR_LAST; ++kind) {
        if (const char *text = sf_get_string(sound, kind))
            texts.insert(kind, QByteArray(text));
    }
    sf_close(sound);
    return texts;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A failed open and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncates first, and returns true only if every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList leftoverTemporaries(const QString &folder)
{
    // Names starting with a dot count as hidden on Unix, so QDir::Hidden is needed to list them.
    return QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden);
}

// Returns each chunk's four-byte id and its data, skipping the form type at bytes 8 to 11. Any
// inconsistency gives an empty list: a RIFF size other than the file size minus 8, a chunk running
// past the end, or bytes left over after the last chunk.
QList<QPair<QByteArray, QByteArray>> riffChunks(const QByteArray &file)
{
    QList<QPair<QByteArray, QByteArray>> chunks;
    const auto size = [&file](qsizetype at) {
        return qsizetype(quint8(file[at])) | qsizetype(quint8(file[at + 1])) << 8 |
               qsizetype(quint8(file[at + 2])) << 16 | qsizetype(quint8(file[at + 3])) << 24;
    };
    if (file.size() < 12 || !file.startsWith("RIFF") || size(4) != file.size() - 8)
        return {};
    qsizetype at = 12;
    // The loop condition guarantees that a whole 8-byte chunk header is readable before size()
    // reads its length.
    while (at + 8 <= file.size()) {
        const qsizetype length = size(at + 4);
        if (length > file.size() - at - 8)
            return {};
        chunks.append({file.mid(at, 4), file.mid(at + 8, length)});
        // Odd lengths are padded to even. A 5-byte chunk at offset 12 puts the next one at 12 + 8
        // + 5 + 1 = 26.
        at += 8 + length + (length & 1);
    }
    // An odd final chunk without its pad byte leaves at one past the size, which rejects the file.
    return at == file.size() ? chunks : QList<QPair<QByteArray, QByteArray>>{};
}

bool runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program never started. A failure to start, a 60
    // s timeout, a crash or a nonzero exit all log stderr and return false.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return false;
    }
    return true;
}

namespace {

quint32 big32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

// Each byte gives only its low 7 bits. Bytes 00 00 02 01 give 2·128 + 1 = 257.
quint32 syncsafe(const QByteArray &b, qsizetype at)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 7 | (quint8(b[at + i]) & 0x7F);
    return v;
}

} // namespace

// The header is 10 bytes, and its syncsafe size counts neither the header nor a footer. Flag 0x10
// in byte 5 adds a 10-byte footer, so a size of 1000 without one gives the first 1010 bytes;
// left() clamps to the file's length.
QByteArray leadingTag(const QByteArray &file)
{
    if (file.size() < 10 || !file.startsWith("ID3"))
        return {};
    const bool footer = (file[5] & 0x10) != 0;
    return file.left(10 + syncsafe(file, 6) + (footer ? 10 : 0));
}

QList<QPair<QByteArray, QByteArray>> id3Frames(const QByteArray &tag)
{
    QList<QPair<QByteArray, QByteArray>> frames;
    // Only major versions 3 and 4 are parsed; any other version gives no frames.
    if (tag.size() < 10 || (tag[3] != 3 && tag[3] != 4))
        return frames;
    const qsizetype end = 10 + syncsafe(tag, 6);
    if (end > tag.size())
        return {};
    qsizetype at = 10;
    // The walk stops at padding (a zero byte where a frame id would start) or when fewer than 10
    // bytes of tag remain.
    while (at + 10 <= end && tag[at] != 0) {
        // Version 4 frame sizes are syncsafe, while version 3 sizes are plain big-endian. A size
        // that runs past the tag rejects the whole tag.
        const qsizetype size = tag[3] == 4 ? syncsafe(tag, at + 4) : big32(tag, at + 4);
        if (size > end - at - 10)
            return {};
        // Each frame header holds a 4-byte id, a 4-byte size and 2 flag bytes; the flags are not
        // returned.
        frames.append({tag.mid(at, 4), tag.mid(at + 10, size)});
        at += 10 + size;
    }
    return frames;
}

QByteArray sourceRecordOf(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // The record reads "size seconds.nanoseconds" with the nanoseconds padded to 9 digits. A
    // 1234-byte file modified at 12 s and 5 ns gives "1234 12.000000005"; a failed stat gives an
    // empty array.
    return QByteArray::number(qint64(info.st_size)) + ' ' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(info.st_mtim.tv_nsec)).rightJustified(9, '0');
}

QByteArray recordPayload(const QByteArray &record)
{
    // The payload is a zero byte, a fixed label, another zero byte, and then the record.
    return QByteArray(1, '\0') + "Corvalen source" + '\0' + record;
}

bool setModified(const QString &path, qint64 seconds, long nanoseconds)
{
    // Access time and modification time are set to the same value. Flag 0 makes utimensat follow a
    // symlink to its target.
    const timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

qint64 infoFrameBytes(const QByteArray &file)
{
    const qsizetype tag = leadingTag(file).size();
    // the Xing or Info header follows the side information of the first frame: at most 36 bytes in
    const QByteArray first = file.mid(tag, 64);
    qsizetype xing = first.indexOf("Xing");
    if (xing < 0)
        xing = first.indexOf("Info");
    // The flags word at xing+4 must have bit value 2 set, meaning a byte count is present. The
    // size check makes both the flags word and the count readable; otherwise the result is -1.
    if (xing < 0 || xing > 36 || first.size() < xing + 16 || (big32(first, xing + 4) & 2) == 0)
        return -1;
    // A frame count (flag value 1) comes before the byte count when present, so flags of 3 put the
    // count at xing+12, and flags of 2 put it at xing+8.
    return big32(first, xing + 8 + ((big32(first, xing + 4) & 1) != 0 ? 4 : 0));
}

bool mp3IsWhole(const QByteArray &file)
{
    const qint64 bytes = infoFrameBytes(file);
    // Without a byte count to compare against, any non-empty file counts as whole.
    if (bytes < 0)
        return !file.isEmpty();
    const bool v1 = file.size() >= 128 && file.mid(file.size() - 128, 3) == "TAG";
    // A file is whole when its size equals the ID3v2 tag, plus the declared bytes, plus 128 for an
    // ID3v1 trailer. For example, a 1010-byte tag, a count of 50000 and a trailer give 51138.
    return file.size() == leadingTag(file).size() + bytes + (v1 ? 128 : 0);
}

bool wavIsWhole(const QByteArray &file)
{
    if (file.size() < 12 || !file.startsWith("RIFF"))
        return false;
    const qsizetype riff = qsizetype(quint8(file[4])) | qsizetype(quint8(file[5])) << 8 |
                           qsizetype(quint8(file[6])) << 16 | qsizetype(quint8(file[7])) << 24;
    // Compares only the RIFF size field against the file size and does not walk the chunks: a
    // field of 36 matches a 44-byte file.
    return file.size() == riff + 8;
}

} // namespace EncoderHarness
