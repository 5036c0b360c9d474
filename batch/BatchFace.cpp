/*
 * Drives one batch run without a window, on top of a Session. start applies the search choices and
 * adds the sources. Folders are searched asynchronously, and sourcesFound then builds RunSettings
 * from the merged choices and either plans a dry run or hands them to the session to convert.
 * BatchRun's signals are forwarded to a BatchReport as files start and finish. The flags
 * m_searching, m_stopping and m_ended coordinate these asynchronous steps so that end reports the
 * summary and emits finished once, whether the run completes, is refused or is interrupted by
 * finishRunning or stopNow.
 */
#include "BatchFace.h"

#include "AudioFiles.h"
#include "BatchBookkeeping.h"
#include "BatchReport.h"
#include "BatchRun.h"
#include "DirectorySearch.h"
#include "DoneEntry.h"
#include "FileSystem.h"
#include "LaunchPlanner.h"
#include "NamePattern.h"
#include "OptionString.h"
#include "OutputCheck.h"
#include "Session.h"
#include "SettingsFormat.h"
#include "ShardChoice.h"
#include "TagReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

#include <memory>

#include <sys/stat.h>

namespace {

// Failed, and any value the switch does not list, maps to Failed.
FileOutcome OutcomeOf(DoneEntry::Outcome outcome)
{
    switch (outcome) {
    case DoneEntry::Outcome::Converted:
        return FileOutcome::Converted;
    case DoneEntry::Outcome::Skipped:
        return FileOutcome::Skipped;
    case DoneEntry::Outcome::Failed:
        break;
    }
    return FileOutcome::Failed;
}

QString tr(const char *text)
{
    // Messages are looked up in the "BatchFace" translation context.
    return QCoreApplication::translate("BatchFace", text);
}

} // namespace

BatchFace::BatchFace(Session &session, BatchChoices choices, BatchReport &report, QObject *parent)
    : QObject(parent), m_session(session), m_choices(std::move(choices)), m_report(report)
{
    BatchRun &run = m_session.run();
    connect(&run, &BatchRun::fileStarted, this,
            [this](const QString &input) { m_report.started(QFile::encodeName(input)); });
    connect(&run, &BatchRun::secondsLeftChanged, this, [this](double seconds) { m_report.setSecondsLeft(seconds); });
    connect(&run, &BatchRun::fileDone, this, [this](const DoneEntry &entry) { m_report.finished(Finished(entry)); });
    // runningChanged(false) ends the run; end itself ignores a second call.
    connect(&run, &BatchRun::runningChanged, this, &BatchFace::runEnded);
    // Only a search that this object started counts; m_searching filters out any other finished
    // signal.
    connect(&m_session.search(), &DirectorySearch::finished, this, [this] {
        if (m_searching)
            sourcesFound();
    });
}

FinishedFile BatchFace::Finished(const DoneEntry &entry)
{
    return {OutcomeOf(entry.outcome), QFile::encodeName(entry.input), QFile::encodeName(entry.output), entry.reason,
            entry.seconds};
}

void BatchFace::start()
{
    m_clock.start();
    // Searched as "Add Directory..." searches, with this run's own choices: the window's box stays as it is.
    m_session.setIncludeSubDir(m_choices.recursive ? 1 : 0, false);
    m_session.search().setAllFormats(m_choices.allFormats);
    addSources();
}

void BatchFace::addSources()
{
    bool searching = false;
    // Each unusable source counts one failure, each file goes straight into the session's list,
    // and each folder starts a search; sourcesFound runs once, either now or when the search
    // finishes.
    for (const QByteArray &source : std::as_const(m_choices.sources)) {
        // The encoder starts in the application directory: a relative name would mean another file there.
        const QString path = Batch::AbsolutePathOf(QFile::decodeName(source));
        struct stat st
        {};
        // If the bytes do not survive a round trip through the locale's text, no QString names the
        // file.
        if (QFile::encodeName(QFile::decodeName(source)) != source) {
            // No text names it, so the encoder could not be handed its name.
            ++m_total;
            m_report.finished({FileOutcome::Failed, source, {}, tr("its name is not valid in this locale"), 0});
        } else if (::stat(source.constData(), &st) != 0) {
            ++m_total;
            m_report.finished({FileOutcome::Failed, source, {}, tr("not found"), 0});
        } else if (S_ISDIR(st.st_mode)) {
            m_session.search().searchFolder(path);
            searching = true;
        } else {
            m_session.files().append({path});
        }
    }
    m_searching = searching;
    if (!searching)
        sourcesFound();
}

RunSettings BatchFace::settings() const
{
    // Starts from the session's settings, which carry the found files, and overrides what this run
    // decides.
    RunSettings settings = m_session.runSettings();
    settings.optionString = m_choices.optionString;
    settings.extractTags = false;
    const QString output = QFile::decodeName(m_choices.outputDirectory);
    settings.outputDirectory = Batch::OutputDirectoryOf(output);
    settings.missingOutputDirectory = Batch::MissingOutputDirectoryOf(output);
    settings.overwrite = m_choices.overwrite == Overwrite::Yes;
    // jobs 0 means one for each processor, which SimultaneousConversions(0) supplies.
    settings.simultaneous = m_choices.jobs == 0 ? SimultaneousConversions(0) : m_choices.jobs;
    settings.keepFolders = m_choices.keepFolders;
    settings.skipDone = m_choices.skipDone;
    settings.folderCover = m_choices.folderCover;
    settings.namePattern = m_choices.namePattern;
    settings.portableNames = m_choices.portableNames;
    if (m_choices.shard) {
        // Only this machine's share: the path below the searched folder decides, wherever the library lies.
        const Shard shard = *m_choices.shard;
        settings.files.removeIf([shard](const RunFile &file) {
            return !ShardChoice::Belongs(QFile::encodeName(file.path), QFile::encodeName(file.root), shard);
        });
    }
    return settings;
}

void BatchFace::sourcesFound()
{
    // Cleared first, so a later finished signal from the search is ignored.
    m_searching = false;
    // A stop asked for during the search ends the run without converting anything.
    if (m_stopping) {
        end();
        return;
    }
    RunSettings run = settings();
    // Added to any failed sources counted in addSources.
    m_total += qint32(run.files.size());
    m_report.setTotal(m_total);
    if (m_choices.dryRun) {
        // Planning compares outputs through a file-system service: the session's when it has one,
        // else this object's own.
        run.fileSystems = m_session.services().fileSystems ? m_session.services().fileSystems : &m_systemFileSystems;
        const NamePattern pattern = NamePattern::parse(run.namePattern);
        // Tags are read only when there are files and a valid pattern that needs them; otherwise
        // planning goes on at once.
        if (run.files.isEmpty() || !pattern.isValid() || !pattern.usesTags()) {
            planDryRun(std::move(run));
            return;
        }
        // The names need the tags: mp3enc reads them, as for a real run, without the event loop waiting.
        m_tagReader = new TagReader(m_session.services().applicationDirectory, this);
        // Shared, so that the tagsRead handler fills and the finished handler plans the same copy,
        // which outlives this function.
        auto files = std::make_shared<RunSettings>(run);
        connect(m_tagReader, &TagReader::tagsRead, this,
                [files](qint64 number, const QByteArray &, const InputTags &tags) {
                    // number is taken as the file's index; a result outside the list, or one whose
                    // tags were not read, leaves that file without tags.
                    if (number >= 0 && number < files->files.size() && tags.outcome == InputTags::Outcome::Read)
                        files->files[qsizetype(number)].tags = tags.tags;
                });
        connect(m_tagReader, &TagReader::finished, this, [this, files] { planDryRun(*files); });
        for (const RunFile &file : std::as_const(run.files)) {
            const QString options = run.optionString ? *run.optionString : BuildOptionString(run.options, run.tags);
            m_tagReader->read(QList<QByteArray>{QFile::encodeName(file.path)},
                              Batch::SplitOptionString(Batch::OptionPart(file.path, options)));
        }
        return;
    }
    if (run.files.isEmpty()) {
        end();
        return;
    }
    if (!run.missingOutputDirectory.isEmpty()) {
        // Named on the command line: it is made, as a person answering the window's question with Yes would.
        if (const Expected<> made = Batch::MakeDirectory(run.missingOutputDirectory); !made) {
            for (const RunFile &file : std::as_const(run.files))
                m_report.finished({FileOutcome::Failed, QFile::encodeName(file.path), {}, made.error(), 0});
            end();
            return;
        }
        run.outputDirectory = FileSystem::WithTrailingSeparator(std::exchange(run.missingOutputDirectory, {}));
    }
    // The session pulls its settings through this source, which returns the copy made here.
    m_session.setRunSource({[run] { return run; }, {}});
    m_session.start();
    if (!m_session.run().isRunning() && !m_ended)
        end(); // refused before it began (an output directory that could not be made)
}

void BatchFace::planDryRun(RunSettings run)
{
    // Each planned file is reported as finished, so a dry run prints the same lines and summary as
    // a real one.
    for (const FinishedFile &file : Plan(run, m_choices.overwrite))
        m_report.finished(file);
    end();
}

void BatchFace::runEnded(bool running)
{
    if (!running)
        end();
}

void BatchFace::finishRunning()
{
    m_stopping = true;
    m_report.note(tr("corvalen-batch: no more files start; the ones converting finish. Ctrl+C again stops them now."));
    // A dry run still reading tags ends at once. A running conversion lets its current files
    // finish, and its runningChanged ends it. During a search, sourcesFound sees m_stopping.
    // Otherwise the run ends now.
    if (m_tagReader && m_tagReader->isReading()) {
        m_tagReader->cancel(); // a dry run still reading tags plans nothing
        end();
    } else if (m_session.run().isRunning()) {
        m_session.run().finishRunning();
    } else if (!m_searching) {
        end();
    }
}

void BatchFace::stopNow()
{
    m_stopping = true;
    BatchRun &run = m_session.run();
    // With nothing converting, the run ends now. Otherwise no more launches happen and the
    // encoders are stopped, and runningChanged then calls end.
    if (!run.isRunning() || run.busyEncoders() == 0) {
        end();
        return;
    }
    run.finishRunning();
    run.stopEncoders();
}

void BatchFace::end()
{
    if (m_ended)
        return;
    m_ended = true;
    // Cancelled when fewer files finished than were counted, e.g. 7 of 10 after Ctrl+C.
    const bool cancelled = m_report.tally().finished() < m_total;
    m_report.end(double(m_clock.elapsed()) / 1000.0, cancelled);
    emit finished();
}

QList<FinishedFile> BatchFace::Plan(const RunSettings &given, Overwrite overwrite)
{
    // Works on a copy and touches no file: it decides for each input what a run would do.
    RunSettings settings = given;
    if (!settings.missingOutputDirectory.isEmpty())
        settings.outputDirectory = FileSystem::WithTrailingSeparator(settings.missingOutputDirectory);
    // The identities of all inputs let an output that is itself another input of this run be
    // noticed.
    QSet<OutputCheck::FileIdentity> inputs;
    for (const RunFile &file : std::as_const(settings.files)) {
        if (const auto identity = OutputCheck::IdentityOf(file.path))
            inputs.insert(*identity);
    }
    // Two inputs that map to the same output key: the first launches, and each later one is
    // skipped.
    QSet<QString> written; // the outputs that files before this one would write
    QList<FinishedFile> planned;
    for (qint32 i = 0; i < qint32(settings.files.size()); ++i) {
        const QString &input = settings.files.at(i).path;
        const QString output = LaunchPlanner::TargetOf(settings, i).output.path;
        const OutputCheck::Kind kind = AudioFiles::IsMp3(input) ? OutputCheck::Kind::Wav : OutputCheck::Kind::Mp3;
        Batch::OutputSituation situation;
        situation.overwrite = settings.overwrite;
        situation.exists = Batch::PathExists(output);
        const QString sameFile = settings.fileSystems ? Batch::SameOutputKey(output, *settings.fileSystems)
                                                      : Batch::ComparablePathOf(output);
        if (situation.exists) {
            const OutputCheck::OutputFacts facts = OutputCheck::LookAtOutput(output, kind, settings.skipDone);
            // Only another input counts, not the input itself written over its own path.
            situation.isAnotherInput = facts.found && inputs.contains(facts.identity) &&
                                       OutputCheck::IdentityOf(input) != std::optional(facts.identity);
            if (settings.skipDone && !situation.isAnotherInput) {
                const std::optional<OutputCheck::SourceFacts> source = OutputCheck::LookAtSource(input);
                situation.upToDate = source && OutputCheck::IsUpToDate(facts, *source);
            }
        }
        LaunchPlanner::Plan plan;
        if (written.contains(sameFile)) {
            plan = {LaunchPlanner::Step::Skip, tr("another file of this run writes the same output")};
        } else {
            // No is passed as "no to all", so an existing output is skipped without asking; with
            // Ask the planner may return Ask, reported below as skipped. Yes reaches the planner
            // through situation.overwrite.
            const std::optional<Platform::Answer> forAll =
                overwrite == Overwrite::No ? std::optional(Platform::Answer::NoToAll) : std::nullopt;
            plan = LaunchPlanner::PlanLaunch(situation, forAll, output);
        }
        FinishedFile file{FileOutcome::Converted, QFile::encodeName(input), QFile::encodeName(output), plan.reason, 0};
        switch (plan.step) {
        // Only a launch claims its output key; a skipped or failed file frees it for a later
        // input.
        case LaunchPlanner::Step::Launch:
            written.insert(sameFile);
            break;
        case LaunchPlanner::Step::Ask:
            file.outcome = FileOutcome::Skipped;
            file.reason = tr("the output exists; a run would ask");
            break;
        case LaunchPlanner::Step::Skip:
            file.outcome = FileOutcome::Skipped;
            break;
        case LaunchPlanner::Step::Fail:
            file.outcome = FileOutcome::Failed;
            break;
        }
        planned.append(file);
    }
    return planned;
}
