/*
 * Test doubles for the batch-engine tests. ScriptedEncoder writes a shell-script encoder into a
 * temporary directory. The test rewrites its behaviour and reads back its calls and arguments from
 * files there. TestHost turns plain fields into the RunSettings a session starts with and records
 * the run's signals. ModalDialogs holds each question open until a condition holds. Scenario runs
 * condition/action steps in order from a 5 ms poll, with a deadline that clears them and runs a
 * rescue.
 */
#include "EngineHarness.h"

#include "BatchBookkeeping.h"
#include "BatchRun.h"
#include "OptionLists.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>

#include <QFile>
#include <QtEndian>
#include <memory>

#include <cmath>

namespace {

// The input is the second-to-last argument and the output the last. Each call appends the input's
// file name to "calls" and one line to "arguments", with every argument NUL-terminated. report
// writes "P S" to descriptor 3. For "-1 0" it first touches the output file, but only while the
// directory still exists. waitfor polls every 10 ms and exits 0 once the directory is gone.
// behaviour.sh is sourced on each call, so the current behaviour applies to every later call.
const char *const Script = R"SH(#!/bin/sh
dir=$(cd "$(dirname "$0")" && pwd)
mark() { : > "$dir/$1"; }
waitfor() { while [ ! -e "$dir/$1" ]; do [ -d "$dir" ] || exit 0; sleep 0.01; done; }
report() { if [ "$1 $2" = "-1 0" ] && [ -d "$dir" ]; then : >> "$out"; fi; echo "$1 $2" >&3; }
eval "in=\${$(($# - 1))}"
eval "out=\${$#}"
name=$(basename "$in")
printf '%s\n' "$name" >> "$dir/calls"
for a in "$@"; do printf '%s\0' "$a"; done >> "$dir/arguments"
printf '\n' >> "$dir/arguments"
. "$dir/behaviour.sh"
)SH";

} // namespace

ScriptedEncoder::ScriptedEncoder()
{
    QFile script(m_dir.filePath(QStringLiteral("mp3enc")));
    script.open(QIODevice::WriteOnly);
    script.write(Script);
    script.close();
    // The script needs execute permission for the process to launch it as mp3enc.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    // By default each call reports the end at once, which also creates the output.
    setBehaviour(QStringLiteral("report -1 0\n"));
}

void ScriptedEncoder::setBehaviour(const QString &shellCode)
{
    QFile file(m_dir.filePath(QStringLiteral("behaviour.sh")));
    // Truncate replaces the previous behaviour rather than adding to it.
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(shellCode.toUtf8());
}

void ScriptedEncoder::release(const QString &name)
{
    QFile file(m_dir.filePath(name));
    // An empty file is enough, because waitfor only tests for its existence.
    file.open(QIODevice::WriteOnly);
}

bool ScriptedEncoder::marked(const QString &name) const
{
    return QFile::exists(m_dir.filePath(name));
}

QStringList ScriptedEncoder::calls() const
{
    QFile file(m_dir.filePath(QStringLiteral("calls")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One input name per line; the empty tail after the last newline is skipped.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QList<QStringList> ScriptedEncoder::argumentLists() const
{
    QFile file(m_dir.filePath(QStringLiteral("arguments")));
    QList<QStringList> lists;
    if (!file.open(QIODevice::ReadOnly))
        return lists;
    for (const QByteArray &call : file.readAll().split('\n')) {
        if (call.isEmpty())
            continue;
        QStringList arguments;
        // chopped(1) drops the final NUL first: "a\0b\0" becomes "a\0b", then ["a", "b"].
        // Otherwise the split would add an empty trailing argument. Empty arguments in the middle
        // stay as empty strings.
        for (const QByteArray &argument : call.chopped(1).split('\0'))
            arguments.append(QString::fromUtf8(argument));
        lists.append(arguments);
    }
    return lists;
}

EncoderOptions TestHost::PlainOptions()
{
    EncoderOptions options;
    options.bitrate = options.minimumBitrate = ListIndex::Bitrate32 + 8; // "128 kbs"
    options.highQuality = CheckValue::Clear;
    return options;
}

RunSettings TestHost::settings() const
{
    RunSettings settings;
    settings.options = options;
    settings.tagBlock = tagBlock;
    settings.extractTags = extractTags;
    // The typed text is resolved as the run would resolve it: an empty or missing folder gives an
    // empty directory.
    settings.outputDirectory = Batch::OutputDirectoryOf(outputDirectory);
    settings.missingOutputDirectory = Batch::MissingOutputDirectoryOf(outputDirectory);
    settings.overwrite = overwrite;
    settings.simultaneous = simultaneous;
    settings.keepFolders = keep;
    settings.skipDone = skipDone;
    settings.folderCover = folderCover;
    settings.namePattern = namePattern;
    settings.portableNames = portableNames;
    for (qsizetype i = 0; i < files.size(); ++i)
        settings.files.append({files[i], roots.value(i)});
    return settings;
}

void TestHost::attach(Session &session)
{
    // The browse callback counts the call, runs the test's picker if set, then always calls
    // afterwards synchronously.
    session.setRunSource({[this] { return settings(); },
                          [this](std::function<void()> afterwards) {
                              ++browseCalls;
                              if (onBrowse)
                                  onBrowse();
                              afterwards();
                          }});
    QObject::connect(&session.run(), &BatchRun::runningChanged, &session,
                     [this](bool running) { pageButtonStates.append(!running); });
    QObject::connect(&session.run(), &BatchRun::tagsExtracted, &session,
                     [this](const QString &sample, const TagTexts &) { extractedSamples.append(sample); });
}

void ModalDialogs::ask(QWidget *parent, const QString &text, Platform::MessageStyle style, const QString &title,
                       const QObject *context, Platform::AnswerHandler done)
{
    if (!closeWhen) {
        script.ask(parent, text, style, title, context, std::move(done));
        return;
    }
    // The answer is taken now, in the order of the questions, and given once the condition holds.
    ++openNow;
    auto *poll = new QTimer;
    auto *deadline = new QElapsedTimer;
    deadline->start();
    auto answer = std::make_shared<Platform::Answer>(Platform::Answer::Cancel);
    // The script is asked with no context, so its answer is always stored. The caller's context is
    // checked only when the box closes. If the script never answers, the stored answer stays
    // Cancel.
    script.ask(parent, text, style, title, nullptr, [answer](Platform::Answer a) { *answer = a; });
    QObject::connect(poll, &QTimer::timeout, poll,
                     [this, poll, deadline, answer, alive = QPointer<const QObject>(context),
                      hasContext = context != nullptr, done = std::move(done)] {
                         // Checked every 5 ms. After 30000 ms without the condition, the box
                         // closes anyway and timedOut is set.
                         if (!closeWhen()) {
                             if (deadline->elapsed() < 30000)
                                 return;
                             timedOut = true;
                         }
                         --openNow;
                         poll->deleteLater();
                         delete deadline;
                         // The handler runs only if no context was given or the context still
                         // exists.
                         if (done && (!hasContext || alive))
                             done(*answer);
                     });
    poll->start(5);
}

Scenario::Scenario(int timeoutMs)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &Scenario::poll);
    m_poll.start();
    m_deadline.setSingleShot(true);
    // On timeout, clearing the steps stops any further actions; the next poll then stops both
    // timers.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        m_steps.clear();
        if (rescue)
            rescue();
    });
    m_deadline.start(timeoutMs);
}

Scenario &Scenario::when(std::function<bool()> condition, std::function<void()> action)
{
    m_steps.append({std::move(condition), std::move(action)});
    return *this;
}

Scenario &Scenario::then(std::function<void()> action)
{
    return when([] { return true; }, std::move(action));
}

void Scenario::poll()
{
    // Consecutive steps whose conditions already hold run in the same tick, so a then() step
    // follows its predecessor without waiting for another poll.
    while (!m_steps.isEmpty() && m_steps.first().condition()) {
        const Step step = m_steps.takeFirst();
        step.action();
    }
    if (m_steps.isEmpty()) {
        m_poll.stop();
        m_deadline.stop();
    }
}
