#include "EngineHarness.h"

#include <QEventLoop>
#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {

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
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    setBehaviour(QStringLiteral("report -1 0\n"));
}

void ScriptedEncoder::setBehaviour(const QString &shellCode)
{
    QFile file(m_dir.filePath(QStringLiteral("behaviour.sh")));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(shellCode.toUtf8());
}

void ScriptedEncoder::release(const QString &name)
{
    QFile file(m_dir.filePath(name));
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
        for (const QByteArray &argument : call.chopped(1).split('\0'))
            arguments.append(QString::fromUtf8(argument));
        lists.append(arguments);
    }
    return lists;
}

Platform::Answer ModalDialogs::messageBox(QWidget *parent, const QString &text, Platform::MessageStyle style,
                                          const QString &title)
{
    if (closeWhen) {
        ++openNow;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
            if (closeWhen())
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(30000, &loop, [this, &loop] {
            timedOut = true;
            loop.quit();
        });
        loop.exec();
        --openNow;
    }
    return script.messageBox(parent, text, style, title);
}

Scenario::Scenario(int timeoutMs)
{
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &Scenario::poll);
    m_poll.start();
    m_deadline.setSingleShot(true);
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
    while (!m_steps.isEmpty() && m_steps.first().condition()) {
        const Step step = m_steps.takeFirst();
        step.action();
    }
    if (m_steps.isEmpty()) {
        m_poll.stop();
        m_deadline.stop();
    }
}
