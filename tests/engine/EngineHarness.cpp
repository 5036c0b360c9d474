#include "EngineHarness.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {

const char *const Script = R"SH(#!/bin/sh
dir=$(cd "$(dirname "$0")" && pwd)
mark() { : > "$dir/$1"; }
waitfor() { while [ ! -e "$dir/$1" ]; do [ -d "$dir" ] || exit 0; sleep 0.01; done; }
report() { echo "$1 $2" >&3; }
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

bool WriteSineWav(const QString &path, int seconds, int sampleRate, int channels)
{
    const quint32 frames = quint32(seconds * sampleRate);
    const quint32 dataBytes = frames * quint32(channels) * 2;
    QByteArray data;
    data.reserve(qsizetype(44 + dataBytes));
    const auto put32 = [&data](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    };
    const auto put16 = [&data](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    };
    data.append("RIFF");
    put32(36 + dataBytes);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(quint16(channels));
    put32(quint32(sampleRate));
    put32(quint32(sampleRate * channels * 2));
    put16(quint16(channels * 2));
    put16(16);
    data.append("data");
    put32(dataBytes);
    for (quint32 i = 0; i < frames; ++i) {
        const auto sample = qint16(8000 * std::sin(2 * M_PI * 440.0 * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            put16(quint16(sample));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

qint64 WavFrames(const QString &path, int *sampleRate, int *channels)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return -1;
    qsizetype at = 12;
    int blockAlign = 0;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (id == "fmt " && at + 24 <= bytes.size()) {
            if (channels)
                *channels = qFromLittleEndian<quint16>(bytes.constData() + at + 10);
            if (sampleRate)
                *sampleRate = int(qFromLittleEndian<quint32>(bytes.constData() + at + 12));
            blockAlign = qFromLittleEndian<quint16>(bytes.constData() + at + 20);
        } else if (id == "data") {
            return blockAlign > 0 ? qint64(size) / blockAlign : -1;
        }
        at += 8 + size + (size & 1);
    }
    return -1;
}
