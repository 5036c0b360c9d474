// Writes the pictures that the AppStream entry shows (files.png, setting.png, convert.png) into the folder
// given as argument: the window offscreen, with a sample batch, and settings of its own.
#include "AnsweringDialogs.h"
#include "ConvertPage.h"
#include "Desktop.h"
#include "DirectoryLister.h"
#include "DoneList.h"
#include "FilesPage.h"
#include "FrmVesk.h"
#include "Settings.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Exactly one argument, the output folder, is taken. Anything else exits with 2.
    if (argc != 2) {
        std::fputs("usage: screenshots FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // This must be set before QApplication is constructed, so that the offscreen platform is
    // chosen and the window renders without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only argv[0] is passed to Qt, so the folder argument is never read as a Qt option.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    // Settings kept in a fresh temporary folder make the pictures show defaults rather than the
    // user's own options.
    QTemporaryDir config;
    Settings settings(config.path());
    Platform::AnsweringDialogs dialogs;
    Platform::QtDesktop desktop;
    Platform::PosixDirectoryLister lister;
    Platform::Services services;
    services.dialogs = &dialogs;
    services.desktop = &desktop;
    services.lister = &lister;
    services.applicationDirectory = QCoreApplication::applicationDirPath();
    services.settings = &settings;

    FrmVesk window(services);
    if (!window.load({}))
        return 1;
    window.show();

    const QString music = QStringLiteral("/home/ana/Music/Live at the Harbour/");
    const QStringList songs{QStringLiteral("01 - Opening.wav"),       QStringLiteral("02 - Northern Light.wav"),
                            QStringLiteral("03 - Salt and Rope.wav"), QStringLiteral("04 - The Long Pier.wav"),
                            QStringLiteral("05 - Tide Tables.wav"),   QStringLiteral("06 - Lanterns.wav")};
    QStringList paths;
    for (const QString &song : songs)
        paths.append(music + song);
    window.filesPage()->files().append(paths, music);

    // processEvents lets the page switch lay out and paint before grab captures the window.
    const auto save = [&](Page page, const QString &name) {
        window.showPage(page);
        QCoreApplication::processEvents();
        return window.grab().save(QDir(folder).filePath(name));
    };
    // The && stops at the first failed save, so later pictures are not written.
    bool saved = save(Page::Files, QStringLiteral("files.png")) && save(Page::Setting, QStringLiteral("setting.png"));
    // The first four songs are recorded as converted, with .mp3 names, before convert.png is
    // taken, so that picture shows a partly finished batch.
    for (int k = 0; k < 4; ++k) {
        QString mp3 = paths.at(k);
        mp3.replace(QStringLiteral(".wav"), QStringLiteral(".mp3"));
        window.session().doneList().append(DoneEntry::converted(paths.at(k), mp3));
    }
    saved = saved && save(Page::Convert, QStringLiteral("convert.png"));
    return saved ? 0 : 1;
}
