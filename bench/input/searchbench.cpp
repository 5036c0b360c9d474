// Times "Add Directory..." of the real window over a folder tree against `find <tree> -iname '*.wav'`,
// round by round, and reports the medians, their ratio, how long the window went without handling its
// events while the list filled, and the peak memory with every file listed.
//
//   searchbench <tree> [rounds]
#include "Dialogs.h"
#include "DirectoryLister.h"
#include "FilesPage.h"
#include "FrmVesk.h"
#include "Services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QQueue>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The folder chooser answers with the tree; a message box (there should be none) is counted.
class BenchDialogs final : public Platform::Dialogs
{
public:
    QString folder;
    int messages = 0;

    int messageBox(QWidget *, const QString &text, int, const QString &) override
    {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Platform::AnswerOk;
    }
    QStringList openFileNames(QWidget *, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &) override { return folder; }
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double timeFind(const QString &tree)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    find.start(QStringLiteral("find"), {tree, QStringLiteral("-iname"), QStringLiteral("*.wav")});
    find.waitForFinished(-1);
    return clock.nsecsElapsed() / 1e6;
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
    BenchDialogs dialogs;
    dialogs.folder = tree;
    Platform::PosixDirectoryLister lister;
    Platform::Services services;
    services.dialogs = &dialogs;
    services.lister = &lister;
    services.configDirectory = config.path();
    services.applicationDirectory = QCoreApplication::applicationDirPath();

    FrmVesk window(services);
    window.load({});
    window.show();
    window.filesPage()->setIncludeSubDir(1);
    QListWidget *list = window.filesPage()->fileList();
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
        if (list->count() != lastCount) {
            lastCount = list->count();
            ++listUpdates;
        }
    });

    auto search = [&] {
        window.filesPage()->CmdClear_Click();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        window.filesPage()->addFolderButton()->click();
        const double ms = clock.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents(); // the last layout and repaint
        return ms;
    };

    // What the yields cost by themselves: one pass of the event loop per listed file, nothing pending.
    QElapsedTimer idle;
    idle.start();
    for (int i = 0; i < 30000; ++i)
        QCoreApplication::processEvents();
    const double idleYieldsMs = idle.nsecsElapsed() / 1e6;

    QList<double> findMs, searchMs;
    timeFind(tree); // warm the cache for both
    search();
    for (int round = 0; round < rounds; ++round) {
        findMs.append(timeFind(tree));
        searchMs.append(search());
    }
    // One more search with the probe, which costs a little per pass and so stays out of the timing.
    sinceLastPass.start();
    pass.start();
    search();
    pass.stop();
    const int listed = list->count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double findMedian = median(findMs);
    const double searchMedian = median(searchMs);
    std::printf("files listed            %d (message boxes: %d)\n", listed, dialogs.messages);
    std::printf("find -iname '*.wav'     %.1f ms (median of %d)\n", findMedian, rounds);
    std::printf("Add Directory...        %.1f ms (median of %d)\n", searchMedian, rounds);
    std::printf("ratio                   %.2f (goal: 3 or less)\n", searchMedian / findMedian);
    std::printf("30000 idle yields       %.1f ms\n", idleYieldsMs);
    std::printf("longest event gap       %.1f ms; the list grew %d times in the last search\n", longestGapMs,
                listUpdates);
    std::printf("peak memory             %.1f MB (goal: under 150)\n", usage.ru_maxrss / 1024.0);
    return 0;
}
