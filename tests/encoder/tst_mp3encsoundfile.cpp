#include "EncoderHarness.h"
#include "Failure.h"
#include "InputFile.h"
#include "RiffChunks.h"
#include "SoundFile.h"
#include "SoundReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>

using namespace EncoderHarness;
using namespace Qt::StringLiterals;

// The input's descriptor belongs to InputFile alone: libsndfile must not close it, whether it reads the file or
// refuses it (libsndfile 1.2 closes a descriptor it fails to open even when asked to leave it open).
class TestMp3encSoundFile : public QObject
{
    Q_OBJECT

private slots:
    void descriptorStaysWithItsOwner_data();
    void descriptorStaysWithItsOwner();
};

void TestMp3encSoundFile::descriptorStaysWithItsOwner_data()
{
    QTest::addColumn<bool>("audio");
    QTest::newRow("audio") << true;
    QTest::newRow("not audio") << false;
}

void TestMp3encSoundFile::descriptorStaysWithItsOwner()
{
    QFETCH(bool, audio);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"input.wav"_s);
    if (audio)
        QVERIFY(writeSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.1, 440.0));
    else
        QVERIFY(writeBytes(path, QByteArray("This is no audio at all.\n").repeated(20)));

    const InputFile input(QFile::encodeName(path).toStdString());
    const RiffChunks chunks = RiffChunks::read(input.descriptor(), std::uint64_t(input.size()));
    try {
        const SoundReader reader(input, chunks);
        QVERIFY(audio);
        QCOMPARE(reader.frames(), std::int64_t(4410));
    } catch (const Failure &failure) {
        QVERIFY2(!audio, failure.what());
        QCOMPARE(failure.status(), Status::InputUnreadable);
    }
    // still open, and still the input: the owner's close later cannot hit another file's number
    QVERIFY(::fcntl(input.descriptor(), F_GETFD) != -1);
    char first[4] = {};
    QCOMPARE(::pread(input.descriptor(), first, 4, 0), ssize_t(4));
    QCOMPARE(QByteArray(first, 4), audio ? QByteArray("RIFF") : QByteArray("This"));
}

QTEST_GUILESS_MAIN(TestMp3encSoundFile)
#include "tst_mp3encsoundfile.moc"
