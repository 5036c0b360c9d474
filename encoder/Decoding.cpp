#include "Decoding.h"

#include "Arguments.h"
#include "Failure.h"
#include "InputFile.h"
#include "Interruption.h"
#include "Mp3Decoder.h"
#include "OutputFile.h"
#include "Reporter.h"
#include "TagText.h"
#include "WavWriter.h"

#include <memory>
#include <optional>
#include <vector>

namespace {
constexpr std::size_t kBlockBytes = 1 << 18;
}

std::vector<std::string> decodeFile(const Arguments &arguments, Reporter &reporter)
{
    InputFile input(arguments.input);
    Mp3Decoder decoder(input);
    std::vector<short> block(kBlockBytes / sizeof(short));
    auto *bytes = reinterpret_cast<unsigned char *>(block.data());

    // The first block tells the format; nothing is created before there is audio to write.
    std::size_t got = decoder.read(bytes, kBlockBytes);
    if (got == 0)
        throw Failure(Status::InputUnreadable, aboutFile(input.path(), "holds no MPEG audio frames"));
    std::vector<std::string> notes;
    TagTexts copied;
    if (arguments.copyTags) {
        TagCollector collector(copied, notes, input.path(), "tags");
        decoder.collectTags(collector);
    }
    OutputFile output(arguments.output, input.info(), OutputFile::Content::Wav);
    WavWriter wav(output, int(decoder.sampleRate()), decoder.channels());
    wav.setTags(arguments.tags.over(copied), notes);
    const std::size_t frameBytes = sizeof(short) * std::size_t(decoder.channels());
    while (got > 0) {
        wav.write(block.data(), std::int64_t(got / frameBytes));
        reporter.progress(decoder.position(), input.size());
        Interruption::throwIfRequested();
        got = decoder.read(bytes, kBlockBytes);
    }
    wav.finish();
    output.commit();
    return notes;
}
