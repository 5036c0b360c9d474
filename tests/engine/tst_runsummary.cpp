// The line under the done list at the end of a run, from the entries and the time the run took.
#include "RunSummary.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestRunSummary : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
};

void TestRunSummary::text_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("converted");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("expected");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // 751000 ms is 751 s, that is 12 min 31 s, shown as 12:31. The English locale groups thousands
    // with a comma, so 1198 reads 1,198.
    QTest::newRow("a library") << english << 1198 << 2 << 4 << qint64(751'000)
                               << u"1,198 converted, 2 failed, 4 skipped in 12:31"_s;
    QTest::newRow("nothing, at once") << english << 0 << 0 << 0 << qint64(0)
                                      << u"0 converted, 0 failed, 0 skipped in 0:00"_s;
    // 59500 ms rounds up to 60 s, which must carry into the minutes as 1:00, never 0:60.
    QTest::newRow("rounds to the nearest second")
        << english << 1 << 0 << 0 << qint64(59'500) << u"1 converted, 0 failed, 0 skipped in 1:00"_s;
    // 499 ms rounds down to 0 s. Together with the row before, this pins the rounding at half a
    // second.
    QTest::newRow("just under half a second")
        << english << 0 << 1 << 0 << qint64(499) << u"0 converted, 1 failed, 0 skipped in 0:00"_s;
    // 3723000 ms is 3723 s, that is 1 h 2 min 3 s. Once hours show, minutes and seconds both take
    // two digits.
    QTest::newRow("an hour and more") << english << 3 << 0 << 1 << qint64(3'723'000)
                                      << u"3 converted, 0 failed, 1 skipped in 1:02:03"_s;
    // Hours do not wrap at 24: 360000000 ms stays 100:00:00.
    QTest::newRow("a whole day") << english << 0 << 0 << 2 << qint64(100LL * 3600 * 1000)
                                 << u"0 converted, 0 failed, 2 skipped in 100:00:00"_s;
    QTest::newRow("German grouping") << QLocale(QLocale::German, QLocale::Germany) << 12345 << 1000 << 0
                                     << qint64(61'000) << u"12.345 converted, 1.000 failed, 0 skipped in 1:01"_s;
    // A negative time shows as 0:00, not with a minus sign.
    QTest::newRow("a clock gone backwards")
        << english << 1 << 0 << 0 << qint64(-5000) << u"1 converted, 0 failed, 0 skipped in 0:00"_s;
}

void TestRunSummary::text()
{
    QFETCH(QLocale, locale);
    QFETCH(int, converted);
    QFETCH(int, failed);
    QFETCH(int, skipped);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);

    // The outcomes interleaved, as a run ends them.
    QList<DoneEntry> entries;
    // Rounds run up to the largest count. Each round adds at most one skipped, one converted and
    // one failed entry, so the kinds are mixed and the summary has to count by kind. For 3, 0, 1,
    // round 0 adds a skipped and a converted entry, and rounds 1 and 2 a converted one each.
    for (int i = 0; i < qMax(converted, qMax(failed, skipped)); ++i) {
        if (i < skipped)
            entries.append(DoneEntry::skipped(u"/in/s%1.wav"_s.arg(i), u"/out/s%1.mp3"_s.arg(i), u"exists"_s));
        if (i < converted)
            entries.append(DoneEntry::converted(u"/in/c%1.wav"_s.arg(i), u"/out/c%1.mp3"_s.arg(i)));
        if (i < failed)
            entries.append(DoneEntry::failed(u"/in/f%1.wav"_s.arg(i), u"mp3enc: not a sound file"_s));
    }
    QCOMPARE(RunSummary::text(entries, elapsedMs, locale), expected);
}

QTEST_GUILESS_MAIN(TestRunSummary)
#include "tst_runsummary.moc"
