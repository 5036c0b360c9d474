#pragma once

#include "BatchBookkeeping.h"
#include "Dialogs.h"
#include "DoneEntry.h"
#include "EncoderReport.h"
#include "FileSystems.h"
#include "FolderCover.h"
#include "OutputGuard.h"
#include "RunFlags.h"
#include "RunSettings.h"
#include "RunTrace.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ProgressChannel;
class TagReader;
struct InputTags;
namespace Platform {
struct Services;
}

// One batch run: the files of a RunSettings snapshot, converted by one encoder each. The run never waits in
// a loop of its own: it starts what it can, returns to the event loop, and goes on in the slot that the next
// report, Cancel, answer or end of an encoder reaches. The Convert page shows what it emits.
//
// What the run decides, it decides on its own turn of the event loop (a queued call), never inside the
// handler of a report or a click: a Cancel and an end report that arrive together find Cancel winning, and a
// second Cancel before that turn still finds the first one pending. While one of its questions is open the
// run takes no turn: it goes on from the answer.
class BatchRun : public QObject
{
    Q_OBJECT

public:
    // A bound against a broken setting only: "All cores" may well be more than the 16 the setting offers.
    static constexpr int MaxSimultaneous = 256;
    static constexpr int EstimateIntervalMs = 500; // the time left changes at most twice a second
    static constexpr int FirstEstimateMs = 3000;
    static constexpr int SizingSliceMs = 10; // input sizes are read in slices this long, between other events

    enum class Phase {
        Idle,
        AskingForFiles, // Start found no files and asks whether to pick some
        PickingFiles,   // the window's picker is open; continueStart() goes on
        Converting,
        AwaitingAnswer,           // a file's launch waits for the answer to its question
        AskingForOutputDirectory, // Start asks whether to create the output directory that is not there
        Unloaded,                 // nothing of the run happens any more
    };

    explicit BatchRun(const Platform::Services &services, QObject *parent = nullptr);
    ~BatchRun() override;

    // Where the run's questions go (the window's dialogs); the services' own until then.
    void setDialogs(Platform::Dialogs &dialogs) { m_dialogs = &dialogs; }
    // The trail in the settings folder is the window's: a face without one leaves it alone.
    void setTracing(bool tracing) { m_tracing = tracing; }
    // The shape number of the overall bar, as the trace records it.
    void setOverallShapeKind(qint32 kind) { m_overallShapeKind = kind; }

    // Start: the checks of the output directory and the list, then the first launch. Returns at once; the
    // run goes on as events come. Refused while a run is in progress or an encoder is still busy. Without
    // files it first asks whether to pick some: on Yes it emits filesWanted() and waits for continueStart().
    void start(RunSettings settings);
    // After filesWanted(): the settings with the picked files, if any.
    void continueStart(RunSettings settings);
    // Files dropped during the run join it, after the files already queued, with its settings. False when
    // no run is in progress or it launches nothing more (a Cancel is pending or was obeyed).
    bool join(const QList<RunFile> &files);
    // Cancel: the first asks the run to stop launching on its next turn; a second one, while the first is
    // still pending, offers to break at once.
    void cancel();
    // The Unload steps: stop hearing reports, clear the busy flag, cancel, delete the trace. Nothing of this
    // run happens afterwards; encoders that are working finish their files on their own.
    void unload();

    // Launches nothing more; the files converting finish with their entries, and then the run ends (the first
    // Ctrl+C of corvalen-batch). Unlike Cancel, nothing is left to convert unseen.
    void finishRunning();
    // Stops the encoders still converting (a second Ctrl+C): each removes its unfinished output and ends as
    // a failure. The run goes on to its end as after any failure.
    void stopEncoders();

    // While unhooked, reports are read and dropped.
    void setHooked(bool hooked) { m_hooked = hooked; }
    bool hooked() const { return m_hooked; }

    Phase phase() const { return m_phase; }
    bool isRunning() const { return m_phase == Phase::Converting || m_phase == Phase::AwaitingAnswer; }
    const RunFlags &flags() const { return m_flags; }
    // The files of the run in progress, or of the last one.
    qint32 fileCount() const { return qint32(m_settings.files.size()); }
    RunTrace &trace() { return m_trace; }
    // Encoders of this run or of a cancelled one whose files are not over yet.
    int busyEncoders() const;
    // Files of this run whose input size the time left knows.
    int sizedFiles() const { return m_sized; }

signals:
    void doneListCleared();
    // The Start button and the page buttons: disabled while the run is in progress.
    void runningChanged(bool running);
    // "Select files now?" was answered Yes: the window picks files, then calls continueStart().
    void filesWanted();
    // The overall bar: value of total, sized and labelled by the page's own arithmetic.
    void overallProgressChanged(qint32 value, qint32 total);
    void fileCaptionChanged(const QString &caption);
    // The per-file bar, 0 to 100.
    void fileProgressChanged(qint32 percent);
    // The tag extraction cut the tags of this file name (empty ones when it refused).
    void tagsExtracted(const QString &sample, const TagTexts &tags);
    void fileDone(const DoneEntry &entry);
    // An encoder started on input.
    void fileStarted(const QString &input);
    // The estimate of the time left, whenever it is made.
    void secondsLeftChanged(double seconds);
    // The title over the overall bar, with the time left while the run goes.
    void overallTitleChanged(const QString &title);

private:
    struct Job;
    // A file about to be launched: where its output goes, and that path as the file system resolves it.
    struct Planned
    {
        qint32 index = 0;
        QString subFolder;
        Batch::OutputPath output;
        QString sameFile; // resolved once it is compared
    };
    // What a launch has worked out by the time it may have to ask.
    struct Prepared
    {
        Planned planned;
        QString optionPart;
        QString switchText;
    };

    void trace(const QString &checkpoint);
    void ask(const QString &text, Platform::MessageStyle style, const QString &title,
             std::function<void(Platform::Answer)> then);
    void askBeforeLaunch(const QString &text, Platform::MessageStyle style, const QString &title,
                         std::function<void(Platform::Answer)> then);
    void outputDirectoryAnswered(RunSettings settings, Platform::Answer answer);
    void beginRun(RunSettings settings);
    void scheduleTurn();
    void turn();
    void obeyCancel();
    void recordEndedFiles();
    std::optional<Planned> nextLaunchable();
    Planned plan(qint32 i) const;
    bool outputInFlight(Planned &planned) const;
    void launchFile(const Planned &planned);
    void launchWithTags(const Planned &planned, const TagTexts &tags);
    // A "No" skips the file, for skipReason (empty: its output exists).
    void overwriteAnswered(const Prepared &launch, Platform::Answer answer, const QString &skipReason = {});
    // What input i gives: a WAV for an MP3, an MP3 otherwise.
    OutputCheck::Kind outputKind(qint32 i) const;
    void startEncoder(const Prepared &launch);
    void stopLaunching();
    void sizeSomeFiles();
    qint64 weightOf(qint32 i);
    void leaveOutOfEstimate(qint32 i);
    double conversionSeconds() const;
    void finishRun();
    void estimateTimeLeft();
    void showOverallTitle(const QString &title);
    void fileFinished(const DoneEntry &entry);
    void launchFailed(const Prepared &launch, int result);
    // The caption names input, with others converting beside it; an empty input gives the idle caption.
    void showCaption(const QString &input, int others = 0);
    void showRunningCaption();
    int runningEncoders() const;
    int filesInFlight() const;
    void setRunning(bool running);
    void showOverallProgress(qint32 i);
    void listen(Job &job, ProgressChannel *channel);
    void onReport(Job &job, EncoderReport report);
    void onEnded(Job &job);
    void updateBusy();
    qint32 meanProgress() const;
    const QString &inputAt(qint32 i) const { return m_settings.files.at(i).path; }
    const FileSystems &fileSystems() const;
    // Files from first on have their tags read, when the output names need them.
    void readTags(qint32 first);
    void tagsRead(qint64 number, const InputTags &tags);
    QStringList tagSwitchesOf(qint32 i) const;
    bool tagsKnown(qint32 i) const { return m_tagsKnown.empty() || m_tagsKnown[size_t(i)]; }

    const Platform::Services &m_services;
    RunTrace m_trace;
    FolderCovers m_folderCovers; // per run: a folder's pictures may change between runs
    OutputGuard m_guard;         // the files the run reads and writes
    Platform::Dialogs *m_dialogs;
    qint32 m_overallShapeKind = 0;
    RunFlags m_flags;
    bool m_hooked = false;
    bool m_tracing = true;
    Phase m_phase = Phase::Idle;

    // The run in progress.
    RunSettings m_settings; // fixed at Start
    QString m_applicationDirectory;
    qint32 m_last = -1;
    qint32 m_next = 0;
    // Files whose output another file of the run is writing: launched once that one has ended.
    QList<Planned> m_heldBack;
    int m_simultaneous = 1;
    qint32 m_finished = 0; // files with their entry
    bool m_stopLaunching = false;
    std::optional<Platform::Answer> m_answerForAll; // Yes to All or No to All, given in this run

    // The time left: input sizes stand in for the audio seconds. They are read a slice at a time after Start
    // (on a network share each may take long), and there is an estimate once all are known. Only files that
    // converted or may still run count, and only the time spent converting: not the time a question waits.
    struct Cost
    {
        qint64 weight = -1; // the input's size, at least 1 so that empty files count too; -1 until read
        bool counted = true;
    };
    std::vector<Cost> m_costs;
    qint32 m_nextToSize = 0;
    int m_sized = 0;
    qint64 m_totalWeight = 0;     // of the counted files whose size is known
    qint64 m_convertedWeight = 0; // of the files that converted
    bool m_anyFileEnded = false;
    QElapsedTimer m_clock;
    qint64 m_questionMs = 0;      // of the clock, spent waiting for answers while no encoder worked
    QElapsedTimer m_idleQuestion; // valid while such a question is open
    QTimer m_sizing;
    QString m_captionInput; // the file the caption names
    QString m_lastEncoded;  // the file the caption named last while it converted
    QTimer m_estimateTimer;
    QString m_overallTitle;

    // Every launched file whose entry is not written yet, in launch order, and the files of a cancelled run
    // still converting (they get no entry); and the ended ones, in the order their ends arrived.
    std::vector<std::unique_ptr<Job>> m_jobs;
    std::deque<Job *> m_ended;

    SystemFileSystems m_systemFileSystems;
    // The tags of the run's files, read by mp3enc before a pattern names their outputs; reader number k is file
    // k. Empty when the names need no tags.
    TagReader *m_tagReader = nullptr;
    std::vector<bool> m_tagsKnown;
    // The outputs this run has started, by the key the same-output rule compares.
    QHash<QString, QString> m_startedOutputs;

    int m_openQuestions = 0; // the run takes no turn while one is open
    bool m_turnQueued = false;
};
