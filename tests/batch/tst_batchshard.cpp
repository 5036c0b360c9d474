/*
 * Checks how files are split into shards: the 64-bit FNV-1a hash, the key taken from a path below
 * its folder, shard numbers that must stay fixed, and a run in which several machines share one
 * library. The key ignores where the library is mounted, so machines that mount it at different
 * places and list it in different orders still agree; Belongs is checked to give each file to
 * exactly one of the shards 0..N-1.
 */
#include "ShardChoice.h"

#include <QTest>

#include <algorithm>
#include <random>

class TestBatchShard : public QObject
{
    Q_OBJECT

private slots:
    void fnv1a64_data();
    void fnv1a64();
    void keyIsThePathBelowItsFolder_data();
    void keyIsThePathBelowItsFolder();
    void shardsStayWhatTheyAre_data();
    void shardsStayWhatTheyAre();
    void machinesShareOneLibraryExactlyOnce();
};

void TestBatchShard::fnv1a64_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("hash");

    // The published test values of FNV-1a, 64 bits.
    QTest::newRow("empty") << QByteArray() << quint64(0xcbf29ce484222325ull);
    QTest::newRow("a") << QByteArray("a") << quint64(0xaf63dc4c8601ec8cull);
    QTest::newRow("foobar") << QByteArray("foobar") << quint64(0x85944171f73967e8ull);
}

void TestBatchShard::fnv1a64()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, hash);
    QCOMPARE(ShardChoice::Fnv1a64(bytes), hash);
}

void TestBatchShard::keyIsThePathBelowItsFolder_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<QByteArray>("key");

    // Separators ending the folder are ignored however many there are, and no key here begins with
    // one.
    QTest::newRow("below its folder") << QByteArray("/lib/Artist/Album/01.flac") << QByteArray("/lib")
                                      << QByteArray("Artist/Album/01.flac");
    QTest::newRow("folder with a separator")
        << QByteArray("/lib/Artist/01.flac") << QByteArray("/lib/") << QByteArray("Artist/01.flac");
    QTest::newRow("folder with two separators")
        << QByteArray("/lib/Artist/01.flac") << QByteArray("/lib//") << QByteArray("Artist/01.flac");
    QTest::newRow("mounted elsewhere") << QByteArray("/mnt/nas/lib/Artist/01.flac") << QByteArray("/mnt/nas/lib")
                                       << QByteArray("Artist/01.flac");
    // Relative folders, "./" and the root folder "/" are cut off the same way.
    QTest::newRow("relative folder") << QByteArray("lib/A/1.wav") << QByteArray("lib") << QByteArray("A/1.wav");
    QTest::newRow("dotted folder") << QByteArray("./A/1.wav") << QByteArray("./") << QByteArray("A/1.wav");
    QTest::newRow("the root folder") << QByteArray("/a/b.wav") << QByteArray("/") << QByteArray("a/b.wav");
    // With no folder the key is the file's name alone.
    QTest::newRow("a file on its own: its name")
        << QByteArray("/music/A/01.flac") << QByteArray() << QByteArray("01.flac");
    QTest::newRow("a bare name on its own") << QByteArray("01.flac") << QByteArray() << QByteArray("01.flac");
    // The folder must match whole path components: "/lib" is no folder of "/library/x.flac", so
    // the key falls back to the file's name.
    QTest::newRow("a folder whose name only begins alike")
        << QByteArray("/library/x.flac") << QByteArray("/lib") << QByteArray("x.flac");
    // Bytes that are not UTF-8 are kept as they are.
    QTest::newRow("bytes that are no UTF-8")
        << QByteArray("/lib/Caf\xe9/01.wav") << QByteArray("/lib") << QByteArray("Caf\xe9/01.wav");
}

void TestBatchShard::keyIsThePathBelowItsFolder()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, root);
    QFETCH(QByteArray, key);
    QCOMPARE(ShardChoice::Key(path, root), key);
}

void TestBatchShard::shardsStayWhatTheyAre_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QList<quint32>>("shards"); // of 2, 3, 7 and 1000

    // Machines that run different versions must still agree: these may never change.
    QTest::newRow("ASCII") << QByteArray("Artist/Album/01 - Song.flac") << QList<quint32>{0, 1, 0, 600};
    QTest::newRow("a name") << QByteArray("01.wav") << QList<quint32>{0, 0, 0, 578};
    QTest::newRow("UTF-8") << QStringLiteral("Björk/Homogenic/01 Hunter.flac").toUtf8() << QList<quint32>{1, 2, 5, 495};
    QTest::newRow("wide characters") << QStringLiteral("あ/い.wav").toUtf8() << QList<quint32>{0, 2, 3, 934};
    QTest::newRow("Latin-1 bytes") << QByteArray("Caf\xe9/01.wav") << QList<quint32>{0, 1, 1, 390};
}

void TestBatchShard::shardsStayWhatTheyAre()
{
    QFETCH(QByteArray, key);
    QFETCH(QList<quint32>, shards);
    // The four counts of the data column; every expected shard lies below its count.
    const quint32 counts[] = {2, 3, 7, 1000};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(ShardChoice::ShardOf(key, counts[k]), shards[k]);
}

// One library, mounted at a different place on each machine, listed in a different order there: the shards
// 0..N-1 of all machines together take every file once.
void TestBatchShard::machinesShareOneLibraryExactlyOnce()
{
    // 20 artists of 15 tracks give 300 keys, and one key that is not UTF-8 makes 301.
    QList<QByteArray> below;
    for (int artist = 0; artist < 20; ++artist) {
        for (int track = 1; track <= 15; ++track) {
            below.append(
                QStringLiteral("Artíst %1/Album/%2 - Tïtle.flac").arg(artist).arg(track, 2, 10, QChar(u'0')).toUtf8());
        }
    }
    below.append(QByteArray("Caf\xe9/01.wav"));
    // One mount ends in a separator and two do not, so the join below meets both forms.
    const QList<QByteArray> mounts = {"/mnt/nas/music", "/home/ann/Music/", "/srv/lib"};

    // With 5 and 16 machines the three mounts repeat through index % 3.
    for (const quint32 count : {1u, 2u, 3u, 5u, 16u}) {
        QHash<QByteArray, int> taken;
        // Seeded with the count so each run is the same; every machine draws its own order from
        // the one generator.
        std::mt19937 shuffle(count);
        for (quint32 index = 0; index < count; ++index) {
            const QByteArray &mount = mounts[index % mounts.size()];
            QList<QByteArray> order = below;
            std::shuffle(order.begin(), order.end(), shuffle);
            for (const QByteArray &file : std::as_const(order)) {
                QByteArray path = mount;
                if (!path.endsWith('/'))
                    path += '/';
                // Each machine asks only for its own shard, index out of count.
                if (ShardChoice::Belongs(path + file, mount, Shard{index, count}))
                    ++taken[file];
            }
        }
        // Every file was taken by some machine, and the loop below shows none was taken twice; a
        // failure names the key.
        QCOMPARE(taken.size(), below.size());
        for (auto it = taken.cbegin(); it != taken.cend(); ++it)
            QVERIFY2(it.value() == 1, it.key().constData());
    }
}

QTEST_GUILESS_MAIN(TestBatchShard)
#include "tst_batchshard.moc"
