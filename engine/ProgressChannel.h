#pragma once

#include "ChildReaper.h"
#include "EncoderReport.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

// The reports of the encoders, read on the user-interface thread. Every launch gets a fresh pipe that the
// encoder finds as descriptor 3; its lines "<progress> <status>" arrive through a socket notifier while
// events are processed, and each complete line becomes one report() signal.
//
// Two choices keep a batch from waiting wrongly. Only the most recently started encoder is heard: a late end
// report from an older one (still finishing after a Cancel) must not end the wait for the newer file. And
// an encoder whose pipe closes, or that writes a line that is not a report, before its end or failure
// report has failed: report(last progress, 1) stands in for the report that never came, so a dead encoder
// cannot leave the run waiting forever. A live encoder that stays silent is still waited for.
class ProgressChannel : public QObject
{
    Q_OBJECT

public:
    explicit ProgressChannel(QObject *parent = nullptr);
    ~ProgressChannel() override;

    // Starts the encoder (LaunchEncoder) and makes it the one that is heard. Returns the launch result.
    int launch(const QString &applicationDirectory, const QStringList &arguments);

    // The last line the most recent encoder wrote to its standard error, read up to now.
    QString lastErrorLine();
    // Encoders whose report pipes are still open.
    int openCount() const;
    const ChildReaper &reaper() const { return m_reaper; }

signals:
    void report(qint32 progress, qint32 status);

private:
    struct Encoder;
    void readReports(Encoder &encoder);
    void readErrors(Encoder &encoder);
    void handleLine(Encoder &encoder, QByteArrayView line);
    void closeReports(Encoder &encoder);
    void closeErrors(Encoder &encoder);
    void deliver(Encoder &encoder, EncoderReport report);
    void dropFinished();

    std::vector<std::unique_ptr<Encoder>> m_encoders;
    Encoder *m_current = nullptr;
    ChildReaper m_reaper;
};
