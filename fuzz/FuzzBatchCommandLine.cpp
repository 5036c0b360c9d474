// corvalen-batch's command line: ParseBatchCommandLine on any words.
//
// Fields (see FuzzInput.h): the arguments, one a field, as bytes (a name need not be UTF-8).
// What must hold: bad usage gives a reason that makes one line of valid UTF-8; a command line to run has
// sources, each a whole argument given, none empty, in the order given, and values in their ranges; and "--"
// before those sources gives them back unchanged as sources.
#include "BatchCommandLine.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <QByteArrayView>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Fuzz::Fields fields(data, size);
    QList<QByteArray> arguments;
    for (qsizetype i = 0; i < fields.count() && size > 0; ++i)
        arguments.append(fields.bytes(i));

    const BatchParse parse = ParseBatchCommandLine(arguments);
    if (parse.action == BatchParse::Action::BadUsage) {
        const QByteArray line = UsageErrorLine(parse.error);
        FUZZ_CHECK(!parse.error.isEmpty());
        FUZZ_CHECK(line.endsWith('\n') && line.count('\n') == 1);
        FUZZ_CHECK(QByteArrayView(line).isValidUtf8());
        return 0;
    }
    if (parse.action != BatchParse::Action::Run)
        return 0;

    const BatchCommandLine &line = parse.commandLine;
    FUZZ_CHECK(!line.sources.isEmpty());
    qsizetype next = 0; // the sources stand among the arguments in their order
    for (const QByteArray &source : line.sources) {
        FUZZ_CHECK(!source.isEmpty());
        while (next < arguments.size() && arguments[next] != source)
            ++next;
        FUZZ_CHECK(next < arguments.size());
        ++next;
    }
    if (line.jobs)
        FUZZ_CHECK(*line.jobs >= 0 && *line.jobs <= MaximumJobs);
    if (line.shard)
        FUZZ_CHECK(line.shard->count > 0 && line.shard->index < line.shard->count);
    if (line.outputDirectory)
        FUZZ_CHECK(!line.outputDirectory->isEmpty());

    const BatchParse again = ParseBatchCommandLine(QList<QByteArray>{"--"} + line.sources);
    FUZZ_CHECK(again.action == BatchParse::Action::Run);
    FUZZ_CHECK(again.commandLine.sources == line.sources);
    return 0;
}
