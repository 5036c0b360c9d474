#pragma once

#include "ConvertPage.h"
#include "RunSettings.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "TestWav.h"

#include <QDir>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// What the window hands a run at Start, as plain values the test sets, and what it does for the run.
class TestHost
{
public:
    QStringList files;
    QString outputDirectory; // as typed
    bool overwrite = false;
    EncoderOptions options = PlainOptions(); // " -b 128 -m j"
    QString tagBlock;
    bool extractTags = false;
    int simultaneous = 1;
    bool keep = false;
    bool skipDone = false;
    QString namePattern; // "Output names"
    bool portableNames = false;
    bool folderCover = false;
    QStringList roots;              // the folder each entry was found under; empty for one added alone
    QList<bool> pageButtonStates;   // the page buttons' state at each change of the run, in order
    QStringList extractedSamples;   // the file names the tag extraction cut
    std::function<void()> onBrowse; // the picker of "Select files now?"
    int browseCalls = 0;

    static EncoderOptions PlainOptions();
    RunSettings settings() const;
    // Start of the session converts these settings; the run's signals are recorded here.
    void attach(Session &session);
};

// Message boxes that stay open, as a person leaves one open, until the test's condition holds: reports and
// timers go on meanwhile. Answers and records like ScriptedDialogs.
class ModalDialogs final : public Platform::Dialogs
{
public:
    ScriptedDialogs script;
    std::function<bool()> closeWhen; // none: the box is answered on the next turn
    int openNow = 0;
    bool timedOut = false; // a box stayed open 30 s: it was closed without its condition

    void ask(QWidget *parent, const QString &text, Platform::MessageStyle style, const QString &title,
             const QObject *context, Platform::AnswerHandler done) override;
    void chooseFiles(QWidget *parent, const QString &title, const QString &filter, const QObject *context,
                     Platform::FilesHandler done) override
    {
        script.chooseFiles(parent, title, filter, context, std::move(done));
    }
    void chooseFolder(QWidget *parent, const QString &title, const QObject *context,
                      Platform::FolderHandler done) override
    {
        script.chooseFolder(parent, title, context, std::move(done));
    }
};

// A small encoder for the channel cases: a shell script named mp3enc in an application directory of its
// own. It records each call, then runs behaviour.sh with these helpers: report P S (a report line on
// descriptor 3; the end report "-1 0" first creates the output, as a real encoder leaves one, unless its test is over),
// mark NAME and waitfor NAME (files beside it, so the test and the encoder can take turns), $name (the input's file
// name), $in and $out. It gives up waiting when the directory is gone.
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

// Steps a test takes while a batch run goes on: each step's action runs once its condition holds, in
// order. A poll timer drives them from the event loop, as the run's own events come. A scenario that does not finish in
// time runs its rescue (release the encoders, cancel) so the test fails instead of hanging.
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
