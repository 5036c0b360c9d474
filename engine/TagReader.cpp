#include "TagReader.h"

#include "EncoderLauncher.h"
#include "EncoderReport.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

// One batch: an mp3enc --print-tags and the inputs it was given, told in their order as its lines come.
class TagRun : public QObject
{
public:
    static constexpr qsizetype SliceBytes = 64 * 1024;
    static constexpr int GraceMs = 250;

    TagRun(TagReader &reader, QList<TagReader::Queued> inputs, PrintingEncoder process, int silenceMs)
        : QObject(&reader), m_reader(reader), m_inputs(std::move(inputs)), m_pid(process.pid),
          m_output(std::move(process.output)), m_errors(std::move(process.errors)),
          m_exitWatch(std::move(process.exitWatch))
    {
        m_outputNotifier = std::make_unique<QSocketNotifier>(m_output.get(), QSocketNotifier::Read);
        connect(m_outputNotifier.get(), &QSocketNotifier::activated, this, &TagRun::readOutput);
        m_errorNotifier = std::make_unique<QSocketNotifier>(m_errors.get(), QSocketNotifier::Read);
        connect(m_errorNotifier.get(), &QSocketNotifier::activated, this, &TagRun::readErrors);
        if (m_exitWatch) {
            m_exitNotifier = std::make_unique<QSocketNotifier>(m_exitWatch.get(), QSocketNotifier::Read);
            connect(m_exitNotifier.get(), &QSocketNotifier::activated, this, &TagRun::tryReap);
        } else {
            // never waitpid(-1) or SIGCHLD, which would take the children of others
            m_reapPoll.setInterval(10);
            connect(&m_reapPoll, &QTimer::timeout, this, &TagRun::tryReap);
            m_reapPoll.start();
        }
        m_silence.setSingleShot(true);
        m_silence.setInterval(silenceMs);
        connect(&m_silence, &QTimer::timeout, this, [this, silenceMs] {
            m_failure = u"mp3enc gave no answer for %1 s"_s.arg(QString::number(silenceMs / 1000.0));
            killGroup();
            // reaped already, and a helper of it holds the output open without a word
            if (m_reaped) {
                closeOutput();
                conclude();
            }
        });
        m_silence.start();
        m_grace.setSingleShot(true);
        m_grace.setInterval(GraceMs);
        connect(&m_grace, &QTimer::timeout, this, [this] {
            readOutput();
            if (m_output && m_drained) {
                closeOutput();
                conclude();
            }
        });
    }

    ~TagRun() override
    {
        if (m_reaped)
            return;
        // The reader goes while its encoder runs: stop it, and let a thread of its own wait for it, since a
        // process that hangs in the kernel may take a while to end even after SIGKILL.
        killGroup();
        std::thread([pid = m_pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }

    // Cancelled: tells nothing more, stops the encoder and goes once it is reaped.
    void stop()
    {
        m_stopped = true;
        closeOutput();
        closeErrors();
        m_silence.stop();
        m_grace.stop();
        killGroup();
        if (m_reaped)
            deleteLater();
    }

private:
    using Queued = TagReader::Queued;

    // The encoder runs in a session of its own, whose number is its pid; a helper it started goes with it.
    void killGroup()
    {
        if (!m_reaped)
            ::kill(-m_pid, SIGKILL);
    }

    // Reads what is there, a slice at a time, so that a flood cannot hold up the event loop.
    void readOutput()
    {
        char buffer[4096];
        qsizetype budget = SliceBytes;
        m_drained = false;
        while (m_output && budget > 0 && !m_stopped) {
            const ssize_t count = ::read(m_output.get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                m_drained = true;
                break;
            }
            if (count <= 0) {
                closeOutput();
                break;
            }
            budget -= count;
            for (const LineBuffer::Line &line : m_lines.feed(QByteArrayView(buffer, count))) {
                handleLine(line);
                if (m_stopped)
                    return;
            }
        }
        concludeIfDone();
    }

    void readErrors()
    {
        char buffer[4096];
        qsizetype budget = SliceBytes;
        while (m_errors && budget > 0) {
            const ssize_t count = ::read(m_errors.get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (count <= 0) {
                closeErrors();
                return;
            }
            budget -= count;
            for (const LineBuffer::Line &line : m_errorLines.feed(QByteArrayView(buffer, count))) {
                if (!line.text.trimmed().isEmpty())
                    m_lastError = line.text.trimmed();
            }
        }
    }

    void handleLine(const LineBuffer::Line &line)
    {
        if (!m_failure.isEmpty() || m_next >= m_inputs.size())
            return;
        const std::optional<TagLine> told = line.overlong ? std::nullopt : ParseTagLine(line.text);
        const QByteArray &input = m_inputs.at(m_next).input;
        // mp3enc names the file as it was given; a name that is no UTF-8 it can only name approximately
        if (!told || (QByteArrayView(input).isValidUtf8() && told->file != QString::fromUtf8(input))) {
            m_failure = u"mp3enc answered with something that is no tag line"_s;
            killGroup();
            closeOutput();
            return;
        }
        m_toldAny = true;
        m_silence.start();
        m_reader.tell(m_inputs.at(m_next++), told->tags);
    }

    void closeOutput()
    {
        m_outputNotifier.reset();
        m_output.reset();
    }

    void closeErrors()
    {
        m_errorNotifier.reset();
        m_errors.reset();
    }

    void tryReap()
    {
        if (m_reaped)
            return;
        int status = 0;
        pid_t result;
        do {
            result = ::waitpid(m_pid, &status, WNOHANG);
        } while (result < 0 && errno == EINTR);
        if (result == 0)
            return;
        m_reaped = true;
        m_waitStatus = result == m_pid ? status : -1;
        m_reapPoll.stop();
        m_exitNotifier.reset();
        m_exitWatch.reset();
        if (m_stopped) {
            deleteLater();
            return;
        }
        readErrors();
        readOutput();
    }

    // Done once the encoder is reaped and its output read to the end; a helper that keeps the output open
    // gets a short grace.
    void concludeIfDone()
    {
        if (!m_reaped || m_stopped || m_concluded)
            return;
        if (m_output) {
            if (m_drained && !m_grace.isActive())
                m_grace.start();
            return;
        }
        conclude();
    }

    void conclude()
    {
        if (m_concluded || m_stopped)
            return;
        m_concluded = true;
        m_silence.stop();
        m_grace.stop();
        closeErrors();
        // a last line without its line feed
        const QByteArray rest = m_lines.takeRest();
        if (!rest.isEmpty())
            handleLine({rest, false});
        if (m_stopped)
            return;
        const QList<Queued> untold = m_inputs.sliced(m_next);
        m_reader.runEnded(this, untold, untold.isEmpty() ? QString() : reason(), m_toldAny);
    }

    QString reason() const
    {
        QString why = m_failure;
        if (why.isEmpty()) {
            if (m_waitStatus >= 0 && WIFSIGNALED(m_waitStatus))
                why = u"mp3enc ended by signal %1"_s.arg(WTERMSIG(m_waitStatus));
            else if (m_waitStatus >= 0 && WIFEXITED(m_waitStatus) && WEXITSTATUS(m_waitStatus) != 0)
                why = u"mp3enc ended with status %1"_s.arg(WEXITSTATUS(m_waitStatus));
            else
                why = u"mp3enc ended without telling its tags"_s;
        }
        if (!m_lastError.isEmpty())
            why += u": "_s + QString::fromUtf8(m_lastError);
        return why;
    }

    TagReader &m_reader;
    QList<Queued> m_inputs;
    qsizetype m_next = 0; // the input the next line tells
    pid_t m_pid;
    UniqueFd m_output;
    UniqueFd m_errors;
    UniqueFd m_exitWatch;
    std::unique_ptr<QSocketNotifier> m_outputNotifier;
    std::unique_ptr<QSocketNotifier> m_errorNotifier;
    std::unique_ptr<QSocketNotifier> m_exitNotifier;
    QTimer m_reapPoll;
    QTimer m_silence;
    QTimer m_grace;
    LineBuffer m_lines{TagReader::MaxLineBytes};
    LineBuffer m_errorLines;
    QByteArray m_lastError; // the last line mp3enc wrote to its standard error
    QString m_failure;      // why the batch was given up before its end
    int m_waitStatus = -1;
    bool m_reaped = false;
    bool m_stopped = false;
    bool m_concluded = false;
    bool m_toldAny = false;
    bool m_drained = false; // the last read found the output empty, not at its end
};

TagReader::TagReader(const QString &applicationDirectory, QObject *parent)
    : QObject(parent), m_applicationDirectory(applicationDirectory)
{}

TagReader::~TagReader()
{
    // the runs are children: each stops its encoder as it goes
    ++m_generation;
}

qint64 TagReader::read(const QList<QByteArray> &inputs, const QStringList &tagSwitches)
{
    const qint64 first = m_nextNumber;
    for (const QByteArray &input : inputs)
        m_queue.append({m_nextNumber++, input, tagSwitches});
    if (!inputs.isEmpty()) {
        m_busy = true;
        scheduleStart();
    }
    return first;
}

qint64 TagReader::read(const QStringList &inputs, const QStringList &tagSwitches)
{
    QList<QByteArray> names;
    names.reserve(inputs.size());
    for (const QString &input : inputs)
        names.append(QFile::encodeName(input));
    return read(names, tagSwitches);
}

void TagReader::cancel()
{
    ++m_generation;
    m_queue.clear();
    m_busy = false;
    const QList<TagRun *> runs = std::exchange(m_runs, {});
    for (TagRun *run : runs)
        run->stop();
}

void TagReader::scheduleStart()
{
    if (m_startScheduled)
        return;
    m_startScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_startScheduled = false;
            startRuns();
            finishIfDone();
        },
        Qt::QueuedConnection);
}

void TagReader::startRuns()
{
    while (m_runs.size() < std::max(1, m_limits.processes) && !m_queue.isEmpty()) {
        QList<Queued> batch;
        QList<QByteArray> arguments{"--print-tags"};
        qsizetype bytes = 0;
        for (const QString &tagSwitch : m_queue.front().switches) {
            arguments.append(tagSwitch.toUtf8());
            bytes += arguments.back().size() + 1;
        }
        arguments.append("--");
        while (!m_queue.isEmpty() && batch.size() < std::max(1, m_limits.filesPerBatch)) {
            const qsizetype size = m_queue.front().input.size() + 1;
            if (!batch.isEmpty() &&
                (bytes + size > m_limits.argumentBytes || m_queue.front().switches != batch.front().switches))
                break;
            bytes += size;
            batch.append(m_queue.takeFirst());
            arguments.append(batch.back().input);
        }
        PrintingEncoder process = LaunchPrintingEncoder(m_applicationDirectory, arguments);
        if (Launch::Failed(process.result)) {
            m_queue = batch + m_queue;
            giveUp(u"%1 could not be started (error %2)"_s.arg(Launch::EncoderPath(m_applicationDirectory))
                       .arg(Launch::Code(process.result)));
            return;
        }
        m_runs.append(new TagRun(*this, batch, std::move(process), m_limits.silenceMs));
    }
}

void TagReader::runEnded(TagRun *run, const QList<Queued> &untold, const QString &reason, bool toldAny)
{
    m_runs.removeOne(run);
    run->deleteLater();
    if (!untold.isEmpty()) {
        // The input it was at may be what stopped it; the others get another batch.
        m_queue = untold.sliced(1) + m_queue;
        if (!toldAny)
            ++m_fruitless;
        InputTags notRead;
        notRead.reason = reason;
        if (!tell(untold.front(), notRead))
            return;
        if (m_fruitless >= FruitlessBatches) {
            giveUp(
                u"not tried after %1 batches in a row that told nothing; the last: %2"_s.arg(m_fruitless).arg(reason));
            return;
        }
    }
    startRuns();
    finishIfDone();
}

bool TagReader::tell(const Queued &input, const InputTags &tags)
{
    const quint64 generation = m_generation;
    if (tags.outcome != InputTags::Outcome::NotRead)
        m_fruitless = 0;
    emit tagsRead(input.number, input.input, tags);
    return generation == m_generation;
}

void TagReader::giveUp(const QString &reason)
{
    InputTags notRead;
    notRead.reason = reason;
    while (!m_queue.isEmpty()) {
        if (!tell(m_queue.takeFirst(), notRead))
            return;
    }
    finishIfDone();
}

void TagReader::finishIfDone()
{
    if (!m_busy || !m_queue.isEmpty() || !m_runs.isEmpty())
        return;
    m_busy = false;
    emit finished();
}
