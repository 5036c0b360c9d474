// corvalen-batch: the session of the window, driven from a terminal, a script or cron.
#include "BatchChoices.h"
#include "BatchCommandLine.h"
#include "BatchExit.h"
#include "BatchFace.h"
#include "BatchReport.h"
#include "BatchRun.h"
#include "Desktop.h"
#include "DirectoryLister.h"
#include "InterruptSignals.h"
#include "OptionString.h"
#include "OptionsHolder.h"
#include "Services.h"
#include "Session.h"
#include "Settings.h"
#include "TerminalDialogs.h"

#include <QCoreApplication>

#include <unistd.h>

namespace {

// Nothing is opened on a desktop from here.
class NoDesktop final : public Platform::Desktop
{
public:
    // False tells the session that nothing was opened.
    bool openUrl(const QUrl &) override { return false; }
};

// What the window saved, key by key; the options as the Setting page would make their string of them.
SavedSettings SavedOf(const Settings &settings, const OptionsHolder &options)
{
    // A key with no stored value leaves its field unset, for the command line or the defaults to
    // fill.
    SavedSettings saved;
    saved.outputDirectory = settings.storedValue(SettingKeys::OutDir);
    // A stored state other than 1 means not recursive.
    if (const std::optional<int> state = settings.storedValue(SettingKeys::IncludeSubDir))
        saved.recursive = *state == 1;
    saved.keepFolders = settings.storedValue(SettingKeys::KeepFolders);
    saved.allFormats = settings.storedValue(SettingKeys::AllFormats);
    saved.skipDone = settings.storedValue(SettingKeys::SkipDone);
    saved.folderCover = settings.storedValue(SettingKeys::FolderCover);
    saved.jobs = settings.storedValue(SettingKeys::Jobs);
    saved.namePattern = settings.storedValue(SettingKeys::NamePattern);
    saved.portableNames = settings.storedValue(SettingKeys::PortableNames);
    // The overwrite choice and the option string come from the loaded options only when their
    // setting keys hold a value.
    if (settings.storedValue(SettingKeys::AdditionOption))
        saved.overwrite = options.options().overwrite;
    if (settings.storedValue(SettingKeys::NormalCboCfg)) {
        const OptionsState &state = options.state();
        saved.optionString = BuildOptionString(state.options, state.extraction.results);
    }
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    // argv[0] is skipped; only the batch arguments are parsed.
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QByteArray(argv[i]));
    const BatchParse parse = ParseBatchCommandLine(arguments);
    switch (parse.action) {
    case BatchParse::Action::Help:
        // Help and version go to standard output. If that write fails, the exit code says a file
        // failed.
        return WriteAll(STDOUT_FILENO, HelpText()) ? BatchExit::NothingFailed : BatchExit::FileFailed;
    case BatchParse::Action::Version:
        return WriteAll(STDOUT_FILENO, VersionLine()) ? BatchExit::NothingFailed : BatchExit::FileFailed;
    case BatchParse::Action::BadUsage:
        WriteAll(STDERR_FILENO, UsageErrorLine(parse.error));
        return BatchExit::BadUsage;
    case BatchParse::Action::Run:
        break;
    }

    // Qt sees only the program name, so no batch argument is taken as a Qt option. qtArgc must
    // outlive the application.
    int qtArgc = 1;
    QCoreApplication application(qtArgc, argv);
    InterruptSignals interrupts;

    Settings settings;
    Platform::PosixDirectoryLister lister;
    NoDesktop desktop;
    OptionsHolder saved;
    // These options are loaded only to learn what the window saved. The session loads its own at
    // 581.
    saved.load(settings);
    BatchChoices choices = MergeChoices(parse.commandLine, SavedOf(settings, saved));
    // Asking needs both terminals, because the question is written to standard error and answered
    // on standard input.
    choices.overwrite = EffectiveOverwrite(choices.overwrite, ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO));
    TerminalDialogs dialogs(choices.overwrite, STDIN_FILENO, STDERR_FILENO);

    Platform::Services services;
    services.dialogs = &dialogs;
    services.desktop = &desktop;
    services.lister = &lister;
    services.settings = &settings;
    services.applicationDirectory = QCoreApplication::applicationDirPath();
    Session session(services);
    session.options().load(settings);
    session.run().setTracing(false);
    session.run().setHooked(true);

    // The display depends on --json, the dry run, and whether standard output is a terminal.
    BatchReport report(BatchReport::ChooseDisplay(choices.json, choices.dryRun, ::isatty(STDOUT_FILENO)), STDOUT_FILENO,
                       STDERR_FILENO, choices.dryRun);
    // The report makes room for a question and brings its progress line back afterwards.
    dialogs.asking = [&report](bool asking) { report.setAsking(asking); };
    BatchFace face(session, choices, report);
    QObject::connect(&interrupts, &InterruptSignals::finishRunning, &face, &BatchFace::finishRunning);
    QObject::connect(&interrupts, &InterruptSignals::stopNow, &face, &BatchFace::stopNow);
    // The queued connection posts quit, so a run that finishes inside face.start(), before exec
    // begins, still ends the event loop.
    QObject::connect(&face, &BatchFace::finished, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    face.start();
    application.exec();
    // The exit code comes from the report's tally and from the first interrupt signal, if one
    // came.
    return BatchExit::AfterRun(report.tally(), interrupts.firstSignal());
}
