#pragma once

#include "FileTags.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TagRun;

// Reads the tags of inputs with mp3enc --print-tags, as child processes: the program itself never opens a
// source for that. Inputs are read in batches, so that a library of 10,000 files is not 10,000 processes; each
// batch is bounded in files and in the length of its command line, and a few run at once. Tags come one input at
// a time, as mp3enc tells them, in each batch's order; every input that read() takes is told once, unless
// cancel() comes first.
//
// An mp3enc that dies, hangs (no answer for a while: it is killed) or prints something that is no tag line
// costs the input it was at: that one is told as not read, with the reason, and the rest of its batch goes
// back to the queue. After a few such batches in a row without any answer, the queued inputs are told as not
// read too, so that an encoder that cannot work costs a few processes, not one per file.
//
// Everything happens on the event loop of the thread it lives in: no call here waits for a process.
class TagReader : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        int filesPerBatch = 200;
        qsizetype argumentBytes = 64 * 1024; // of the tag switches and input names on one command line
        int processes = 2;
        int silenceMs = 30000; // without a line from mp3enc, its batch is given up
    };
    // Batches in a row that end without telling anything, before the queued inputs are given up.
    static constexpr int FruitlessBatches = 3;
    // The longest tag line taken; a longer one is no tag line.
    static constexpr qsizetype MaxLineBytes = 1024 * 1024;

    // The mp3enc of the application directory (empty: the current directory), as a conversion uses.
    explicit TagReader(const QString &applicationDirectory, QObject *parent = nullptr);
    // Stops the encoders still running; they are reaped without waiting here.
    ~TagReader() override;

    void setLimits(const Limits &limits) { m_limits = limits; }
    Limits limits() const { return m_limits; }

    // Queues inputs, as the system names them (relative ones from the current directory); reading starts on
    // the next turn of the event loop. Every input gets a number, counting from 0 over all calls; the result is
    // the first one's. tagSwitches (--ta TEXT, --tn N, --no-tag-copy, ...) go to mp3enc before the names, so
    // that it tells what a conversion with them writes; only inputs with the same switches share a batch.
    qint64 read(const QList<QByteArray> &inputs, const QStringList &tagSwitches = {});
    qint64 read(const QStringList &inputs, const QStringList &tagSwitches = {});
    // Forgets the queue and stops the encoders: nothing more is told, not even finished().
    void cancel();
    bool isReading() const { return !m_queue.isEmpty() || !m_runs.isEmpty(); }

signals:
    // The tags of input number `number`. A slot may call cancel() or read(); it must not delete the reader
    // (deleteLater() does).
    void tagsRead(qint64 number, const QByteArray &input, const InputTags &tags);
    // Every queued input has been told.
    void finished();

private:
    friend class TagRun;
    struct Queued
    {
        qint64 number;
        QByteArray input;
        QStringList switches;
    };

    void scheduleStart();
    void startRuns();
    // A batch has ended: its untold inputs from the first on were not told, because of reason.
    void runEnded(TagRun *run, const QList<Queued> &untold, const QString &reason, bool toldAny);
    // Tells one input; false when a slot cancelled meanwhile.
    bool tell(const Queued &input, const InputTags &tags);
    void giveUp(const QString &reason);
    void finishIfDone();

    QString m_applicationDirectory;
    Limits m_limits;
    QList<Queued> m_queue;
    QList<TagRun *> m_runs;
    qint64 m_nextNumber = 0;
    quint64 m_generation = 0; // counts cancel(): a slot's cancel ends the telling in progress
    int m_fruitless = 0;
    bool m_busy = false; // finished() is owed
    bool m_startScheduled = false;
};
