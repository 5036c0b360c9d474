#include "Desktop.h"
#include "Dialogs.h"
#include "FrmVesk.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt reads no options of ours: every argument belongs to the encoder hand-off, unchanged.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    (void)argc;

    Platform::WidgetDialogs dialogs;
    Platform::QtDesktop desktop;
    Platform::Services services;
    services.dialogs = &dialogs;
    services.desktop = &desktop;
    services.applicationDirectory = QCoreApplication::applicationDirPath();

    FrmVesk window(services);
    window.show();
    window.CmdStep_Click(0);
    return app.exec();
}
