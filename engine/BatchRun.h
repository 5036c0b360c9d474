#pragma once

#include "BatchBookkeeping.h"
#include "Dialogs.h"
#include "EncoderReport.h"
#include "RunFlags.h"
#include "RunTrace.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class BatchHost;
class ProgressChannel;
namespace Platform {
struct Services;
}

// One batch run: the files listed at Start, converted by one encoder each. The run never waits in a loop
// of its own: it starts what it can, returns to the event loop, and goes on in the slot that the next
// report, Cancel or end of an encoder reaches. The Convert page shows what it emits.
//
// What the run decides, it decides on its own turn of the event loop (a queued call), never inside the
// handler of a report or a click: a Cancel and an end report that arrive together find Cancel winning, as
// they did when the run looked at its flags after each pass of events, and a second Cancel before that
// turn still finds the first one pending.
class BatchRun : public QObject
{
    Q_OBJECT

public:
    // A bound against a broken setting only: "All cores" may well be more than the 16 the setting offers.
    static constexpr int MaxSimultaneous = 256;
    static constexpr int EstimateIntervalMs = 500; // the time left changes at most twice a second
    static constexpr int FirstEstimateMs = 3000;
    static constexpr int SizingSliceMs = 10; // input sizes are read in slices this long, between other events

    BatchRun(const Platform::Services &services, BatchHost &host, QObject *parent = nullptr);
    ~BatchRun() override;

    // The window the run's questions belong to.
    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }
    // The shape number of the overall bar, as the trace records it.
    void setOverallShapeKind(qint32 kind) { m_overallShapeKind = kind; }

    // Start: the checks of the output directory and the list, then the first launch. Returns at once; the
    // run goes on as events come. Refused while a run is in progress or an encoder is still busy.
    void start();
    // Cancel: the first asks the run to stop launching on its next turn; a second one, while the first is
    // still pending, offers to break at once.
    void cancel();
    // The Unload steps: stop hearing reports, clear the busy flag, cancel, delete the trace. Nothing of this
    // run happens afterwards; encoders that are working finish their files on their own.
    void unload();

    // While unhooked, reports are read and dropped.
    void setHooked(bool hooked) { m_hooked = hooked; }
    bool hooked() const { return m_hooked; }

    bool isRunning() const { return m_running; }
    const RunFlags &flags() const { return m_flags; }
    RunTrace &trace() { return m_trace; }
    // Encoders of this run or of a cancelled one whose files are not over yet.
    int busyEncoders() const;
    // Files of this run whose input size the time left knows.
    int sizedFiles() const { return m_sized; }

signals:
    void doneListCleared();
    // The Start button: disabled while the run is in progress.
    void runningChanged(bool running);
    // The overall bar: value of total, sized and labelled by the page's own arithmetic.
    void overallProgressChanged(qint32 value, qint32 total);
    void fileCaptionChanged(const QString &caption);
    // The per-file bar, 0 to 100.
    void fileProgressChanged(qint32 percent);
    // One done-list entry; toolTip holds the reason of a failure.
    void fileDone(const QString &entry, const QString &toolTip);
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
        QString sameFile;
    };

    void scheduleTurn();
    void queuedTurn();
    void turn();
    void advance();
    void obeyCancel();
    void recordEndedFiles();
    std::optional<Planned> nextLaunchable();
    Planned plan(qint32 i) const;
    bool outputInFlight(const QString &sameFile) const;
    void launchFile(const Planned &planned);
    void stopLaunching();
    void sizeSomeFiles();
    qint64 weightOf(qint32 i);
    void leaveOutOfEstimate(qint32 i);
    double conversionSeconds() const;
    void finishRun();
    void estimateTimeLeft();
    void showOverallTitle(const QString &title);
    Platform::Answer overwriteAnswer(const QString &output);
    void fileFinished(const QString &entry, const QString &toolTip);
    void launchFailed(const Planned &planned, int result, const QString &switchText);
    void showRunningCaption();
    int runningEncoders() const;
    void setRunning(bool running);
    void showOverallProgress(qint32 i);
    void listen(Job &job, ProgressChannel *channel);
    void onReport(Job &job, EncoderReport report);
    void onEnded(Job &job);
    void updateBusy();
    qint32 meanProgress() const;
    int filesInFlight() const;
    Platform::Answer ask(const QString &text, Platform::MessageStyle style, const QString &title);

    const Platform::Services &m_services;
    BatchHost &m_host;
    RunTrace m_trace;
    QWidget *m_dialogParent = nullptr;
    qint32 m_overallShapeKind = 0;
    RunFlags m_flags;
    bool m_hooked = false;
    bool m_abandoned = false;

    // The run in progress.
    bool m_running = false;
    QString m_applicationDirectory;
    QString m_outputDirectory;
    QStringList m_inputs; // fixed at Start
    QStringList m_roots;  // the folder each input was found under, with "Keep sub-folders"
    bool m_keepFolders = false;
    qint32 m_last = -1;
    qint32 m_next = 0;
    // Files whose output another file of the run is writing: launched once that one has ended.
    QList<Planned> m_heldBack;
    int m_simultaneous = 1;
    qint32 m_finished = 0; // files with their entry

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
    QTimer m_estimateTimer;
    QString m_overallTitle;
    bool m_stopLaunching = false;
    std::optional<Platform::Answer> m_answerForAll; // Yes to All or No to All, given in this run

    // Launched files whose entry is not written yet, in launch order; and files left to finish after a
    // Cancel, which get no entry.
    std::vector<std::unique_ptr<Job>> m_jobs;
    std::vector<std::unique_ptr<Job>> m_orphans;
    QList<Job *> m_ended; // in the order their ends arrived

    // Turns: one queued at a time; a turn wanted while a question is open or inside a turn runs after it.
    bool m_turnQueued = false;
    bool m_turnWanted = false;
    bool m_inTurn = false;
    int m_questionsOpen = 0;
};
