// Times "Add Directory..." of the real window over a folder tree against `find <tree> -iname '*.wav'`,
// round by round, and reports the medians, their ratio, how long the window went without handling its
// events while the list filled, and the peak memory with every file listed. A search runs on the event
// loop: it is timed from the click until its end has been reported and the list has been laid out.
//
//   searchbench <tree> [rounds]
#include "AnsweringDialogs.h"
#include "DirectoryLister.h"
#include "DirectorySearch.h"
#include "FilesPage.h"
#include "FolderInput.h"
#include "FrmVesk.h"
#include "Services.h"
#include "Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QQueue>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Cost
{
    double wallMs = 0;
    double cpuMs = 0; // user and system time: steadier than wall time on a machine that is busy elsewhere
};

double cpuMsOf(const rusage &usage)
{
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double ownCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return cpuMsOf(usage);
}

double childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return cpuMsOf(usage);
}

Cost timeFind(const QString &tree)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    const double cpuBefore = childrenCpuMs();
    QElapsedTimer clock;
    clock.start();
    find.start(QStringLiteral("find"), {tree, QStringLiteral("-iname"), QStringLiteral("*.wav")});
    find.waitForFinished(-1);
    return {clock.nsecsElapsed() / 1e6, childrenCpuMs() - cpuBefore};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: searchbench <tree> [rounds]\n");
        return 2;
    }
    const QString tree = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    QTemporaryDir config;
    Platform::AnsweringDialogs dialogs;
    dialogs.onMessage = [](const QString &, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    };
    dialogs.folder = tree;
    Platform::PosixDirectoryLister lister;
    Platform::Services services;
    services.dialogs = &dialogs;
    services.lister = &lister;
    Settings settings(config.path());
    services.settings = &settings;
    services.applicationDirectory = QCoreApplication::applicationDirPath();

    FrmVesk window(services);
    window.load({});
    window.show();
    window.filesPage()->setIncludeSubDir(1);
    const FileList &list = window.filesPage()->files();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    // A zero-interval timer runs once per pass of the event loop: the longest gap between two runs is the
    // longest the window kept a key press or a repaint waiting.
    QElapsedTimer sinceLastPass;
    double longestGapMs = 0;
    int listUpdates = 0;
    int lastCount = 0;
    QTimer pass;
    pass.setInterval(0);
    QObject::connect(&pass, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceLastPass.nsecsElapsed() / 1e6);
        sinceLastPass.restart();
        if (list.count() != lastCount) {
            lastCount = list.count();
            ++listUpdates;
        }
    });

    DirectorySearch &searcher = window.filesPage()->folderInput()->search();
    auto search = [&] {
        window.filesPage()->CmdClear_Click();
        QCoreApplication::processEvents();
        QEventLoop untilEnd;
        QObject::connect(&searcher, &DirectorySearch::finished, &untilEnd, &QEventLoop::quit);
        const double cpuBefore = ownCpuMs();
        QElapsedTimer clock;
        clock.start();
        window.filesPage()->addFolderButton()->click();
        untilEnd.exec();
        QCoreApplication::processEvents(); // the last layout and repaint
        return Cost{clock.nsecsElapsed() / 1e6, ownCpuMs() - cpuBefore};
    };

    QList<double> findMs, searchMs, findCpuMs, searchCpuMs;
    timeFind(tree); // warm the cache for both
    search();
    for (int round = 0; round < rounds; ++round) {
        const Cost found = timeFind(tree);
        const Cost searched = search();
        findMs.append(found.wallMs);
        findCpuMs.append(found.cpuMs);
        searchMs.append(searched.wallMs);
        searchCpuMs.append(searched.cpuMs);
    }
    // One more search with the probe, which costs a little per pass and so stays out of the timing.
    sinceLastPass.start();
    pass.start();
    search();
    pass.stop();
    const int listed = list.count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double findMedian = median(findMs);
    const double searchMedian = median(searchMs);
    std::printf("files listed            %d (message boxes: %d)\n", listed, int(dialogs.messages.size()));
    std::printf("                        wall time   processor time (medians of %d)\n", rounds);
    std::printf("find -iname '*.wav'     %6.1f ms   %6.1f ms\n", findMedian, median(findCpuMs));
    std::printf("Add Directory...        %6.1f ms   %6.1f ms\n", searchMedian, median(searchCpuMs));
    std::printf("ratio                   %6.2f      %6.2f      (goal: 2 or less)\n", searchMedian / findMedian,
                median(searchCpuMs) / median(findCpuMs));
    std::printf("longest event gap       %.1f ms (goal: under 50); the list grew %d times in the last search\n",
                longestGapMs, listUpdates);
    std::printf("peak memory             %.1f MB (goal: under 150)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
