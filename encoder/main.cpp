#include "Arguments.h"
#include "Decoding.h"
#include "Encoding.h"
#include "Failure.h"
#include "Interruption.h"
#include "PrintTags.h"
#include "Reporter.h"
#include "UniqueFd.h"
#include "Usage.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

// With standard error closed, a file we open would take its number and receive our messages.
void keepStandardDescriptorsOpen()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            UniqueFd opened(::open("/dev/null", O_RDWR));
            if (opened.get() == fd)
                opened.release(); // took the free number itself: it stays open
            else if (opened)
                ::dup2(opened.get(), fd);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    Reporter reporter(findReportDescriptor(args)); // before any file of ours can take the number
    keepStandardDescriptorsOpen();
    std::signal(SIGPIPE, SIG_IGN); // the window may go away: finish the file without reports
    std::signal(SIGXFSZ, SIG_IGN); // a size limit is a write error we clean up after, not a sudden death
    Interruption::install();

    try {
        const Arguments arguments = parseArguments(args);
        if (arguments.help || arguments.version || arguments.genreList) {
            if (arguments.help)
                printUsage(stdout);
            if (arguments.version)
                printVersions(stdout);
            if (arguments.genreList)
                printGenres(stdout);
            return 0;
        }
        if (arguments.printTags)
            return printTags(arguments, stdout);
        const std::vector<std::string> notes =
            arguments.decode ? decodeFile(arguments, reporter) : encodeFile(arguments, reporter);
        // only after success: a failure keeps its one line on standard error
        for (const std::string &note : notes)
            std::fprintf(stderr, "mp3enc: %s\n", note.c_str());
        reporter.finished();
        return 0;
    } catch (const Failure &failure) {
        std::fprintf(stderr, "mp3enc: %s\n", failure.what());
        reporter.failed(failure.status());
        if (Interruption::requested()) {
            std::signal(Interruption::signalNumber(), SIG_DFL);
            std::raise(Interruption::signalNumber());
        }
        return int(failure.status());
    } catch (const std::bad_alloc &) {
        std::fputs("mp3enc: out of memory\n", stderr);
        reporter.failed(Status::CodecError);
        return int(Status::CodecError);
    }
}
