// The real window over a large list: "Add Directory..." on a folder tree, then Start with an encoder that
// answers at once, so that what is measured is the window's own cost per file.
//
//   scalebench TREE APPDIR OUTDIR JOBS [skip-done]     JOBS: "1" one at a time, "0" all cores
//
// Prints one line: files listed, ms from Start to the end of the run, the process's own processor ms over
// the same span, its peak resident memory in kB, the longest interval in ms between two ticks of a
// 10 ms timer while the run went on, and the number of files skipped. With "skip-done", "Skip files already
// converted" is ticked.
#include "AnsweringDialogs.h"
#include "BatchRun.h"
#include "ConvertPage.h"
#include "DirectoryLister.h"
#include "DirectorySearch.h"
#include "DoneList.h"
#include "FilesPage.h"
#include "FolderInput.h"
#include "FrmVesk.h"
#include "Services.h"
#include "Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double ownCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool skipDone = argc == 6 && qstrcmp(argv[5], "skip-done") == 0;
    if (argc != 5 && !skipDone) {
        std::fprintf(stderr, "usage: scalebench TREE APPDIR OUTDIR JOBS [skip-done]\n");
        return 2;
    }
    QTemporaryDir config;
    // What "&Save" would have kept: the output folder, "Overwrite files." ticked, the simultaneous conversions.
    Settings settings(config.path());
    settings.setValue(SettingKeys::OutDir, QString::fromLocal8Bit(argv[3]));
    settings.setValue(SettingKeys::AdditionOption, QStringLiteral("0\t"));
    settings.setValue(SettingKeys::Jobs, SettingJobs::Parse(QString::fromLocal8Bit(argv[4])));
    if (skipDone)
        settings.setValue(SettingKeys::SkipDone, true);

    Platform::AnsweringDialogs dialogs;
    dialogs.onMessage = [](const QString &, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    dialogs.folder = QString::fromLocal8Bit(argv[1]);
    Platform::PosixDirectoryLister lister;
    Platform::Services services;
    services.dialogs = &dialogs;
    services.lister = &lister;
    services.applicationDirectory = QString::fromLocal8Bit(argv[2]);
    services.settings = &settings;

    FrmVesk window(services);
    window.load({});
    window.show();
    window.filesPage()->setIncludeSubDir(1);

    {
        QEventLoop untilListed;
        QObject::connect(&window.filesPage()->folderInput()->search(), &DirectorySearch::finished, &untilListed,
                         &QEventLoop::quit);
        window.filesPage()->addFolderButton()->click();
        untilListed.exec();
    }
    const int listed = int(window.filesPage()->fileCount());

    QElapsedTimer sinceTick;
    double longestGapMs = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });

    auto *start = window.findChild<QPushButton *>(QStringLiteral("CmdStart"));
    BatchRun &run = window.convertPage()->run();
    QEventLoop untilEnd;
    QObject::connect(&run, &BatchRun::runningChanged, &untilEnd, [&untilEnd](bool running) {
        if (!running)
            untilEnd.quit();
    });
    const double cpuBefore = ownCpuMs();
    QElapsedTimer wall;
    wall.start();
    sinceTick.start();
    tick.start();
    start->click();
    if (run.isRunning())
        untilEnd.exec();
    tick.stop();
    const double wallMs = wall.nsecsElapsed() / 1e6;
    const double cpuMs = ownCpuMs() - cpuBefore;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const DoneList &doneList = window.session().doneList();
    const int done = doneList.count();
    if (done != listed)
        std::fprintf(stderr, "%d files listed, %d in the done list\n", listed, done);
    int skipped = 0;
    for (int i = 0; i < done; ++i)
        skipped += doneList.at(i).outcome == DoneEntry::Outcome::Skipped;
    std::printf("%d %.1f %.1f %ld %.1f %d\n", listed, wallMs, cpuMs, usage.ru_maxrss, longestGapMs, skipped);
    return 0;
}
