/*
 * Checks the batch report from the outside: which display the flags choose, the exact bytes it
 * writes to stdout and stderr, the progress line it draws on a terminal, and the exit status a
 * tally and a signal give. Output goes into nonblocking pipes or into the slave side of a
 * pseudo-terminal of the test's own, and drain() then reads whatever has arrived without waiting.
 * Terminal output is replayed through screen(), so rows are compared as a person would see them
 * rather than as raw bytes. The progress test hands the report a clock that reads a local
 * variable, so time moves only when the test assigns it.
 */
#include "BatchExit.h"
#include "BatchReport.h"
#include "UniqueFd.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

Q_DECLARE_METATYPE(BatchReport::Display)
Q_DECLARE_METATYPE(Tally)

namespace {

struct Pipe
{
    UniqueFd read, write;
};

Pipe makePipe()
{
    int ends[2];
    // O_NONBLOCK lets drain() stop with EAGAIN once the pipe is empty instead of blocking; on
    // failure an empty Pipe comes back, and callers check its write end before use.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return {};
    return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// A terminal of our own: the report writes to its slave side, the test reads what reached the screen.
struct Terminal
{
    UniqueFd master, slave;
};

Terminal makeTerminal(unsigned short columns)
{
    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    // grantpt and unlockpt must both succeed before the slave named by ptsname can be opened; any
    // failure returns an empty Terminal, which the caller checks through its slave.
    if (!master || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0)
        return {};
    UniqueFd slave(::open(::ptsname(master.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
    // Setting the window size on the slave makes a size query there answer with 24 rows and the
    // given columns, the width the progress line is laid out for.
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    ::ioctl(slave.get(), TIOCSWINSZ, &size);
    ::fcntl(master.get(), F_SETFL, O_NONBLOCK);
    return {std::move(master), std::move(slave)};
}

// Reads until read() gives 0 at end of file or -1 once a nonblocking end is empty, returning all
// bytes gathered so far.
QByteArray drain(int fd)
{
    QByteArray all;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0)
        all.append(buffer, count);
    return all;
}

// The screen those bytes leave: carriage return, backspace and line feed move the cursor, everything else
// overwrites the cell under it. Trailing blanks are dropped.
QStringList screen(const QByteArray &bytes)
{
    // Starts with one empty row; the last row is always the one the cursor is on, since line feed
    // is the only thing that moves down.
    QStringList rows{QString()};
    int column = 0;
    for (const QChar c : QString::fromUtf8(bytes)) {
        QString &row = rows.last();
        if (c == u'\r') {
            column = 0;
        } else if (c == u'\b') {
            column = qMax(0, column - 1);
        } else if (c == u'\n') {
            rows.append(QString());
            column = 0;
        } else {
            // Writing past the row's end pads it with blanks first; for example "ab", carriage
            // return, "c" leaves the row "cb".
            if (row.size() <= column)
                row.resize(column + 1, u' ');
            row[column++] = c;
        }
    }
    // Dropping trailing blanks makes a shorter line painted over a longer one with spaces compare
    // equal to the shorter text.
    for (QString &row : rows) {
        while (row.endsWith(u' '))
            row.chop(1);
    }
    return rows;
}

// Every finished file here takes 1.5 seconds, which the JSON rows show as "seconds":1.500.
FinishedFile file(FileOutcome outcome, const QByteArray &input, const QByteArray &output, const QString &reason = {})
{
    return {outcome, input, output, reason, 1.5};
}

} // namespace

class TestBatchReport : public QObject
{
    Q_OBJECT

private slots:
    void chooseDisplay_data();
    void chooseDisplay();
    void linesWhereNoTerminalIs_data();
    void linesWhereNoTerminalIs();
    void progressLineOnATerminal();
    void exitStatus_data();
    void exitStatus();
};

void TestBatchReport::chooseDisplay_data()
{
    QTest::addColumn<bool>("json");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<BatchReport::Display>("display");

    // Json wins over both other flags, a dry run gives Lines even on a terminal, and Progress is
    // chosen only for a terminal without json or dry run.
    QTest::newRow("terminal") << false << false << true << BatchReport::Display::Progress;
    QTest::newRow("cron") << false << false << false << BatchReport::Display::Lines;
    QTest::newRow("dry run on a terminal") << false << true << true << BatchReport::Display::Lines;
    QTest::newRow("json on a terminal") << true << false << true << BatchReport::Display::Json;
    QTest::newRow("json dry run") << true << true << false << BatchReport::Display::Json;
}

void TestBatchReport::chooseDisplay()
{
    QFETCH(bool, json);
    QFETCH(bool, dryRun);
    QFETCH(bool, terminal);
    QFETCH(BatchReport::Display, display);
    QCOMPARE(BatchReport::ChooseDisplay(json, dryRun, terminal), display);
}

void TestBatchReport::linesWhereNoTerminalIs_data()
{
    QTest::addColumn<BatchReport::Display>("display");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("error");

    // All three outcomes in order; end(751) gives the elapsed 12:31, as 751 seconds are 12 minutes
    // and 31 seconds.
    QTest::newRow("plain lines") << BatchReport::Display::Lines << false << false
                                 << QByteArray("converted  /m/a.wav -> /o/a.mp3\n"
                                               "failed  /m/b.wav: broken header\n"
                                               "skipped  /m/c.wav: the output exists\n"
                                               "1 converted, 1 failed, 1 skipped in 12:31\n")
                                 << QByteArray();
    QTest::newRow("a dry run's lines") << BatchReport::Display::Lines << true << false
                                       << QByteArray("would convert  /m/a.wav -> /o/a.mp3\n"
                                                     "would refuse  /m/b.wav: broken header\n"
                                                     "would skip  /m/c.wav: the output exists\n"
                                                     "Dry run: 1 to convert, 1 refused, 1 to skip\n")
                                       << QByteArray();
    // With a total of 5 and three files finished, the summary says how far the run got before it
    // was cancelled.
    QTest::newRow("cancelled") << BatchReport::Display::Lines << false << true
                               << QByteArray("converted  /m/a.wav -> /o/a.mp3\n"
                                             "failed  /m/b.wav: broken header\n"
                                             "skipped  /m/c.wav: the output exists\n"
                                             "Cancelled after 3 of 5: 1 converted, 1 failed, 1 skipped in 12:31\n")
                               << QByteArray();
    // The summary goes where it cannot spoil the JSON lines.
    QTest::newRow("json") << BatchReport::Display::Json << false << false
                          << QByteArray(R"({"input":"/m/a.wav","output":"/o/a.mp3","outcome":"converted",)"
                                        R"("reason":"","seconds":1.500})"
                                        "\n"
                                        R"({"input":"/m/b.wav","output":"","outcome":"failed",)"
                                        R"("reason":"broken header","seconds":1.500})"
                                        "\n"
                                        R"({"input":"/m/c.wav","output":"/o/c.mp3","outcome":"skipped",)"
                                        R"("reason":"the output exists","seconds":1.500})"
                                        "\n")
                          << QByteArray("1 converted, 1 failed, 1 skipped in 12:31\n");
}

void TestBatchReport::linesWhereNoTerminalIs()
{
    QFETCH(BatchReport::Display, display);
    QFETCH(bool, dryRun);
    QFETCH(bool, cancelled);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, error);

    const Pipe out = makePipe();
    const Pipe err = makePipe();
    QVERIFY(out.write && err.write);
    BatchReport report(display, out.write.get(), err.write.get(), dryRun);
    // The total shows only in the cancelled summary; the other rows set it to the number of files
    // finished.
    report.setTotal(cancelled ? 5 : 3);
    // Starting files writes nothing in Lines or Json display: the expected bytes hold only the
    // finished lines and the summary.
    report.started("/m/a.wav");
    report.started("/m/b.wav");
    report.finished(file(FileOutcome::Converted, "/m/a.wav", "/o/a.mp3"));
    report.finished(file(FileOutcome::Failed, "/m/b.wav", {}, QStringLiteral("broken header")));
    report.finished(file(FileOutcome::Skipped, "/m/c.wav", "/o/c.mp3", QStringLiteral("the output exists")));
    report.end(751, cancelled);
    QCOMPARE(drain(out.read.get()), output);
    QCOMPARE(drain(err.read.get()), error);
    // Tally counts converted, failed and skipped in that order, one of each here.
    QCOMPARE(report.tally(), (Tally{1, 1, 1}));
}

// On a terminal: one line, drawn at once, then held back while changes come faster than ten a second and
// drawn when the tenth of a second is over; a failure is written above it; the summary replaces it.
void TestBatchReport::progressLineOnATerminal()
{
    const Terminal terminal = makeTerminal(100);
    QVERIFY(terminal.slave);
    const Pipe err = makePipe();
    // The report reads time in milliseconds through this lambda, which captures now by reference,
    // so the test moves the clock by assignment.
    qint64 now = 0;
    BatchReport report(BatchReport::Display::Progress, terminal.slave.get(), err.write.get(), false,
                       [&now] { return now; });

    report.setTotal(40);
    // Forty starts at time 0: the first change is drawn at once, the rest fall inside the same
    // tenth of a second and are held.
    for (int k = 0; k < 40; ++k)
        report.started(QStringLiteral("/lib/%1.wav").arg(k, 2, 10, QChar(u'0')).toUtf8());
    report.setSecondsLeft(90);
    QCoreApplication::processEvents();
    QByteArray shown = drain(terminal.master.get());
    QCOMPARE(shown.count('\r'), 1); // only the first change was drawn
    QCOMPARE(screen(shown), QStringList{QStringLiteral("[----------------] 0/40  0 converted")});

    // A tenth of a second after the first draw the held changes become due; QTRY_VERIFY runs the
    // event loop until the report draws them.
    now = 100;
    shown.clear();
    // Drained into shown, since QTRY_VERIFY reads its condition once more when it holds.
    QTRY_VERIFY(!(shown += drain(terminal.master.get())).isEmpty());
    QCOMPARE(shown.count('\r'), 1);
    // 100 columns, the last one left free: the names of forty files cannot all be there.
    QCOMPARE(screen(shown),
             QStringList{QStringLiteral("[----------------] 0/40  0 converted  1:30 left  00.wav, 01.wav, 02.wav, "
                                        "03.wav, 04.wav, 05.wav +34")});

    now = 150;
    report.finished(file(FileOutcome::Failed, "/lib/00.wav", {}, QStringLiteral("broken header")));
    // The clock advances one millisecond per finish, keeping all of them within one tenth of a
    // second of the failure at 150.
    for (int k = 1; k < 40; ++k) {
        now += 1;
        report.finished(file(FileOutcome::Converted, QStringLiteral("/lib/%1.wav").arg(k, 2, 10, QChar(u'0')).toUtf8(),
                             "/out/x.mp3"));
    }
    // end() replaces the progress line with the summary, so the screen keeps the failure line, the
    // summary with 75 seconds shown as 1:15, and an empty row after the final line feed.
    report.end(75, false);
    shown += drain(terminal.master.get());
    QCOMPARE(screen(shown), (QStringList{QStringLiteral("failed  /lib/00.wav: broken header"),
                                         QStringLiteral("39 converted, 1 failed in 1:15"), QString()}));
    QCOMPARE(drain(err.read.get()), QByteArray());
}

void TestBatchReport::exitStatus_data()
{
    QTest::addColumn<Tally>("tally");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("status");

    // Skipped files and an empty tally still give 0; any failure gives 1.
    QTest::newRow("all converted") << Tally{12, 0, 0} << 0 << 0;
    QTest::newRow("skipped is no failure") << Tally{10, 0, 2} << 0 << 0;
    QTest::newRow("nothing at all") << Tally{} << 0 << 0;
    QTest::newRow("one failed") << Tally{11, 1, 0} << 0 << 1;
    // A signal outweighs the tally and gives 128 plus its number: SIGINT is 2, so 130, and SIGTERM
    // is 15, so 143.
    QTest::newRow("Ctrl+C, a file failed before") << Tally{3, 1, 0} << SIGINT << 130;
    QTest::newRow("SIGTERM") << Tally{3, 0, 0} << SIGTERM << 143;
}

void TestBatchReport::exitStatus()
{
    QFETCH(Tally, tally);
    QFETCH(int, signalNumber);
    QFETCH(int, status);
    QCOMPARE(BatchExit::AfterRun(tally, signalNumber), status);
}

QTEST_GUILESS_MAIN(TestBatchReport)
#include "tst_batchreport.moc"
