// Measures the window's share of a batch: the real Convert page, offscreen, over the files given.
//   batchbench batch APPDIR OUTDIR FILE...   converts the files; prints the wall time in ms
//   batchbench cpu APPDIR OUTDIR FILE...     the same; prints wall ms, our own processor ms (encoders not counted), %
//   batchbench jobs N APPDIR OUTDIR FILE...  converts the files with N encoders at once; prints the wall time in ms
//   batchbench trace CONFIGDIR FILES         writes the checkpoints of FILES converted files; prints wall and
//                                            processor ms per file
#include "AnsweringDialogs.h"
#include "BatchBookkeeping.h"
#include "BatchRun.h"
#include "Desktop.h"
#include "DoneList.h"
#include "OptionLists.h"
#include "RunTrace.h"
#include "Services.h"
#include "Session.h"
#include "Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

// What Start hands the run: the files, the output directory, " -b 128 -m j", overwrite, N encoders.
RunSettings settingsFor(const QString &outputDirectory, const QStringList &files, int jobs)
{
    RunSettings settings;
    settings.options.bitrate = settings.options.minimumBitrate = ListIndex::Bitrate32 + 8; // 128 kbs
    settings.options.highQuality = CheckValue::Clear;
    settings.outputDirectory = Batch::OutputDirectoryOf(outputDirectory);
    settings.overwrite = true;
    settings.simultaneous = jobs;
    for (const QString &file : files)
        settings.files.append({file, {}});
    return settings;
}

double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
           usage.ru_stime.tv_usec / 1e3;
}

int convert(const QStringList &args, bool reportProcessor, int jobs = 1)
{
    QTemporaryDir config;
    Platform::AnsweringDialogs dialogs;
    dialogs.onMessage = [](const QString &, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    Platform::QtDesktop desktop;
    Platform::Services services;
    services.dialogs = &dialogs;
    services.desktop = &desktop;
    services.applicationDirectory = args.at(2);
    Settings settings(config.path());
    services.settings = &settings;
    const QStringList files = args.mid(4);
    Session session(services);
    session.setRunSource({[&] { return settingsFor(args.at(3), files, jobs); }, {}});
    BatchRun &run = session.run();
    run.setHooked(true);

    QElapsedTimer wall;
    const double cpuBefore = processorMs();
    wall.start();
    QEventLoop loop;
    QObject::connect(&run, &BatchRun::runningChanged, &loop, [&loop](bool running) {
        if (!running)
            loop.quit();
    });
    session.start();
    if (run.isRunning())
        loop.exec();
    const double wallMs = double(wall.nsecsElapsed()) / 1e6;
    const double cpuMs = processorMs() - cpuBefore;

    const QList<DoneEntry> &done = session.doneList().entries();
    const int failures = int(std::count_if(
        done.begin(), done.end(), [](const DoneEntry &entry) { return entry.outcome == DoneEntry::Outcome::Failed; }));
    if (done.size() != files.size() || failures > 0) {
        std::fprintf(stderr, "%d of %d files converted\n", int(done.size()) - failures, int(files.size()));
        return 1;
    }
    if (reportProcessor)
        std::printf("%.1f %.1f %.2f\n", wallMs, cpuMs, 100.0 * cpuMs / wallMs);
    else
        std::printf("%.1f\n", wallMs);
    return 0;
}

// The checkpoints one converted file writes, with paths as long as real ones.
QStringList fileCheckpoints(int i)
{
    const QString input = QStringLiteral("/home/someone/Music/Some Artist/Some Album/%1 A Track Title.wav")
                              .arg(i, 2, 10, QLatin1Char('0'));
    const QString stem =
        QStringLiteral("/home/someone/Music/converted/%1 A Track Title").arg(i, 2, 10, QLatin1Char('0'));
    const QString switchText = QStringLiteral(" -b 128 -m j --tt \"A Track Title\" --ta \"Some Artist\" --nwh 3");
    return {Checkpoint::OverallShape(0, i, 199),
            Checkpoint::OverallScale(i, 199),
            Checkpoint::CurrentFile(input),
            Checkpoint::Encoding(),
            Checkpoint::CaptionToolTip(QStringLiteral("Encoding A Track Title ...")),
            Checkpoint::SwitchTextComing(),
            Checkpoint::SwitchText(switchText),
            Checkpoint::OutputPathComing(),
            Checkpoint::OutputDirectoryPathComing(),
            Checkpoint::OutputDirectoryPath(stem),
            Checkpoint::ExtensionComing(),
            Checkpoint::Mp3Output(stem + QStringLiteral(".mp3")),
            Checkpoint::ExistingOutputLookup(),
            Checkpoint::LaunchOutput(stem + QStringLiteral(".mp3")),
            Checkpoint::LaunchResult(42),
            Checkpoint::WaitComing(),
            Checkpoint::WaitOver(false, false, false)};
}

int trace(const QStringList &args)
{
    const int files = args.at(3).toInt();
    RunTrace trace(args.at(2));
    QElapsedTimer wall;
    const double cpuBefore = processorMs();
    wall.start();
    for (int i = 0; i < files; ++i) {
        for (const QString &text : fileCheckpoints(i % 100))
            trace.checkpoint(text);
    }
    std::printf("%.3f %.3f\n", double(wall.nsecsElapsed()) / 1e6 / files, (processorMs() - cpuBefore) / files);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QStringLiteral("batch") && args.size() >= 5)
        return convert(args, false);
    if (mode == QStringLiteral("cpu") && args.size() >= 5)
        return convert(args, true);
    if (mode == QStringLiteral("jobs") && args.size() >= 6)
        return convert(args.mid(0, 1) + args.mid(2), false, args.at(2).toInt());
    if (mode == QStringLiteral("trace") && args.size() == 4)
        return trace(args);
    std::fputs(
        "usage: batchbench batch|cpu APPDIR OUTDIR FILE... | jobs N APPDIR OUTDIR FILE... | trace CONFIGDIR FILES\n",
        stderr);
    return 2;
}
