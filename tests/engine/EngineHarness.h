#pragma once

#include "BatchHost.h"
#include "TestWav.h"

#include <QDir>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// What the Convert page reads outside itself, as plain values the test sets.
class TestHost final : public BatchHost
{
public:
    QStringList files;
    QString outputDirectory;
    bool overwrite = false;
    QString options = QStringLiteral(" -b 128");
    QList<bool> pageButtonStates; // every setPageButtonsEnabled, in order
    QStringList optionRequests;   // base names getParams was asked for
    std::function<void()> onBrowse;
    int browseCalls = 0;

    int fileCount() const override { return int(files.size()); }
    QString fileAt(int index) const override { return files.value(index); }
    QString outputDirectoryText() const override { return outputDirectory; }
    bool overwriteFiles() const override { return overwrite; }
    QString optionString(const QString &baseName) override
    {
        optionRequests.append(baseName);
        return options;
    }
    void setPageButtonsEnabled(bool enabled) override { pageButtonStates.append(enabled); }
    void browseFiles() override
    {
        ++browseCalls;
        if (onBrowse)
            onBrowse();
    }
};

// A small encoder for the channel cases: a shell script named mp3enc in an application directory of its
// own. It records each call, then runs behaviour.sh with these helpers: report P S (a report line on
// descriptor 3), mark NAME and waitfor NAME (files beside it, so the test and the encoder can take turns),
// $name (the input's file name), $in and $out. It gives up waiting when the directory is gone.
class ScriptedEncoder
{
public:
    ScriptedEncoder();

    QString applicationDirectory() const { return m_dir.path(); }
    void setBehaviour(const QString &shellCode);
    void release(const QString &name);
    bool marked(const QString &name) const;
    // The input names of the calls so far, in order.
    QStringList calls() const;
    // The argument lists of the calls so far.
    QList<QStringList> argumentLists() const;

private:
    QTemporaryDir m_dir;
};

// Steps a test takes while a batch run waits: each step's action runs once its condition holds, in order.
// A poll timer drives them, so they run inside the run's own wait. A scenario that does not finish in time
// runs its rescue (release the encoders, cancel) so the test fails instead of hanging.
class Scenario : public QObject
{
    Q_OBJECT

public:
    explicit Scenario(int timeoutMs = 30000);

    Scenario &when(std::function<bool()> condition, std::function<void()> action);
    Scenario &then(std::function<void()> action); // right after the step before
    bool finished() const { return m_steps.isEmpty(); }
    bool timedOut() const { return m_timedOut; }
    std::function<void()> rescue;

private:
    void poll();

    struct Step
    {
        std::function<bool()> condition;
        std::function<void()> action;
    };
    QList<Step> m_steps;
    QTimer m_poll;
    QTimer m_deadline;
    bool m_timedOut = false;
};
