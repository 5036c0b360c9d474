// The program's window as the program builds it, started by tst_closeduringrun as a child process: it
// converts one file and closes its window at the first progress report, while the encoder is busy. The
// window ends the program as it does in main(): its event loop stops.
//   closedriver APPDIR INPUT OUTDIR
#include "BatchRun.h"
#include "ConvertPage.h"
#include "Desktop.h"
#include "DirectoryLister.h"
#include "FilesPage.h"
#include "FrmVesk.h"
#include "ProgressShape.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;

    ScriptedDialogs dialogs; // no question is expected: any one answers Cancel
    Platform::QtDesktop desktop;
    Platform::PosixDirectoryLister lister;
    Platform::Services services;
    services.dialogs = &dialogs;
    services.desktop = &desktop;
    services.lister = &lister;
    services.applicationDirectory = args[1];

    FrmVesk window(services);
    window.setEndProcessOnUnload(true);
    if (!window.load({}))
        return 2;
    window.show();

    QTimer::singleShot(0, &window, [&] {
        window.filesPage()->fileList()->addItem(args[2]);
        window.filesPage()->outputDirectoryBox()->setText(args[3]);
        window.filesPage()->findChild<QPushButton *>(QStringLiteral("CmdQStart"))->click();
    });
    // Anything the run shows after the close would mean that it went on.
    bool closed = false;
    const auto wentOn = [&closed] {
        if (closed)
            std::puts("the run went on");
    };
    BatchRun &run = window.convertPage()->run();
    QObject::connect(&run, &BatchRun::fileDone, wentOn);
    QObject::connect(&run, &BatchRun::runningChanged, wentOn);
    QObject::connect(&run, &BatchRun::fileProgressChanged, wentOn);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &window, [&] {
        ConvertPage *page = window.convertPage();
        if (!closed && page->runFlags().EncoderBusy && page->fileBar()->widthTwips() > 15) {
            closed = true;
            std::puts("closing");
            std::fflush(stdout);
            window.close();
        }
    });
    closer.start(5);
    const int status = app.exec();
    std::puts("event loop over");
    return status;
}
