#pragma once

#include "BatchChoices.h"
#include "FileSystems.h"
#include "FinishedFile.h"
#include "RunSettings.h"

#include <QElapsedTimer>
#include <QObject>

class TagReader;

class BatchReport;
class Session;
struct DoneEntry;

// corvalen-batch on a session: finds the sources as "Add Directory..." does, keeps the files of its shard,
// then converts them with the session's run, or in a dry run says what a run would do with each. Its report
// shows every file as it ends.
class BatchFace : public QObject
{
    Q_OBJECT

public:
    BatchFace(Session &session, BatchChoices choices, BatchReport &report, QObject *parent = nullptr);

    // Returns at once; finished() comes when all is over.
    void start();
    // Ctrl+C once: start nothing more; the files converting finish.
    void finishRunning();
    // Ctrl+C twice: the encoders stop now and remove what they had written.
    void stopNow();

    // What a run would do with each file, in order: the lines of a dry run. Looks at the disk, changes nothing.
    static QList<FinishedFile> Plan(const RunSettings &settings, Overwrite overwrite);
    static FinishedFile Finished(const DoneEntry &entry);

signals:
    void finished();

private:
    void addSources();
    void sourcesFound();
    // The dry run, once the names' tags are known.
    void planDryRun(RunSettings run);
    RunSettings settings() const;
    void runEnded(bool running);
    void end();

    Session &m_session;
    BatchChoices m_choices;
    BatchReport &m_report;
    QElapsedTimer m_clock;
    qint32 m_total = 0;
    bool m_searching = false;
    bool m_stopping = false;
    bool m_ended = false;
    SystemFileSystems m_systemFileSystems;
    TagReader *m_tagReader = nullptr; // reads the dry run's tags, when its names need them
};
