// The output reader of "Skip files already converted": what an MP3 or a decoded WAV tells of the source it was
// made from (its record) and whether it is whole.
//
// Input: the first byte picks the kind (even: MP3, odd: WAV); the rest is the output file, written to a memory
// file that the reader looks at by its path, as it looks at an output on the disk.
// What must hold: no crash and no read outside the file; the size read is the file's; an empty file is never
// whole; a record reads back from its own text; two looks at one file see the same.
#include "FuzzCheck.h"
#include "OutputCheck.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

std::string RecordText(const OutputCheck::SourceStamp &stamp)
{
    std::string nanoseconds = std::to_string(stamp.nanoseconds);
    nanoseconds.insert(0, 9 - std::min<size_t>(9, nanoseconds.size()), '0');
    return std::to_string(stamp.size) + ' ' + std::to_string(stamp.seconds) + '.' + nanoseconds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const OutputCheck::Kind kind = data[0] % 2 == 0 ? OutputCheck::Kind::Mp3 : OutputCheck::Kind::Wav;
    const int fd = ::memfd_create("output", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    const std::size_t length = size - 1;
    std::size_t written = 0;
    while (written < length) {
        const ssize_t n = ::write(fd, data + 1 + written, length - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    const OutputCheck::OutputFacts facts = OutputCheck::LookAtOutput(path, kind);
    FUZZ_CHECK(facts.regular);
    FUZZ_CHECK(facts.size == qint64(written));
    FUZZ_CHECK(written > 0 || !facts.whole);
    if (facts.record) {
        FUZZ_CHECK(facts.record->nanoseconds >= 0 && facts.record->nanoseconds <= 999999999);
        FUZZ_CHECK(OutputCheck::ParseRecord(RecordText(*facts.record)) == facts.record);
    }
    const OutputCheck::OutputFacts again = OutputCheck::LookAtOutput(path, kind);
    FUZZ_CHECK(again.whole == facts.whole && again.record == facts.record);
    ::close(fd);
    return 0;
}
