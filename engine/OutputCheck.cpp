#include "OutputCheck.h"

#include "UniqueFd.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace OutputCheck {

namespace {

constexpr std::string_view RecordDescription = "Corvalen source";
// One look reads at most this much: a tag's first frame, an audio frame's headers, a chunk's header.
constexpr qint64 LookSize = 4096;
// The chunks of a WAV walked in search of its "id3 " chunk; ours has four.
constexpr int MaxChunks = 64;
// How far after its ID3v2 tag an MP3's first audio frame is looked for.
constexpr qint64 FrameSearch = 4096;

quint32 bigEndian32(std::string_view bytes, size_t at)
{
    quint32 value = 0;
    for (size_t k = 0; k < 4; ++k)
        value = (value << 8) | quint8(bytes[at + k]);
    return value;
}

quint64 littleEndian(std::string_view bytes, size_t at, size_t count)
{
    quint64 value = 0;
    for (size_t k = count; k-- > 0;)
        value = (value << 8) | quint8(bytes[at + k]);
    return value;
}

// An ID3v2 size: seven bits a byte; a byte with its high bit set makes it no size at all.
std::optional<quint32> synchsafe(std::string_view bytes, size_t at)
{
    quint32 value = 0;
    for (size_t k = 0; k < 4; ++k) {
        const quint8 byte = quint8(bytes[at + k]);
        if (byte & 0x80)
            return std::nullopt;
        value = (value << 7) | byte;
    }
    return value;
}

std::optional<qint64> digits(std::string_view text)
{
    // Eighteen digits always fit: no overflow whatever the text.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A regular file opened for a few reads. O_NONBLOCK: should the name have become a FIFO or a device
// between the look and the open, the open returns at once and the check below refuses it.
class LookedAtFile
{
public:
    LookedAtFile(const QByteArray &path, const struct stat &looked)
    {
        UniqueFd fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened
        {};
        if (!fd || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != looked.st_dev ||
            opened.st_ino != looked.st_ino)
            return;
        m_fd = std::move(fd);
        m_size = opened.st_size;
    }

    bool isOpen() const { return m_fd.valid(); }
    qint64 size() const { return m_size; }

    std::string read(qint64 offset, qint64 count) const
    {
        std::string bytes;
        if (offset < 0 || offset >= m_size)
            return bytes;
        bytes.resize(size_t(std::min(count, m_size - offset)));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::pread(m_fd.get(), bytes.data() + got, bytes.size() - got, off_t(offset + qint64(got)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += size_t(n);
        }
        bytes.resize(got);
        return bytes;
    }

    // count bytes at offset, taken from head (the file's first bytes) when it holds them.
    std::string bytesAt(const std::string &head, qint64 offset, qint64 count) const
    {
        if (offset >= 0 && offset + count <= qint64(head.size()))
            return head.substr(size_t(offset), size_t(count));
        return read(offset, count);
    }

private:
    UniqueFd m_fd;
    qint64 m_size = 0;
};

// The record, when the first frame of the tag (which starts with "ID3") is ours.
std::optional<SourceStamp> recordInTag(std::string_view tag)
{
    if (tag.size() < 10 || tag.substr(0, 3) != "ID3")
        return std::nullopt;
    const int version = quint8(tag[3]);
    if (version != 3 && version != 4)
        return std::nullopt;
    size_t at = 10;
    if (quint8(tag[5]) & 0x40) { // an extended header comes before the first frame
        if (tag.size() < 14)
            return std::nullopt;
        if (version == 3) {
            at += 4 + bigEndian32(tag, 10);
        } else {
            const std::optional<quint32> size = synchsafe(tag, 10);
            if (!size)
                return std::nullopt;
            at += *size;
        }
    }
    if (tag.size() < at + 10 || tag.substr(at, 4) != "TXXX")
        return std::nullopt;
    const std::optional<quint32> frameSize = version == 4 ? synchsafe(tag, at + 4) : bigEndian32(tag, at + 4);
    const quint16 frameFlags = quint16((quint8(tag[at + 8]) << 8) | quint8(tag[at + 9]));
    // Compressed, encrypted or with a length of its own: no frame mp3enc writes.
    const quint16 unusual = version == 4 ? 0x000D : 0x00C0;
    if (!frameSize || (frameFlags & unusual) || tag.size() < at + 10 + *frameSize)
        return std::nullopt;
    const std::string_view frame = tag.substr(at + 10, *frameSize);
    if (frame.empty() || frame[0] != '\0') // ISO-8859-1
        return std::nullopt;
    const size_t descriptionEnd = frame.find('\0', 1);
    if (descriptionEnd == std::string_view::npos || frame.substr(1, descriptionEnd - 1) != RecordDescription)
        return std::nullopt;
    std::string_view text = frame.substr(descriptionEnd + 1);
    text = text.substr(0, text.find('\0'));
    return ParseRecord(text);
}

bool isFrameHeader(std::string_view bytes, size_t at)
{
    if (bytes.size() < at + 4)
        return false;
    const quint8 b1 = quint8(bytes[at + 1]);
    const quint8 b2 = quint8(bytes[at + 2]);
    return quint8(bytes[at]) == 0xFF && (b1 & 0xE0) == 0xE0 && ((b1 >> 3) & 3) != 1 && ((b1 >> 1) & 3) != 0 &&
           (b2 >> 4) != 15 && ((b2 >> 2) & 3) != 3;
}

// The "bytes" field of a Xing or Info header in the audio frame at the start of frame: the length of the
// audio from that frame on.
std::optional<quint32> xingBytes(std::string_view frame)
{
    const quint8 b1 = quint8(frame[1]);
    if (((b1 >> 1) & 3) != 1) // Layer III only
        return std::nullopt;
    const bool mpeg1 = ((b1 >> 3) & 3) == 3;
    const bool mono = ((quint8(frame[3]) >> 6) & 3) == 3;
    const size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const bool protectedByCrc = (b1 & 1) == 0;
    for (const size_t at : {4 + sideInfo, 4 + sideInfo + 2}) {
        if (at != 4 + sideInfo && !protectedByCrc)
            break;
        if (frame.size() < at + 8)
            return std::nullopt;
        const std::string_view name = frame.substr(at, 4);
        if (name != "Xing" && name != "Info")
            continue;
        const quint32 flags = bigEndian32(frame, at + 4);
        size_t field = at + 8;
        if (flags & 1)
            field += 4; // the frame count comes first
        if (!(flags & 2) || frame.size() < field + 4)
            return std::nullopt;
        return bigEndian32(frame, field);
    }
    return std::nullopt;
}

// The size an ID3v2 tag at the start of head takes, header and footer included; 0 without one.
std::optional<qint64> tagSizeOf(std::string_view head)
{
    if (head.size() < 10 || head.substr(0, 3) != "ID3")
        return 0;
    const std::optional<quint32> size = synchsafe(head, 6);
    if (!size)
        return std::nullopt;
    const bool footer = quint8(head[3]) == 4 && (quint8(head[5]) & 0x10);
    return 10 + qint64(*size) + (footer ? 10 : 0);
}

bool mp3IsWhole(const LookedAtFile &file, const std::string &head)
{
    const std::optional<qint64> tagSize = tagSizeOf(head);
    // A file that ends within its tag, or right after it, holds no audio.
    if (!tagSize || file.size() <= *tagSize)
        return false;
    const std::string after = file.bytesAt(head, *tagSize, std::min(FrameSearch, file.size() - *tagSize));
    size_t at = 0;
    while (at < after.size() && !isFrameHeader(after, at))
        ++at;
    // Without a Xing or Info header (a constant bitrate of another encoder) a cut cannot be told.
    const std::optional<quint32> bytes =
        at < after.size() ? xingBytes(std::string_view(after).substr(at)) : std::optional<quint32>();
    if (!bytes)
        return true;
    const qint64 id3v1 = file.size() >= 128 && file.read(file.size() - 128, 3) == "TAG" ? 128 : 0;
    return file.size() == *tagSize + qint64(at) + qint64(*bytes) + id3v1;
}

void lookAtWav(const LookedAtFile &file, const std::string &head, OutputFacts &facts)
{
    if (head.size() < 12 || head.compare(8, 4, "WAVE") != 0)
        return;
    std::optional<quint64> dataSize; // RF64: the data chunk's size is in the ds64 chunk
    quint64 riffSize = 0;
    if (head.compare(0, 4, "RIFF") == 0) {
        riffSize = littleEndian(head, 4, 4);
    } else if (head.compare(0, 4, "RF64") == 0 && head.size() >= 36 && head.compare(12, 4, "ds64") == 0) {
        riffSize = littleEndian(head, 20, 8);
        dataSize = littleEndian(head, 28, 8);
    } else {
        return;
    }
    facts.whole = riffSize + 8 == quint64(file.size());

    qint64 at = 12;
    for (int n = 0; n < MaxChunks && at + 8 <= file.size(); ++n) {
        const std::string header = file.bytesAt(head, at, 8);
        if (header.size() < 8)
            return;
        quint64 size = littleEndian(header, 4, 4);
        if (dataSize && header.compare(0, 4, "data") == 0 && size == 0xFFFFFFFF)
            size = *dataSize;
        if (header.compare(0, 4, "id3 ") == 0 || header.compare(0, 4, "ID3 ") == 0) {
            facts.record = recordInTag(file.bytesAt(head, at + 8, std::min<qint64>(qint64(size), LookSize)));
            return;
        }
        if (size > quint64(file.size()))
            return;
        at += 8 + qint64(size) + qint64(size & 1);
    }
}

bool isNewer(const timespec &a, const SourceStamp &b)
{
    return a.tv_sec != b.seconds ? a.tv_sec > b.seconds : a.tv_nsec > b.nanoseconds;
}

} // namespace

std::optional<SourceStamp> ParseRecord(std::string_view text)
{
    const size_t blank = text.find(' ');
    const size_t dot = text.find('.', blank == std::string_view::npos ? 0 : blank);
    if (blank == std::string_view::npos || dot == std::string_view::npos || text.size() - dot - 1 != 9)
        return std::nullopt;
    std::string_view seconds = text.substr(blank + 1, dot - blank - 1);
    const bool negative = !seconds.empty() && seconds[0] == '-';
    if (negative)
        seconds.remove_prefix(1);
    const std::optional<qint64> size = digits(text.substr(0, blank));
    const std::optional<qint64> whole = digits(seconds);
    const std::optional<qint64> nanoseconds = digits(text.substr(dot + 1));
    if (!size || !whole || !nanoseconds)
        return std::nullopt;
    return SourceStamp{*size, negative ? -*whole : *whole, *nanoseconds};
}

std::optional<SourceFacts> SourceOf(const struct stat &st)
{
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    return SourceFacts{{quint64(st.st_dev), quint64(st.st_ino)},
                       {qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)}};
}

std::optional<SourceFacts> LookAtSource(const QString &path)
{
    struct stat st
    {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return SourceOf(st);
}

std::optional<FileIdentity> IdentityOf(const QString &path)
{
    struct stat st
    {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

OutputFacts LookAtOutput(const QString &path, Kind kind, bool readContent)
{
    OutputFacts facts;
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st
    {};
    if (path.isEmpty() || ::stat(encoded.constData(), &st) != 0)
        return facts;
    facts.found = true;
    facts.identity = {quint64(st.st_dev), quint64(st.st_ino)};
    if (!S_ISREG(st.st_mode))
        return facts;
    facts.regular = true;
    facts.size = st.st_size;
    facts.modified = st.st_mtim;
    if (!readContent || st.st_size == 0)
        return facts; // an empty file is never whole: nothing to read
    const LookedAtFile file(encoded, st);
    if (!file.isOpen())
        return facts; // what cannot be read cannot be told whole
    const std::string head = file.read(0, LookSize);
    if (kind == Kind::Mp3) {
        facts.record = recordInTag(head);
        facts.whole = mp3IsWhole(file, head);
    } else {
        lookAtWav(file, head, facts);
    }
    facts.size = file.size();
    return facts;
}

bool IsUpToDate(const OutputFacts &output, const SourceFacts &source)
{
    if (!output.regular || !output.whole)
        return false;
    if (output.record)
        return *output.record == source.stamp;
    return isNewer(output.modified, source.stamp);
}

} // namespace OutputCheck
