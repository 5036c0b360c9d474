#include "AddRequest.h"
#include "AnsweringDialogs.h"
#include "Artwork.h"
#include "Desktop.h"
#include "DesktopNotifier.h"
#include "DirectoryLister.h"
#include "EncoderLauncher.h"
#include "FrmVesk.h"
#include "Settings.h"
#include "TerminationSignals.h"
#include "Translations.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QByteArrayList>
#include <QDir>
#include <QLockFile>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char *argv[])
{
    // Every argument belongs to the encoder hand-off, byte for byte; Qt gets none of them.
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));

    // A hand-off from a terminal without a display still works: it needs no window. The window does, and Qt's
    // own complaint would only suggest reinstalling.
    const bool headless = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                          qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    const auto needDisplay = [] {
        std::fputs("corvalen: a graphical display is needed (DISPLAY and WAYLAND_DISPLAY are not set); start it on a "
                   "desktop, or in a virtual display: xvfb-run ./run.sh\n",
                   stderr);
        return 1;
    };
    if (arguments.isEmpty() && headless)
        return needDisplay();
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setWindowIcon(Artwork::icon());
    const Translations translations(QCoreApplication::applicationDirPath());

    // "--add FILE...": an open window takes the files; otherwise this one opens with them. The lock keeps two
    // of them started at once from both opening a window.
    const std::optional<QStringList> adding = AddRequest::Parse(arguments, QDir::currentPath());
    const bool windowWanted = arguments.isEmpty() || adding.has_value();
    // Only a window looks at the runtime folder: a hand-off to the encoder says nothing but the encoder's words.
    std::unique_ptr<QLockFile> startLock;
    AddServer server;
    if (windowWanted) {
        startLock = std::make_unique<QLockFile>(AddRequest::SocketPath() + QStringLiteral(".lock"));
        startLock->tryLock(10000); // without it, at worst a second window opens
        if (adding) {
            QString error;
            switch (AddRequest::HandToOpenWindow(*adding, &error)) {
            case AddRequest::Handed::Delivered:
                return 0;
            case AddRequest::Handed::Failed:
                std::fprintf(stderr, "corvalen: the open window did not take the files: %s\n",
                             error.toLocal8Bit().constData());
                return 1;
            case AddRequest::Handed::NoWindow:
                break;
            }
            if (headless)
                return needDisplay();
        }
        if (server.listen() == AddServer::Listening::Failed)
            std::fprintf(stderr, "corvalen: files opened from the file manager cannot reach this window: %s\n",
                         server.errorString().toLocal8Bit().constData());
    }

    Platform::WidgetDialogs widgetDialogs;
    // Where no window can be shown (a hand-off started offscreen): messages go to standard error and are
    // answered with OK, so nothing waits for a click that cannot come.
    Platform::AnsweringDialogs consoleDialogs;
    consoleDialogs.onMessage = [](const QString &title, QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        std::fprintf(stderr, "corvalen: %s\n", (title + u' ' + text).toLocal8Bit().constData());
    };
    Platform::QtDesktop desktop;
    Platform::PosixDirectoryLister lister;
    Settings settings;
    Platform::Services services;
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    services.dialogs = offscreen ? static_cast<Platform::Dialogs *>(&consoleDialogs) : &widgetDialogs;
    services.desktop = &desktop;
    services.lister = &lister;
    services.applicationDirectory = QCoreApplication::applicationDirPath();
    services.settings = &settings;
    Platform::DesktopNotifier notifier;
    services.announcer = &notifier;

    FrmVesk window(services);
    notifier.setWindow(&window);
    window.setEndProcessOnUnload(true);
    if (!window.load(adding ? QByteArrayList() : arguments)) {
        if (window.passThroughFailed())
            return 1;
        // Ended as the encoder ended: a shell that runs us sees its status, or the signal that stopped it.
        const HandOff::End end = window.handOffEnd();
        if (end.signal != 0) {
            std::signal(end.signal, SIG_DFL);
            std::raise(end.signal);
        }
        return end.exitStatus;
    }
    // A logout, Ctrl+C or kill closes the window as its close button does: the closing steps run.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &window, &QWidget::close);
    window.show();
    QObject::connect(&server, &AddServer::filesAdded, &window, &FrmVesk::addFiles);
    startLock.reset();
    if (adding)
        window.addFiles(*adding);
    return app.exec();
}
