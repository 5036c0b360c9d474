#include "BatchRun.h"

#include "BatchBookkeeping.h"
#include "BatchHost.h"
#include "EncoderLauncher.h"
#include "FileSystem.h"
#include "ProgressChannel.h"
#include "Services.h"
#include "TimeLeft.h"

#include <QFileInfo>

#include <algorithm>

struct BatchRun::Job
{
    Job() = default;
    Job(const Job &) = delete;
    Job &operator=(const Job &) = delete;
    ~Job()
    {
        for (const QMetaObject::Connection &connection : connections)
            QObject::disconnect(connection);
    }

    qint32 index = 0;
    QString input;
    QString output;
    QString sameFile;    // the output as the file system resolves it
    qint32 progress = 0; // what the per-file bar shows for this file, 0 to 100
    bool ended = false;  // the file's outcome is known
    bool converted = false;
    QString reason;                             // why it failed, or a note of the encoder's on a converted file
    QList<QMetaObject::Connection> connections; // to its channel, which may outlive it
};

BatchRun::BatchRun(const Platform::Services &services, BatchHost &host, QObject *parent)
    : QObject(parent), m_services(services), m_host(host), m_trace(services.configDirectory),
      m_overallTitle(TimeLeft::OverallTitle(std::nullopt))
{
    m_estimateTimer.setInterval(EstimateIntervalMs);
    connect(&m_estimateTimer, &QTimer::timeout, this, &BatchRun::estimateTimeLeft);
    m_sizing.setSingleShot(true);
    m_sizing.setInterval(0);
    connect(&m_sizing, &QTimer::timeout, this, &BatchRun::sizeSomeFiles);
}

BatchRun::~BatchRun() = default;

Platform::Answer BatchRun::ask(const QString &text, Platform::MessageStyle style, const QString &title)
{
    ++m_questionsOpen;
    // While a question of this run waits and no encoder of it works, nothing converts: that time is no
    // conversion time. Nested questions are timed once, by the outer one.
    const bool idle = m_questionsOpen == 1 && m_running && runningEncoders() == 0;
    if (idle)
        m_idleQuestion.start();
    const Platform::Answer answer = m_services.dialogs->messageBox(m_dialogParent, text, style, title);
    if (idle) {
        m_questionMs += m_idleQuestion.elapsed();
        m_idleQuestion.invalidate();
    }
    --m_questionsOpen;
    // A turn that came while the question was open runs now, on the next pass of the event loop.
    if (m_questionsOpen == 0 && m_turnWanted && !m_inTurn)
        scheduleTurn();
    return answer;
}

void BatchRun::start()
{
    if (m_abandoned)
        return; // after the unload nothing of the engine runs
    const QString applicationDirectory = FileSystem::WithTrailingSeparator(m_services.applicationDirectory);
    m_trace.checkpoint(Checkpoint::ApplicationDirectory(applicationDirectory));

    if (m_host.fileCount() == 0) {
        if (ask(QStringLiteral("Select files now?"), Platform::Buttons::YesNo | Platform::Icon::Information,
                QStringLiteral("Error:files not found!")) == Platform::Answer::Yes) {
            m_host.browseFiles();
        }
        if (m_abandoned)
            return;
    }

    const QString outputDirectory = Batch::OutputDirectoryOf(m_host.outputDirectoryText());
    m_trace.checkpoint(Checkpoint::OutputDirectory(outputDirectory));
    emit doneListCleared();
    // One run at a time: a Start during a run, or while an encoder still finishes a cancelled file, ends here.
    if (m_running || m_flags.EncoderBusy)
        return;

    m_clock.start();
    m_questionMs = 0;
    m_idleQuestion.invalidate();
    setRunning(true);
    m_flags.CancelRequested = false;
    m_flags.AbortRequested = false;
    m_applicationDirectory = applicationDirectory;
    m_outputDirectory = outputDirectory;
    m_inputs.clear();
    m_roots.clear();
    m_keepFolders = !m_outputDirectory.isEmpty() && m_host.keepFolders();
    for (int i = 0; i < m_host.fileCount(); ++i) {
        m_inputs.append(m_host.fileAt(i));
        m_roots.append(m_keepFolders ? m_host.fileRootAt(i) : QString());
    }
    m_costs.assign(size_t(m_inputs.size()), Cost());
    m_nextToSize = 0;
    m_sized = 0;
    m_totalWeight = 0;
    m_convertedWeight = 0;
    m_anyFileEnded = false;
    m_captionInput.clear();
    m_heldBack.clear();
    m_sizing.start();
    m_last = qint32(m_inputs.size()) - 1;
    m_trace.checkpoint(Checkpoint::LastIndex(m_last));
    m_next = 0;
    m_stopLaunching = false;
    m_answerForAll.reset();
    m_simultaneous = qBound(1, m_host.simultaneousConversions(), MaxSimultaneous);
    m_finished = 0;
    turn();
}

void BatchRun::cancel()
{
    if (!m_running)
        return;
    if (!m_flags.CancelRequested) {
        m_flags.CancelRequested = true;
        scheduleTurn();
        return;
    }
    if (ask(QStringLiteral("Waiting for safe exiting of converting processs...\r\n"
                           "Click [yes] if you want to immediate break"),
            Platform::Buttons::YesNo | Platform::Icon::Information, QStringLiteral("NOTE:")) != Platform::Answer::Yes) {
        return;
    }
    if (ask(QStringLiteral("current file of convert WILL BE BAD!"),
            Platform::Buttons::YesNo | Platform::Icon::Exclamation,
            QStringLiteral("Are you sure?")) == Platform::Answer::Yes) {
        m_flags.AbortRequested = true;
    }
}

void BatchRun::unload()
{
    m_hooked = false;
    m_flags.EncoderBusy = false;
    cancel();
    m_abandoned = true;
    m_trace.deleteTrail();
}

int BatchRun::busyEncoders() const
{
    const auto busy = [](const std::unique_ptr<Job> &job) { return !job->ended; };
    return int(std::count_if(m_jobs.begin(), m_jobs.end(), busy) +
               std::count_if(m_orphans.begin(), m_orphans.end(), busy));
}

void BatchRun::updateBusy()
{
    if (!m_abandoned)
        m_flags.EncoderBusy = busyEncoders() > 0;
}

void BatchRun::setRunning(bool running)
{
    m_running = running;
    emit runningChanged(running);
    m_host.setPageButtonsEnabled(!running);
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
        if (!job->ended)
            done += weight * job->progress / 100.0;
        else if (job->converted)
            done += weight; // over, its entry not written yet
    }
    const auto left = TimeLeft::SecondsLeft(done, double(m_totalWeight), conversionSeconds());
    if (left)
        showOverallTitle(TimeLeft::OverallTitle(left));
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
    if (m_running && m_nextToSize < qint32(m_costs.size()))
        m_sizing.start();
}

qint64 BatchRun::weightOf(qint32 i)
{
    Cost &cost = m_costs[size_t(i)];
    if (cost.weight < 0) {
        cost.weight = std::max<qint64>(1, QFileInfo(m_inputs.at(i)).size());
        ++m_sized;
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
    QMetaObject::invokeMethod(this, &BatchRun::queuedTurn, Qt::QueuedConnection);
}

void BatchRun::queuedTurn()
{
    m_turnQueued = false;
    turn();
}

void BatchRun::turn()
{
    if (m_abandoned || !m_running)
        return;
    // Never inside a question or inside another turn: the run's steps stay in their order.
    if (m_questionsOpen > 0 || m_inTurn) {
        m_turnWanted = true;
        return;
    }
    m_inTurn = true;
    do {
        m_turnWanted = false;
        advance();
    } while (m_turnWanted && m_running && !m_abandoned);
    m_inTurn = false;
}

int BatchRun::filesInFlight() const
{
    return int(m_jobs.size());
}

void BatchRun::advance()
{
    if (m_flags.CancelRequested) {
        obeyCancel();
        return;
    }
    recordEndedFiles();
    while (!m_stopLaunching && filesInFlight() < m_simultaneous) {
        if (m_flags.CancelRequested) {
            m_turnWanted = true; // seen right after this file
            return;
        }
        const std::optional<Planned> planned = nextLaunchable();
        if (!planned)
            break;
        launchFile(*planned);
        if (m_abandoned || !m_running)
            return;
    }
    if (filesInFlight() == 0 && (m_stopLaunching || (m_next > m_last && m_heldBack.isEmpty())))
        finishRun();
}

BatchRun::Planned BatchRun::plan(qint32 i) const
{
    Planned planned;
    planned.index = i;
    const QString input = m_inputs.at(i);
    // Keep sub-folders: a file found by a folder search goes to the same place below the output directory.
    planned.subFolder = m_keepFolders ? Batch::KeptFolderOf(input, m_roots.value(i)) : QString();
    planned.output = Batch::OutputPathOf(input, m_outputDirectory + planned.subFolder);
    planned.sameFile = Batch::ComparablePathOf(planned.output.path);
    return planned;
}

bool BatchRun::outputInFlight(const QString &sameFile) const
{
    return std::any_of(m_jobs.begin(), m_jobs.end(), [&sameFile](const std::unique_ptr<Job> &job) {
        return !job->ended && job->sameFile == sameFile;
    });
}

std::optional<BatchRun::Planned> BatchRun::nextLaunchable()
{
    // Two files of one batch with one output (A/x.wav and B/x.wav into one folder, a.wav beside a.WAV, a file
    // listed twice) never convert at once: the later one waits until the other has ended, then meets the
    // usual question about an existing output. Other files go on meanwhile.
    for (qsizetype k = 0; k < m_heldBack.size(); ++k) {
        if (!outputInFlight(m_heldBack[k].sameFile))
            return m_heldBack.takeAt(k);
    }
    while (m_next <= m_last) {
        Planned planned = plan(m_next++);
        if (!outputInFlight(planned.sameFile))
            return planned;
        m_heldBack.append(std::move(planned));
    }
    return std::nullopt;
}

void BatchRun::stopLaunching()
{
    m_stopLaunching = true;
    for (const Planned &held : std::as_const(m_heldBack))
        leaveOutOfEstimate(held.index);
    for (qint32 i = m_next; i <= m_last; ++i)
        leaveOutOfEstimate(i);
}

void BatchRun::obeyCancel()
{
    for (const std::unique_ptr<Job> &job : m_jobs)
        m_trace.checkpoint(Checkpoint::WaitOver(true, m_flags.AbortRequested, !job->ended));
    m_flags.CancelRequested = false;
    stopLaunching();
    // The files in flight get no entry; their encoders go on, and their reports still move the bar.
    m_ended.clear();
    for (std::unique_ptr<Job> &job : m_jobs) {
        if (!job->ended)
            m_orphans.push_back(std::move(job));
    }
    m_jobs.clear();
    updateBusy();
    setRunning(false);
}

void BatchRun::recordEndedFiles()
{
    while (!m_ended.isEmpty()) {
        Job *job = m_ended.takeFirst();
        m_trace.checkpoint(Checkpoint::WaitOver(false, m_flags.AbortRequested, false));
        const bool converted = job->converted;
        const QString entry = converted ? job->output : Batch::ErrorEntry(job->input);
        const QString reason = job->reason;
        if (converted)
            m_convertedWeight += weightOf(job->index);
        else
            leaveOutOfEstimate(job->index);
        m_anyFileEnded = true;
        std::erase_if(m_jobs, [job](const std::unique_ptr<Job> &j) { return j.get() == job; });
        fileFinished(entry, reason);
        showRunningCaption();
    }
}

void BatchRun::fileFinished(const QString &entry, const QString &toolTip)
{
    emit fileDone(entry, toolTip);
    ++m_finished;
    // With several encoders the overall bar counts finished files; with one it moves at each launch.
    if (m_simultaneous > 1)
        emit overallProgressChanged(m_finished, m_last + 1);
}

void BatchRun::showOverallProgress(qint32 i)
{
    m_trace.checkpoint(Checkpoint::OverallShape(m_overallShapeKind, i, m_last));
    if (m_simultaneous > 1)
        emit overallProgressChanged(m_finished, m_last + 1);
    else
        emit overallProgressChanged(i, m_last);
    if (m_last > 0)
        m_trace.checkpoint(Checkpoint::OverallScale(i, m_last));
}

int BatchRun::runningEncoders() const
{
    return int(
        std::count_if(m_jobs.begin(), m_jobs.end(), [](const std::unique_ptr<Job> &job) { return !job->ended; }));
}

void BatchRun::showRunningCaption()
{
    // The caption names the file started last among those still converting; with none left it stays.
    const auto last =
        std::find_if(m_jobs.rbegin(), m_jobs.rend(), [](const std::unique_ptr<Job> &job) { return !job->ended; });
    if (last != m_jobs.rend()) {
        m_captionInput = (*last)->input;
        emit fileCaptionChanged(Batch::EncodingCaption(m_captionInput, runningEncoders() - 1));
    }
}

void BatchRun::launchFile(const Planned &planned)
{
    const qint32 i = planned.index;
    const Batch::OutputPath &output = planned.output;
    showOverallProgress(i);

    const QString input = m_inputs.at(i);
    m_trace.checkpoint(Checkpoint::CurrentFile(input));
    m_trace.checkpoint(Checkpoint::Encoding());
    m_captionInput = input;
    const QString caption = Batch::EncodingCaption(input, runningEncoders());
    emit fileCaptionChanged(caption);
    m_trace.checkpoint(Checkpoint::CaptionToolTip(caption));

    m_trace.checkpoint(Checkpoint::SwitchTextComing());
    // Asked for every file, MP3 inputs included: it may fill the tag fields of the Setting page.
    const QString optionString = m_host.optionString(Batch::FileStemOf(input));
    const QString optionPart = Batch::OptionPart(input, optionString);
    const QString switchText = Batch::SwitchText(optionPart, ReportDescriptor);
    m_trace.checkpoint(Checkpoint::SwitchText(switchText));

    m_trace.checkpoint(Checkpoint::OutputPathComing());
    if (!m_outputDirectory.isEmpty()) {
        m_trace.checkpoint(Checkpoint::OutputDirectoryPathComing());
        m_trace.checkpoint(Checkpoint::OutputDirectoryPath(output.withoutExtension));
    } else {
        m_trace.checkpoint(Checkpoint::InputFolderPathComing());
        m_trace.checkpoint(Checkpoint::InputFolderPath(output.withoutExtension));
    }
    m_trace.checkpoint(Checkpoint::ExtensionComing());
    m_trace.checkpoint(Batch::IsMp3Input(input) ? Checkpoint::WavOutput(output.path)
                                                : Checkpoint::Mp3Output(output.path));

    if (!m_host.overwriteFiles()) {
        m_trace.checkpoint(Checkpoint::ExistingOutputLookup());
        if (Batch::PathExists(output.path)) {
            const Platform::Answer answer = overwriteAnswer(output.path);
            if (m_abandoned)
                return;
            if (answer == Platform::Answer::No || answer == Platform::Answer::NoToAll) {
                leaveOutOfEstimate(i); // no time goes into it
                fileFinished(Batch::SkipEntry(input), QString());
                return;
            }
            if (answer != Platform::Answer::Yes && answer != Platform::Answer::YesToAll) {
                leaveOutOfEstimate(i);
                stopLaunching();
                return;
            }
            m_trace.checkpoint(Checkpoint::OverwriteAnswer(int(answer)));
        }
    }
    // Only now, for a file that really starts: a skipped file leaves no empty folders behind.
    if (!planned.subFolder.isEmpty()) {
        const QString failure = Batch::MakeFolders(m_outputDirectory, planned.subFolder);
        if (!failure.isEmpty()) {
            leaveOutOfEstimate(i);
            fileFinished(Batch::ErrorEntry(input), failure);
            return;
        }
    }

    m_trace.checkpoint(Checkpoint::LaunchOutput(output.path));
    EncoderProcess process = LaunchEncoder(m_applicationDirectory,
                                           Batch::EncoderArguments(optionPart, ReportDescriptor, input, output.path));
    const int result = Launch::Code(process.result);
    m_trace.checkpoint(Checkpoint::LaunchResult(result));
    if (Launch::Failed(process.result)) {
        launchFailed(planned, result, switchText);
        return;
    }
    weightOf(i); // the time left needs it now
    auto job = std::make_unique<Job>();
    job->index = i;
    job->input = input;
    job->output = output.path;
    job->sameFile = planned.sameFile;
    listen(*job, new ProgressChannel(std::move(process), this));
    m_jobs.push_back(std::move(job));
    updateBusy();
    m_trace.checkpoint(Checkpoint::WaitComing());
}

void BatchRun::launchFailed(const Planned &planned, int result, const QString &switchText)
{
    const QString program = Launch::EncoderPath(m_applicationDirectory);
    ask(Batch::LaunchFailureText(result, switchText, program), Platform::Icon::Critical | Platform::Buttons::Ok,
        QStringLiteral("Exec Err:"));
    if (m_abandoned)
        return;
    // This file and every one not started yet get an entry that says why they were not converted.
    QList<qint32> unstarted{planned.index};
    for (const Planned &held : std::as_const(m_heldBack))
        unstarted.append(held.index);
    for (qint32 k = m_next; k <= m_last; ++k)
        unstarted.append(k);
    stopLaunching();
    leaveOutOfEstimate(planned.index);
    m_heldBack.clear();
    m_next = m_last + 1;
    const QString reason = Batch::NotStartedReason(result, program);
    for (const qint32 k : std::as_const(unstarted))
        fileFinished(Batch::ErrorEntry(m_inputs.at(k)), reason);
    // The caption names only what still converts.
    showRunningCaption();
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
        onEnded(job);
    }));
    connect(channel, &ProgressChannel::released, channel, &QObject::deleteLater);
}

Platform::Answer BatchRun::overwriteAnswer(const QString &output)
{
    // Yes to All and No to All hold for the rest of this run; the next Start asks again.
    if (m_answerForAll)
        return *m_answerForAll;
    const Platform::Answer answer = ask(Batch::OverwriteQuestion(output),
                                        Platform::Buttons::YesAllNoAllCancel | Platform::Icon::Question, QString());
    if (answer == Platform::Answer::YesToAll || answer == Platform::Answer::NoToAll)
        m_answerForAll = answer;
    return answer;
}

void BatchRun::finishRun()
{
    m_trace.checkpoint(Checkpoint::RunEnd());
    // Nothing converts any more: the caption names no others.
    if (!m_captionInput.isEmpty())
        emit fileCaptionChanged(Batch::EncodingCaption(m_captionInput));
    setRunning(false);
}

void BatchRun::onReport(Job &job, EncoderReport report)
{
    if (!m_hooked || m_abandoned)
        return;
    // What the bar shows stays within 0 to 100, whatever an encoder says.
    job.progress = report.progress == -1 ? 100 : qBound(0, report.progress, 100);
    emit fileProgressChanged(meanProgress());
}

void BatchRun::onEnded(Job &job)
{
    if (!m_hooked || m_abandoned)
        return;
    job.ended = true;
    const auto orphan = std::find_if(m_orphans.begin(), m_orphans.end(),
                                     [&job](const std::unique_ptr<Job> &o) { return o.get() == &job; });
    if (orphan != m_orphans.end()) {
        m_orphans.erase(orphan);
    } else {
        m_ended.append(&job);
        scheduleTurn();
    }
    updateBusy();
}

qint32 BatchRun::meanProgress() const
{
    qint64 sum = 0;
    int count = 0;
    for (const auto *list : {&m_jobs, &m_orphans}) {
        for (const std::unique_ptr<Job> &job : *list) {
            sum += job->progress;
            ++count;
        }
    }
    return count == 0 ? 0 : qint32(qRound64(double(sum) / count));
}
