#include "ProgressChannel.h"

#include "EncoderLauncher.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <unistd.h>

struct ProgressChannel::Encoder
{
    pid_t pid = -1;
    int reportFd = -1;
    int errorFd = -1;
    std::unique_ptr<QSocketNotifier> reportNotifier;
    std::unique_ptr<QSocketNotifier> errorNotifier;
    LineBuffer reportLines;
    LineBuffer errorLines;
    QByteArray lastErrorLine;
    qint32 lastProgress = 0;
    bool ended = false; // an end or failure report has been delivered
};

namespace {

enum class ReadState { More, Drained, Closed };

// Reads what the pipe holds now; never blocks.
ReadState readAvailable(int fd, const std::function<void(QByteArrayView)> &consume)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            consume(QByteArrayView(buffer, n));
            continue;
        }
        if (n == 0)
            return ReadState::Closed;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? ReadState::Drained : ReadState::Closed;
    }
}

} // namespace

ProgressChannel::ProgressChannel(QObject *parent) : QObject(parent) {}

ProgressChannel::~ProgressChannel()
{
    for (auto &encoder : m_encoders) {
        closeReports(*encoder);
        closeErrors(*encoder);
    }
}

int ProgressChannel::launch(const QString &applicationDirectory, const QStringList &arguments)
{
    dropFinished();
    const EncoderProcess process = LaunchEncoder(applicationDirectory, arguments);
    if (process.result != Launch::Started) {
        m_current = nullptr; // no older encoder is heard after this launch either
        return process.result;
    }
    auto encoder = std::make_unique<Encoder>();
    Encoder *e = encoder.get();
    e->pid = process.pid;
    e->reportFd = process.reportFd;
    e->errorFd = process.errorFd;
    e->reportNotifier = std::make_unique<QSocketNotifier>(e->reportFd, QSocketNotifier::Read);
    e->errorNotifier = std::make_unique<QSocketNotifier>(e->errorFd, QSocketNotifier::Read);
    connect(e->reportNotifier.get(), &QSocketNotifier::activated, this, [this, e] { readReports(*e); });
    connect(e->errorNotifier.get(), &QSocketNotifier::activated, this, [this, e] { readErrors(*e); });
    m_encoders.push_back(std::move(encoder));
    m_current = e;
    return process.result;
}

QString ProgressChannel::lastErrorLine()
{
    if (!m_current)
        return {};
    if (m_current->errorFd >= 0)
        readErrors(*m_current);
    return QString::fromLocal8Bit(m_current->lastErrorLine);
}

int ProgressChannel::openCount() const
{
    return int(std::count_if(m_encoders.begin(), m_encoders.end(), [](const auto &e) { return e->reportFd >= 0; }));
}

void ProgressChannel::readReports(Encoder &encoder)
{
    if (encoder.reportFd < 0)
        return;
    QList<QByteArray> lines;
    const ReadState state =
        readAvailable(encoder.reportFd, [&](QByteArrayView data) { lines.append(encoder.reportLines.feed(data)); });
    for (const QByteArray &line : std::as_const(lines))
        handleLine(encoder, line);
    if (state != ReadState::Closed)
        return;
    if (encoder.reportLines.hasRest())
        handleLine(encoder, encoder.reportLines.takeRest());
    closeReports(encoder);
    if (!encoder.ended)
        deliver(encoder, {encoder.lastProgress, 1});
    m_reaper.reap(encoder.pid);
}

void ProgressChannel::readErrors(Encoder &encoder)
{
    if (encoder.errorFd < 0)
        return;
    const ReadState state = readAvailable(encoder.errorFd, [&](QByteArrayView data) {
        for (const QByteArray &line : encoder.errorLines.feed(data)) {
            if (!line.trimmed().isEmpty())
                encoder.lastErrorLine = line.trimmed();
        }
    });
    if (state == ReadState::Closed) {
        const QByteArray rest = encoder.errorLines.takeRest().trimmed();
        if (!rest.isEmpty())
            encoder.lastErrorLine = rest;
        closeErrors(encoder);
    }
}

void ProgressChannel::handleLine(Encoder &encoder, QByteArrayView line)
{
    const std::optional<EncoderReport> report = ParseReportLine(line);
    if (!report) {
        if (!encoder.ended)
            deliver(encoder, {encoder.lastProgress, 1});
        return;
    }
    deliver(encoder, *report);
}

void ProgressChannel::deliver(Encoder &encoder, EncoderReport report)
{
    if (report.progress != -1)
        encoder.lastProgress = report.progress;
    if (report.endsFile()) {
        encoder.ended = true;
        // The encoder writes its reason before its failure report: take it in before anyone asks.
        if (report.status != 0)
            readErrors(encoder);
    }
    if (&encoder == m_current)
        emit this->report(report.progress, report.status);
}

void ProgressChannel::closeReports(Encoder &encoder)
{
    // Closed here and now: deleteLater would not run while a batch waits in a nested loop.
    if (encoder.reportNotifier)
        encoder.reportNotifier->setEnabled(false);
    if (encoder.reportFd >= 0)
        ::close(encoder.reportFd);
    encoder.reportFd = -1;
}

void ProgressChannel::closeErrors(Encoder &encoder)
{
    if (encoder.errorNotifier)
        encoder.errorNotifier->setEnabled(false);
    if (encoder.errorFd >= 0)
        ::close(encoder.errorFd);
    encoder.errorFd = -1;
}

void ProgressChannel::dropFinished()
{
    // Only here, outside every notifier's signal, are finished encoders' notifiers deleted.
    std::erase_if(m_encoders, [this](const std::unique_ptr<Encoder> &e) {
        return e.get() != m_current && e->reportFd < 0 && e->errorFd < 0;
    });
}
