// The program's window as the program builds it, started by tst_closeduringrun as a child process: it
// converts its files with JOBS encoders and closes its window once every encoder it can run is busy and
// has reported. The window ends the program as it does in main(): its event loop stops. With CLOSE_SIGNAL set
// to a signal number, it sends itself that signal instead of closing the window.
//   closedriver APPDIR OUTDIR JOBS INPUT...
#include "AdvancedOptionsPanel.h"
#include "BatchRun.h"
#include "ConvertPage.h"
#include "Desktop.h"
#include "DirectoryLister.h"
#include "FilesPage.h"
#include "FrmVesk.h"
#include "ProgressShape.h"
#include "ScriptedDialogs.h"
#include "SettingPage.h"
#include "Settings.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 5)
        return 2;
    const int jobs = args[3].toInt();
    const QStringList inputs = args.mid(4);

    ScriptedDialogs dialogs; // no question is expected: any one answers Cancel
    Platform::QtDesktop desktop;
    Platform::PosixDirectoryLister lister;
    Platform::Services services;
    services.dialogs = &dialogs;
    services.desktop = &desktop;
    services.lister = &lister;
    services.applicationDirectory = args[1];
    Settings settings;
    services.settings = &settings;

    FrmVesk window(services);
    window.setEndProcessOnUnload(true);
    if (!window.load({}))
        return 2;
    // As from a terminal: a test runner started in the background may have left SIGINT ignored, and an
    // ignored signal stays ignored.
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::signal(signalNumber, SIG_DFL);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &window, &QWidget::close);
    const int closeSignal = qEnvironmentVariableIntValue("CLOSE_SIGNAL");
    window.show();

    QTimer::singleShot(0, &window, [&] {
        window.filesPage()->files().append(inputs);
        window.filesPage()->outputDirectoryBox()->setText(args[2]);
        window.settingPage()->advancedOptions()->jobsList()->setCurrentIndex(jobs - 1); // "1" to "16"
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
        const int busy = std::min(jobs, int(inputs.size()));
        if (!closed && run.busyEncoders() == busy && page->fileBar()->widthTwips() > 15) {
            closed = true;
            std::puts("closing");
            std::fflush(stdout);
            if (closeSignal > 0)
                ::raise(closeSignal);
            else
                window.close();
        }
    });
    closer.start(5);
    const int status = app.exec();
    std::puts("event loop over");
    return status;
}
