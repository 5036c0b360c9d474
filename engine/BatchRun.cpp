#include "BatchRun.h"

#include "AudioFiles.h"
#include "BatchBookkeeping.h"
#include "EncoderLauncher.h"
#include "FileSystem.h"
#include "LaunchPlanner.h"
#include "NamePattern.h"
#include "OptionString.h"
#include "OutputCheck.h"
#include "ProgressChannel.h"
#include "Services.h"
#include "TagReader.h"
#include "TimeLeft.h"

#include <QFile>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>

struct BatchRun::Job
{
    enum class State {
        Converting,
        Ended,    // its outcome is known; its entry comes on the run's next turn
        Orphaned, // left converting by a Cancel: it gets no entry
    };

    Job() = default;
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;
    ~Job()
    {
        for (const QMetaObject::Connection &connection : connections)
            QObject::disconnect(connection);
    }

    bool converting() const { return state != State::Ended; }

    qint32 index = 0;
    QString input;
    QString output;
    QString sameFile; // the output as the file system resolves it
    State state = State::Converting;
    qint32 progress = 0; // what the per-file bar shows for this file, 0 to 100
    bool converted = false;
    QString reason;      // why it failed, or a note of the encoder's on a converted file
    QElapsedTimer clock; // since its launch
    pid_t pid = -1;
    QList<QMetaObject::Connection> connections; // to its channel, which may outlive it
};

BatchRun::BatchRun(const Platform::Services &services, QObject *parent)
    : QObject(parent), m_services(services), m_trace(*services.settings), m_dialogs(services.dialogs),
      m_overallTitle(TimeLeft::OverallTitle(std::nullopt))
{
    m_estimateTimer.setInterval(EstimateIntervalMs);
    connect(&m_estimateTimer, &QTimer::timeout, this, &BatchRun::estimateTimeLeft);
    m_sizing.setSingleShot(true);
    m_sizing.setInterval(0);
    connect(&m_sizing, &QTimer::timeout, this, &BatchRun::sizeSomeFiles);
}

BatchRun::~BatchRun() = default;

void BatchRun::trace(const QString &checkpoint)
{
    if (m_tracing)
        m_trace.checkpoint(checkpoint);
}

void BatchRun::ask(const QString &text, Platform::MessageStyle style, const QString &title,
                   std::function<void(Platform::Answer)> then)
{
    // While a question of this run waits and no encoder of it works, nothing converts: that time is no
    // conversion time. Questions open together are timed once.
    if (++m_openQuestions == 1 && isRunning() && runningEncoders() == 0)
        m_idleQuestion.start();
    m_dialogs->ask(nullptr, text, style, title, this, [this, then = std::move(then)](Platform::Answer answer) {
        if (m_phase == Phase::Unloaded)
            return;
        then(answer); // may ask the next question before this one counts as closed
        if (--m_openQuestions == 0) {
            if (m_idleQuestion.isValid())
                m_questionMs += m_idleQuestion.elapsed();
            m_idleQuestion.invalidate();
            scheduleTurn();
        }
    });
}

void BatchRun::askBeforeLaunch(const QString &text, Platform::MessageStyle style, const QString &title,
                               std::function<void(Platform::Answer)> then)
{
    m_phase = Phase::AwaitingAnswer;
    ask(text, style, title, [this, then = std::move(then)](Platform::Answer answer) {
        if (m_phase == Phase::AwaitingAnswer)
            m_phase = Phase::Converting;
        then(answer);
    });
}

void BatchRun::start(RunSettings settings)
{
    if (m_phase == Phase::Unloaded)
        return; // after the unload nothing of the engine runs
    m_applicationDirectory = FileSystem::WithTrailingSeparator(m_services.applicationDirectory);
    trace(Checkpoint::ApplicationDirectory(m_applicationDirectory));
    if (!settings.files.isEmpty()) {
        continueStart(std::move(settings));
        return;
    }
    if (m_phase == Phase::Idle)
        m_phase = Phase::AskingForFiles;
    ask(tr("Select files now?"), Platform::Buttons::YesNo | Platform::Icon::Information, tr("Error:files not found!"),
        [this, settings](Platform::Answer answer) {
            if (answer == Platform::Answer::Yes) {
                if (m_phase == Phase::AskingForFiles)
                    m_phase = Phase::PickingFiles;
                emit filesWanted();
            } else {
                continueStart(settings);
            }
        });
}

void BatchRun::continueStart(RunSettings settings)
{
    if (m_phase == Phase::Unloaded)
        return;
    if (m_phase == Phase::AskingForFiles || m_phase == Phase::PickingFiles)
        m_phase = Phase::Idle;
    // A run in progress keeps its done list: a Start meanwhile (a quick conversion, a second press) ends here.
    if (m_phase != Phase::Idle) {
        trace(Checkpoint::OutputDirectory(settings.outputDirectory));
        return;
    }
    // An output directory typed but not there yet: the person says where the files go, before any of them does.
    if (!m_flags.EncoderBusy && !settings.files.isEmpty() && !settings.missingOutputDirectory.isEmpty()) {
        m_phase = Phase::AskingForOutputDirectory;
        const QString directory = settings.missingOutputDirectory;
        ask(Batch::CreateOutputDirectoryQuestion(directory), Platform::Buttons::YesNoCancel | Platform::Icon::Question,
            QString(), [this, settings = std::move(settings)](Platform::Answer answer) mutable {
                if (m_phase == Phase::AskingForOutputDirectory)
                    m_phase = Phase::Idle;
                outputDirectoryAnswered(std::move(settings), answer);
            });
        return;
    }
    beginRun(std::move(settings));
}

void BatchRun::outputDirectoryAnswered(RunSettings settings, Platform::Answer answer)
{
    const QString directory = std::exchange(settings.missingOutputDirectory, {});
    if (answer == Platform::Answer::Yes) {
        if (const Expected<> made = Batch::MakeDirectory(directory); !made) {
            // Nothing converts: the files would land elsewhere than the person said.
            ask(made.error(), Platform::Icon::Critical | Platform::Buttons::Ok, tr("Error:"), [](Platform::Answer) {});
            return;
        }
        settings.outputDirectory = FileSystem::WithTrailingSeparator(directory);
    } else if (answer != Platform::Answer::No) {
        return; // Cancel: the run ends before it starts
    }
    beginRun(std::move(settings));
}

void BatchRun::beginRun(RunSettings settings)
{
    trace(Checkpoint::OutputDirectory(settings.outputDirectory));
    emit doneListCleared();
    // One run at a time: while an encoder still finishes a cancelled file, a Start ends here.
    if (m_phase != Phase::Idle || m_flags.EncoderBusy)
        return;

    m_clock.start();
    m_questionMs = 0;
    m_idleQuestion.invalidate();
    m_settings = std::move(settings);
    m_settings.fileSystems = &fileSystems();
    m_folderCovers = {};
    if (m_settings.outputDirectory.isEmpty())
        m_settings.keepFolders = false; // sub-folders are kept below an output directory only
    m_phase = Phase::Converting;
    setRunning(true);
    m_flags.CancelRequested = false;
    m_flags.AbortRequested = false;
    m_costs.assign(size_t(m_settings.files.size()), Cost());
    m_guard = OutputGuard();
    m_guard.addInputs(m_settings.files.size());
    m_nextToSize = 0;
    m_sized = 0;
    m_totalWeight = 0;
    m_convertedWeight = 0;
    m_anyFileEnded = false;
    m_captionInput.clear();
    m_lastEncoded.clear();
    m_heldBack.clear();
    m_sizing.start();
    m_last = qint32(m_settings.files.size()) - 1;
    trace(Checkpoint::LastIndex(m_last));
    m_next = 0;
    m_stopLaunching = false;
    m_answerForAll.reset();
    m_simultaneous = qBound(1, m_settings.simultaneous, MaxSimultaneous);
    m_finished = 0;
    if (m_tagReader) {
        m_tagReader->cancel();
        m_tagReader->deleteLater();
        m_tagReader = nullptr;
    }
    m_tagsKnown.clear();
    m_startedOutputs.clear();
    readTags(0);
    turn();
}

const FileSystems &BatchRun::fileSystems() const
{
    return m_services.fileSystems ? *m_services.fileSystems : m_systemFileSystems;
}

QStringList BatchRun::tagSwitchesOf(qint32 i) const
{
    // What the file's conversion is started with, so that mp3enc tells the tags that conversion writes.
    const QString &input = inputAt(i);
    TagTexts texts = m_settings.tags;
    if (m_settings.extractTags && !m_settings.tagBlock.isEmpty())
        texts = ExtractTags(m_settings.tagBlock, Batch::FileStemOf(input)).value_or(TagTexts{});
    const QString options =
        m_settings.optionString ? *m_settings.optionString : BuildOptionString(m_settings.options, texts);
    return Batch::SplitOptionString(Batch::OptionPart(input, options));
}

void BatchRun::readTags(qint32 first)
{
    const NamePattern pattern = NamePattern::parse(m_settings.namePattern);
    if (!pattern.isValid() || !pattern.usesTags())
        return;
    if (!m_tagReader) {
        m_tagReader = new TagReader(m_services.applicationDirectory, this);
        connect(m_tagReader, &TagReader::tagsRead, this,
                [this](qint64 number, const QByteArray &, const InputTags &tags) { tagsRead(number, tags); });
    }
    m_tagsKnown.resize(size_t(m_settings.files.size()), false);
    // One call per file: files with the same switches still share a batch.
    for (qint32 i = first; i < qint32(m_settings.files.size()); ++i)
        m_tagReader->read(QList<QByteArray>{QFile::encodeName(inputAt(i))}, tagSwitchesOf(i));
}

void BatchRun::tagsRead(qint64 number, const InputTags &tags)
{
    if (number < 0 || number >= qint64(m_tagsKnown.size()))
        return;
    // Tags that could not be read name the output as a file without tags; the conversion tells what is wrong.
    m_settings.files[qsizetype(number)].tags = tags.outcome == InputTags::Outcome::Read ? tags.tags : FileTags{};
    m_tagsKnown[size_t(number)] = true;
    scheduleTurn();
}

bool BatchRun::join(const QList<RunFile> &files)
{
    // Too late for a run that is ending: it starts nothing more.
    if (!isRunning() || m_stopLaunching)
        return false;
    if (files.isEmpty())
        return true;
    const qint32 first = qint32(m_settings.files.size());
    m_settings.files.append(files);
    readTags(first);
    m_costs.resize(size_t(m_settings.files.size()));
    m_guard.addInputs(files.size());
    m_last = qint32(m_settings.files.size()) - 1;
    if (!m_sizing.isActive())
        m_sizing.start();
    if (m_simultaneous > 1)
        emit overallProgressChanged(m_finished, m_last + 1);
    scheduleTurn();
    return true;
}

void BatchRun::cancel()
{
    if (!isRunning())
        return;
    if (!m_flags.CancelRequested) {
        m_flags.CancelRequested = true;
        scheduleTurn();
        return;
    }
    ask(tr("Waiting for safe exiting of converting processs...\r\n"
           "Click [yes] if you want to immediate break"),
        Platform::Buttons::YesNo | Platform::Icon::Information, tr("NOTE:"), [this](Platform::Answer answer) {
            if (answer != Platform::Answer::Yes)
                return;
            ask(tr("current file of convert WILL BE BAD!"), Platform::Buttons::YesNo | Platform::Icon::Exclamation,
                tr("Are you sure?"), [this](Platform::Answer sure) {
                    if (sure == Platform::Answer::Yes)
                        m_flags.AbortRequested = true;
                });
        });
}

void BatchRun::unload()
{
    m_hooked = false;
    m_flags.EncoderBusy = false;
    cancel();
    m_phase = Phase::Unloaded;
    m_estimateTimer.stop();
    m_sizing.stop();
    if (m_tracing)
        m_trace.deleteTrail();
}

void BatchRun::finishRunning()
{
    if (!isRunning())
        return;
    stopLaunching();
    scheduleTurn();
}

void BatchRun::stopEncoders()
{
    // The encoder removes its unfinished output when told to stop: nothing half-written stays behind. Its
    // end then comes as any failure's does.
    for (const std::unique_ptr<Job> &job : m_jobs) {
        if (job->converting() && job->pid > 0)
            ::kill(job->pid, SIGTERM);
    }
}

int BatchRun::busyEncoders() const
{
    return int(
        std::count_if(m_jobs.begin(), m_jobs.end(), [](const std::unique_ptr<Job> &job) { return job->converting(); }));
}

void BatchRun::updateBusy()
{
    if (m_phase != Phase::Unloaded)
        m_flags.EncoderBusy = busyEncoders() > 0;
}

void BatchRun::setRunning(bool running)
{
    emit runningChanged(running);
    if (running) {
        m_estimateTimer.start();
    } else {
        m_estimateTimer.stop();
        m_sizing.stop();
        showOverallTitle(TimeLeft::OverallTitle(std::nullopt));
    }
}

void BatchRun::estimateTimeLeft()
{
    // The first estimate waits for a file to end, or for three seconds of work to judge by, and for the sizes.
    if (!m_anyFileEnded && conversionSeconds() * 1000 < FirstEstimateMs)
        return;
    if (m_sized < int(m_costs.size()))
        return;
    double done = double(m_convertedWeight);
    for (const std::unique_ptr<Job> &job : m_jobs) {
        const double weight = double(m_costs[size_t(job->index)].weight);
        if (job->state == Job::State::Converting)
            done += weight * job->progress / 100.0;
        else if (job->state == Job::State::Ended && job->converted)
            done += weight; // over, its entry not written yet
    }
    const auto left = TimeLeft::SecondsLeft(done, double(m_totalWeight), conversionSeconds());
    if (left) {
        emit secondsLeftChanged(*left);
        showOverallTitle(TimeLeft::OverallTitle(left));
    }
}

double BatchRun::conversionSeconds() const
{
    const qint64 waiting = m_questionMs + (m_idleQuestion.isValid() ? m_idleQuestion.elapsed() : 0);
    return double(m_clock.elapsed() - waiting) / 1000.0;
}

void BatchRun::sizeSomeFiles()
{
    QElapsedTimer slice;
    slice.start();
    while (m_nextToSize < qint32(m_costs.size())) {
        weightOf(m_nextToSize++);
        if (slice.elapsed() >= SizingSliceMs)
            break;
    }
    if (!isRunning())
        return;
    if (m_nextToSize < qint32(m_costs.size()))
        m_sizing.start();
    else
        scheduleTurn(); // a file that waited for every input to be known goes on
}

qint64 BatchRun::weightOf(qint32 i)
{
    Cost &cost = m_costs[size_t(i)];
    if (cost.weight < 0) {
        // One look at the input gives its size, which file it is and what its output would record.
        struct stat st
        {};
        const bool found = ::stat(QFile::encodeName(inputAt(i)).constData(), &st) == 0;
        cost.weight = found ? std::max<qint64>(1, st.st_size) : 1;
        m_guard.noteInput(i, found ? std::optional(OutputCheck::FileIdentity{quint64(st.st_dev), quint64(st.st_ino)})
                                   : std::nullopt);
        ++m_sized;
        // The time left counts only what will be converted.
        const std::optional<OutputCheck::SourceFacts> source = found ? OutputCheck::SourceOf(st) : std::nullopt;
        if (m_settings.skipDone && i >= m_next && source && tagsKnown(i)) {
            const QString output = LaunchPlanner::TargetOf(m_settings, i).output.path;
            if (OutputCheck::IsUpToDate(OutputCheck::LookAtOutput(output, outputKind(i)), *source))
                cost.counted = false;
        }
        if (cost.counted)
            m_totalWeight += cost.weight;
    }
    return cost.weight;
}

void BatchRun::leaveOutOfEstimate(qint32 i)
{
    Cost &cost = m_costs[size_t(i)];
    if (!cost.counted)
        return;
    cost.counted = false;
    if (cost.weight >= 0)
        m_totalWeight -= cost.weight;
}

void BatchRun::showOverallTitle(const QString &title)
{
    if (title == m_overallTitle)
        return;
    m_overallTitle = title;
    emit overallTitleChanged(title);
}

void BatchRun::scheduleTurn()
{
    if (m_turnQueued)
        return;
    m_turnQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_turnQueued = false;
            turn();
        },
        Qt::QueuedConnection);
}

int BatchRun::filesInFlight() const
{
    return int(std::count_if(m_jobs.begin(), m_jobs.end(),
                             [](const std::unique_ptr<Job> &job) { return job->state != Job::State::Orphaned; }));
}

void BatchRun::turn()
{
    // An open question holds the run where it is; its answer brings the next turn.
    if (m_phase != Phase::Converting || m_openQuestions > 0)
        return;
    if (m_flags.CancelRequested) {
        obeyCancel();
        return;
    }
    recordEndedFiles();
    // Files that are skipped take no encoder: a long run of them is gone through a slice at a time, so that
    // the window stays responsive.
    QElapsedTimer slice;
    slice.start();
    while (m_phase == Phase::Converting && !m_stopLaunching && filesInFlight() < m_simultaneous) {
        if (slice.elapsed() >= SizingSliceMs) {
            scheduleTurn();
            return;
        }
        const std::optional<Planned> planned = nextLaunchable();
        if (!planned)
            break;
        // An output that is there may be another input of the run: that is known once every input has been
        // looked at. Until then the file waits; the end of the looking brings the next turn.
        if (!m_guard.allInputsKnown() && Batch::PathExists(planned->output.path)) {
            m_heldBack.prepend(*planned);
            break;
        }
        launchFile(*planned);
    }
    if (m_phase == Phase::Converting && filesInFlight() == 0 &&
        (m_stopLaunching || (m_next > m_last && m_heldBack.isEmpty())))
        finishRun();
}

BatchRun::Planned BatchRun::plan(qint32 i) const
{
    Planned planned;
    planned.index = i;
    const LaunchPlanner::Target target = LaunchPlanner::TargetOf(m_settings, i);
    planned.subFolder = target.subFolder;
    planned.output = target.output;
    return planned;
}

bool BatchRun::outputInFlight(Planned &planned) const
{
    // The path is resolved only when there is something to compare it with: a long run of files that are
    // skipped pays nothing for it.
    if (runningEncoders() == 0)
        return false;
    if (planned.sameFile.isEmpty())
        planned.sameFile = Batch::SameOutputKey(planned.output.path, fileSystems());
    return std::any_of(m_jobs.begin(), m_jobs.end(), [&planned](const std::unique_ptr<Job> &job) {
        return job->state == Job::State::Converting && job->sameFile == planned.sameFile;
    });
}

std::optional<BatchRun::Planned> BatchRun::nextLaunchable()
{
    // Two files of one batch with one output (A/x.wav and B/x.wav into one folder, a.wav beside a.WAV, a file
    // listed twice) never convert at once: the later one waits until the other has ended, then meets the
    // usual question about an existing output. Other files go on meanwhile.
    for (qsizetype k = 0; k < m_heldBack.size(); ++k) {
        if (!outputInFlight(m_heldBack[k]))
            return m_heldBack.takeAt(k);
    }
    // Files launch in their order: a file whose tags are still being read holds the ones after it; their
    // arrival brings the next turn.
    while (m_next <= m_last && tagsKnown(m_next)) {
        Planned planned = plan(m_next++);
        if (!outputInFlight(planned))
            return planned;
        m_heldBack.append(std::move(planned));
    }
    return std::nullopt;
}

void BatchRun::stopLaunching()
{
    m_stopLaunching = true;
    if (m_tagReader)
        m_tagReader->cancel();
    for (const Planned &held : std::as_const(m_heldBack))
        leaveOutOfEstimate(held.index);
    for (qint32 i = m_next; i <= m_last; ++i)
        leaveOutOfEstimate(i);
}

void BatchRun::obeyCancel()
{
    for (const std::unique_ptr<Job> &job : m_jobs)
        trace(Checkpoint::WaitOver(true, m_flags.AbortRequested, job->converting()));
    m_flags.CancelRequested = false;
    stopLaunching();
    // The files in flight get no entry; their encoders go on, and their reports still move the bar.
    m_ended.clear();
    std::erase_if(m_jobs, [](const std::unique_ptr<Job> &job) { return job->state == Job::State::Ended; });
    for (const std::unique_ptr<Job> &job : m_jobs)
        job->state = Job::State::Orphaned;
    updateBusy();
    m_phase = Phase::Idle;
    setRunning(false);
}

void BatchRun::recordEndedFiles()
{
    while (!m_ended.empty()) {
        Job *job = m_ended.front();
        m_ended.pop_front();
        trace(Checkpoint::WaitOver(false, m_flags.AbortRequested, false));
        const double seconds = double(job->clock.elapsed()) / 1000.0;
        const DoneEntry entry = job->converted ? DoneEntry::converted(job->input, job->output, job->reason, seconds)
                                               : DoneEntry::failed(job->input, job->reason, job->output, seconds);
        if (job->converted)
            m_convertedWeight += weightOf(job->index);
        else
            leaveOutOfEstimate(job->index);
        m_anyFileEnded = true;
        std::erase_if(m_jobs, [job](const std::unique_ptr<Job> &j) { return j.get() == job; });
        fileFinished(entry);
        showRunningCaption();
    }
}

void BatchRun::fileFinished(const DoneEntry &entry)
{
    emit fileDone(entry);
    ++m_finished;
    // With several encoders the overall bar counts finished files; with one it moves at each launch.
    if (m_simultaneous > 1)
        emit overallProgressChanged(m_finished, m_last + 1);
}

void BatchRun::showOverallProgress(qint32 i)
{
    trace(Checkpoint::OverallShape(m_overallShapeKind, i, m_last));
    if (m_simultaneous > 1)
        emit overallProgressChanged(m_finished, m_last + 1);
    else
        emit overallProgressChanged(i, m_last);
    if (m_last > 0)
        trace(Checkpoint::OverallScale(i, m_last));
}

int BatchRun::runningEncoders() const
{
    return int(std::count_if(m_jobs.begin(), m_jobs.end(),
                             [](const std::unique_ptr<Job> &job) { return job->state == Job::State::Converting; }));
}

void BatchRun::showCaption(const QString &input, int others)
{
    m_captionInput = input;
    emit fileCaptionChanged(input.isEmpty() ? Batch::IdleCaption() : Batch::EncodingCaption(input, others));
}

void BatchRun::showRunningCaption()
{
    // The caption names the file started last among those still converting; with none left, the file
    // encoded last: never one that was skipped.
    const auto last = std::find_if(m_jobs.rbegin(), m_jobs.rend(), [](const std::unique_ptr<Job> &job) {
        return job->state == Job::State::Converting;
    });
    if (last != m_jobs.rend()) {
        m_lastEncoded = (*last)->input;
        showCaption(m_lastEncoded, runningEncoders() - 1);
    } else if (m_captionInput != m_lastEncoded) {
        showCaption(m_lastEncoded);
    }
}

void BatchRun::launchFile(const Planned &planned)
{
    const qint32 i = planned.index;
    showOverallProgress(i);

    const QString &input = inputAt(i);
    trace(Checkpoint::CurrentFile(input));
    trace(Checkpoint::Encoding());
    // Shown once the file is encoded or asked about: a file skipped on its own never shows.
    trace(Checkpoint::CaptionToolTip(Batch::EncodingCaption(input, runningEncoders())));

    trace(Checkpoint::SwitchTextComing());
    // For every file, MP3 inputs included: the extraction shows its tags on the Setting page.
    if (!m_settings.extractTags || m_settings.tagBlock.isEmpty()) {
        launchWithTags(planned, m_settings.tags);
        return;
    }
    const QString stem = Batch::FileStemOf(input);
    const std::optional<TagTexts> tags = ExtractTags(m_settings.tagBlock, stem);
    m_settings.tags = tags.value_or(TagTexts{}); // a refusal empties all five
    emit tagsExtracted(stem, m_settings.tags);
    if (tags) {
        launchWithTags(planned, m_settings.tags);
        return;
    }
    showCaption(input, runningEncoders());
    askBeforeLaunch(tr("Please input filename and extract param block!"),
                    Platform::Icon::Critical | Platform::Buttons::Ok, tr("Error:"),
                    [this, planned](Platform::Answer) { launchWithTags(planned, m_settings.tags); });
}

void BatchRun::launchWithTags(const Planned &planned, const TagTexts &tags)
{
    const QString &input = inputAt(planned.index);
    const Batch::OutputPath &output = planned.output;
    const QString options =
        m_settings.optionString ? *m_settings.optionString : BuildOptionString(m_settings.options, tags);
    Prepared launch{planned, Batch::OptionPart(input, options), {}};
    launch.switchText = Batch::SwitchText(launch.optionPart, ReportDescriptor);
    trace(Checkpoint::SwitchText(launch.switchText));

    trace(Checkpoint::OutputPathComing());
    if (!m_settings.outputDirectory.isEmpty()) {
        trace(Checkpoint::OutputDirectoryPathComing());
        trace(Checkpoint::OutputDirectoryPath(output.withoutExtension));
    } else {
        trace(Checkpoint::InputFolderPathComing());
        trace(Checkpoint::InputFolderPath(output.withoutExtension));
    }
    trace(Checkpoint::ExtensionComing());
    trace(AudioFiles::IsMp3(input) ? Checkpoint::WavOutput(output.path) : Checkpoint::Mp3Output(output.path));

    const qint32 i = planned.index;
    Batch::OutputSituation situation;
    situation.exists = Batch::PathExists(output.path);
    situation.overwrite = m_settings.overwrite;
    if (const QString twin = m_startedOutputs.isEmpty()
                                 ? QString()
                                 : m_startedOutputs.value(Batch::SameOutputKey(output.path, fileSystems()));
        !situation.exists && !twin.isEmpty() && twin != output.path && Batch::PathExists(twin)) {
        // Another file of this run wrote this output under a name that differs in letter case only: on a drive
        // that folds case it is that very file, so it is asked about as an output of this run.
        situation.exists = true;
        situation.written = OutputGuard::Written::FromAnotherSource;
    }
    if (situation.exists) {
        const OutputCheck::OutputFacts facts =
            OutputCheck::LookAtOutput(output.path, outputKind(i), m_settings.skipDone);
        if (facts.found) {
            situation.isAnotherInput = m_guard.isAnotherInput(facts.identity, i);
            situation.written = m_guard.writtenAt(facts.identity, i);
        }
        if (m_settings.skipDone && !situation.isAnotherInput &&
            situation.written != OutputGuard::Written::FromAnotherSource) {
            const std::optional<OutputCheck::SourceFacts> source = OutputCheck::LookAtSource(input);
            situation.upToDate = source && OutputCheck::IsUpToDate(facts, *source);
        }
    }
    const Batch::OutputVerdict verdict = Batch::DecideOutput(situation);
    if (!m_settings.overwrite || verdict == Batch::OutputVerdict::Ask || verdict == Batch::OutputVerdict::Skip)
        trace(Checkpoint::ExistingOutputLookup());
    // An answer for all stands in for the question it answers.
    const LaunchPlanner::Plan plan = LaunchPlanner::PlanLaunch(situation, m_answerForAll, output.path);
    const bool answered = verdict == Batch::OutputVerdict::Ask;
    switch (plan.step) {
    case LaunchPlanner::Step::Launch:
        if (answered)
            overwriteAnswered(launch, *m_answerForAll);
        else
            startEncoder(launch);
        return;
    case LaunchPlanner::Step::Fail:
        // Converting would destroy that input: its own conversion would then read what this one wrote.
        leaveOutOfEstimate(i);
        fileFinished(DoneEntry::failed(input, plan.reason, output.path));
        showRunningCaption();
        return;
    case LaunchPlanner::Step::Skip:
        // Converted already, or No to All: left as it is, as a "No" to the question would leave it.
        overwriteAnswered(launch, answered ? *m_answerForAll : Platform::Answer::No, plan.reason);
        return;
    case LaunchPlanner::Step::Ask:
        break;
    }
    showCaption(input, runningEncoders());
    askBeforeLaunch(Batch::OverwriteQuestion(output.path),
                    Platform::Buttons::YesAllNoAllCancel | Platform::Icon::Question, QString(),
                    [this, launch](Platform::Answer answer) {
                        if (answer == Platform::Answer::YesToAll || answer == Platform::Answer::NoToAll)
                            m_answerForAll = answer;
                        overwriteAnswered(launch, answer);
                    });
}

OutputCheck::Kind BatchRun::outputKind(qint32 i) const
{
    return AudioFiles::IsMp3(inputAt(i)) ? OutputCheck::Kind::Wav : OutputCheck::Kind::Mp3;
}

void BatchRun::overwriteAnswered(const Prepared &launch, Platform::Answer answer, const QString &skipReason)
{
    const qint32 i = launch.planned.index;
    if (answer == Platform::Answer::No || answer == Platform::Answer::NoToAll) {
        leaveOutOfEstimate(i); // no time goes into it
        fileFinished(DoneEntry::skipped(inputAt(i), launch.planned.output.path,
                                        skipReason.isEmpty() ? LaunchPlanner::OutputExistsReason() : skipReason));
        showRunningCaption();
        return;
    }
    if (answer != Platform::Answer::Yes && answer != Platform::Answer::YesToAll) {
        leaveOutOfEstimate(i);
        stopLaunching();
        showRunningCaption();
        return;
    }
    trace(Checkpoint::OverwriteAnswer(int(answer)));
    startEncoder(launch);
}

void BatchRun::startEncoder(const Prepared &launch)
{
    const Planned &planned = launch.planned;
    const qint32 i = planned.index;
    const QString &input = inputAt(i);
    const QString &output = planned.output.path;
    // Only now, for a file that really starts: a skipped file leaves no empty folders behind.
    if (!planned.subFolder.isEmpty()) {
        const QString base = m_settings.outputDirectory.isEmpty() ? Batch::FolderOf(input) : m_settings.outputDirectory;
        if (const Expected<> made = Batch::MakeFolders(base, planned.subFolder); !made) {
            leaveOutOfEstimate(i);
            fileFinished(DoneEntry::failed(input, made.error(), output));
            showRunningCaption();
            return;
        }
    }

    showCaption(input, runningEncoders());
    trace(Checkpoint::LaunchOutput(output));
    // The encoder decides whether the source's own picture wins: the window never opens a source.
    const QString fallback = m_settings.folderCover ? m_folderCovers.coverFor(input) : QString();
    EncoderProcess process = LaunchEncoder(
        m_applicationDirectory, Batch::EncoderArguments(launch.optionPart, ReportDescriptor, input, output, fallback));
    const int result = Launch::Code(process.result);
    trace(Checkpoint::LaunchResult(result));
    if (Launch::Failed(process.result)) {
        launchFailed(launch, result);
        return;
    }
    weightOf(i); // the time left needs it now
    m_lastEncoded = input;
    auto job = std::make_unique<Job>();
    job->clock.start();
    job->pid = process.pid;
    job->index = i;
    job->input = input;
    job->output = output;
    job->sameFile = planned.sameFile.isEmpty() ? Batch::SameOutputKey(output, fileSystems()) : planned.sameFile;
    m_startedOutputs.insert(job->sameFile, output);
    listen(*job, new ProgressChannel(std::move(process), this));
    m_jobs.push_back(std::move(job));
    updateBusy();
    emit fileStarted(input);
    trace(Checkpoint::WaitComing());
}

void BatchRun::launchFailed(const Prepared &launch, int result)
{
    const QString program = Launch::EncoderPath(m_applicationDirectory);
    askBeforeLaunch(Batch::LaunchFailureText(result, launch.switchText, program),
                    Platform::Icon::Critical | Platform::Buttons::Ok, QStringLiteral("Exec Err:"),
                    [this, index = launch.planned.index, result, program](Platform::Answer) {
                        // This file and every one not started yet get an entry that says why they were not converted.
                        QList<qint32> unstarted{index};
                        for (const Planned &held : std::as_const(m_heldBack))
                            unstarted.append(held.index);
                        for (qint32 k = m_next; k <= m_last; ++k)
                            unstarted.append(k);
                        stopLaunching();
                        leaveOutOfEstimate(index);
                        m_heldBack.clear();
                        m_next = m_last + 1;
                        const QString reason = Batch::NotStartedReason(result, program);
                        for (const qint32 k : std::as_const(unstarted))
                            fileFinished(DoneEntry::failed(inputAt(k), reason, plan(k).output.path));
                        // The caption names only what still converts.
                        showRunningCaption();
                    });
}

void BatchRun::listen(Job &job, ProgressChannel *channel)
{
    // Each file hears its own encoder only: a late word from another can never end its wait.
    job.connections.append(
        connect(channel, &ProgressChannel::reported, this, [this, &job](qint32 progress, qint32 status) {
            onReport(job, {progress, status});
        }));
    job.connections.append(connect(channel, &ProgressChannel::ended, this, [this, &job, channel] {
        job.converted = channel->converted();
        job.reason = job.converted ? channel->note() : channel->failureReason();
        // An encoder that says it converted but left no output has not converted.
        if (job.converted && !Batch::IsRegularFile(job.output)) {
            job.converted = false;
            job.reason = Batch::MissingOutputReason(job.output);
        }
        // What this run wrote is never replaced unasked, nor taken for another source's conversion.
        if (job.converted) {
            if (const std::optional<OutputCheck::FileIdentity> written = OutputCheck::IdentityOf(job.output))
                m_guard.noteWritten(*written, job.index);
        }
        onEnded(job);
    }));
    connect(channel, &ProgressChannel::released, channel, &QObject::deleteLater);
}

void BatchRun::finishRun()
{
    trace(Checkpoint::RunEnd());
    // Nothing converts any more: the caption names the file that converted last, and no others; a run that
    // encoded nothing names none.
    if (m_last >= 0)
        showCaption(m_captionInput);
    m_phase = Phase::Idle;
    setRunning(false);
}

void BatchRun::onReport(Job &job, EncoderReport report)
{
    if (!m_hooked || m_phase == Phase::Unloaded)
        return;
    // What the bar shows stays within 0 to 100, whatever an encoder says.
    job.progress = report.progress == -1 ? 100 : qBound(0, report.progress, 100);
    emit fileProgressChanged(meanProgress());
}

void BatchRun::onEnded(Job &job)
{
    if (!m_hooked || m_phase == Phase::Unloaded)
        return;
    if (job.state == Job::State::Orphaned) {
        std::erase_if(m_jobs, [&job](const std::unique_ptr<Job> &j) { return j.get() == &job; });
    } else {
        job.state = Job::State::Ended;
        m_ended.push_back(&job);
        scheduleTurn();
    }
    updateBusy();
}

qint32 BatchRun::meanProgress() const
{
    qint64 sum = 0;
    for (const std::unique_ptr<Job> &job : m_jobs)
        sum += job->progress;
    return m_jobs.empty() ? 0 : qint32(qRound64(double(sum) / double(m_jobs.size())));
}
