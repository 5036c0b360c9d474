/*
 * Qt Test cases that drive the option page through PageFixture and check how its settings are
 * saved and loaded. Each test may first seed raw keys with writeSetting, then calls start to build
 * the page and acts on widgets found by object name. It then checks the page's EncoderOptions, its
 * getParams string, the dialogs it showed and the rows in the store. init gives every test a new
 * fixture, and cleanup requires every shown message to have been answered. Any test that presses
 * the save button therefore enqueues an Ok answer before the click.
 */
#include "PageFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>

#include <sched.h>

using namespace Qt::StringLiterals;

using StoredKeys = QList<std::pair<QString, QString>>;

class TestSettingsLoad : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStart();
    void saveAfterFirstStartWritesTheDefaultsRow();
    void roundTrip();
    void textsWithBreaksComeBackInTheirFields();
    void storedLineBreaksLoadAsBlanks();
    void runSettingsRoundTrip_data();
    void runSettingsRoundTrip();
    void storedRunSettings_data();
    void storedRunSettings();
    void defaultsLeaveTheRunSettingsAlone();
    void librarySwitches_data();
    void librarySwitches();
    void allCoresFollowsTheAffinity();
    void storedStates_data();
    void storedStates();
    void brokenStoreGivesTheDefaults_data();
    void brokenStoreGivesTheDefaults();
    void garbageFileGivesTheDefaults();
    void unreadableStoreGivesTheDefaults();
    void failedSaveShowsAMessage();

private:
    // Rebuilt in init and destroyed in cleanup, so no widget, dialog record or queued answer
    // carries over between tests.
    std::unique_ptr<PageFixture> f;
};

void TestSettingsLoad::init()
{
    f = std::make_unique<PageFixture>();
}

void TestSettingsLoad::cleanup()
{
    // A message shown with no queued answer counts here, so a test that saves without enqueuing Ok
    // fails at this point.
    QCOMPARE(f->dialogs.unansweredMessages, 0);
    f.reset();
    // Once the fixture is gone no top-level widget may remain: every window the page opened must
    // have been closed with it.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestSettingsLoad::firstStart()
{
    SettingPage &page = f->start();
    // With nothing stored, loading must give exactly the default-constructed options.
    QCOMPARE(page.options(), EncoderOptions{});
    // The include-subdirectory state is reported once, with the value 1.
    QCOMPARE(f->includeSubDirStates, QList<int>{1});
    // The default row gives the 32 kbs fixed rate, mode j and -h, because the high-quality box is
    // ticked by default.
    QCOMPARE(page.getParams(u"x"_s), u" -b  32 -m j -h "_s);
    QVERIFY(!page.overwriteFiles());
    QCOMPARE(page.outputDirectoryBox()->text(), QString());
    QCOMPARE(f->text(u"CboOptMaxBit"_s), u"320 kbs"_s);
}

void TestSettingsLoad::saveAfterFirstStartWritesTheDefaultsRow()
{
    f->start();
    // The save confirms with a message; this Ok answers it.
    f->dialogs.answers.enqueue(Platform::Answer::Ok);
    QTest::mouseClick(f->button(u"CmdSetDefault"_s), Qt::LeftButton);
    QCOMPARE(f->dialogs.messages.size(), 1);
    QCOMPARE(f->dialogs.messages[0].text, u"Settings saved successfully."_s);
    QCOMPARE(f->dialogs.messages[0].title, u"O.K."_s);
    QCOMPARE(f->dialogs.messages[0].style, Platform::Icon::Information | Platform::Buttons::Ok);

    const SettingsStore store = f->store();
    // Five combo positions, each followed by a tab. Going by storedStates_data, position 3 of the
    // fixed-rate list shows 32 kbs, 16 shows 256 kbs and 17 shows 320 kbs.
    QCOMPARE(store.read(u"Setting"_s, u"NormalCboCfg"_s), u"3\t5\t18\t2\t0\t"_s);
    QCOMPARE(store.read(u"Setting"_s, u"NormalChkCfg"_s), u"1\t0\t0\t0\t0\t0\t0\t"_s);
    // Six empty text fields still give six separators, so the field count is kept even when every
    // field is blank.
    QCOMPARE(store.read(u"Setting"_s, u"NormalTxtCfg"_s), u"\t\t\t\t\t\t"_s);
    QVERIFY(store.contains(u"Setting"_s, u"AdditionOption"_s));
    // The key exists with an empty value: the fallback "absent" is not returned. The OutDir read
    // below works the same way.
    QCOMPARE(store.read(u"Setting"_s, u"AdditionOption"_s, u"absent"_s), QString());
    QCOMPARE(store.read(u"Setting"_s, u"OutDir"_s, u"absent"_s), QString());

    // Written in their order: the file lists the keys as they were first written.
    QFile file(store.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // indexOf gives -1 for a missing key, so starting from -1 and requiring a strictly larger
    // index also fails when the first key is absent.
    qsizetype last = -1;
    for (const char *key : {"NormalCboCfg=", "NormalChkCfg=", "AdditionOption=", "NormalTxtCfg=", "OutDir="}) {
        const qsizetype at = content.indexOf(key);
        QVERIFY2(at > last, key);
        last = at;
    }
}

void TestSettingsLoad::roundTrip()
{
    SettingPage &first = f->start();
    f->check(u"ChkOptVarBit"_s)->click();
    f->choose(u"CboOptFixBit"_s, u"320 kbs"_s); // the highest rate, with the maximum at 320 too
    f->choose(u"CboOptVBRq"_s, u"0 (highest)"_s);
    f->check(u"ChkOptEnforce"_s)->click();
    f->check(u"ChkOptFast"_s)->click();
    f->choose(u"CboOptMode"_s, u"mid/side stereo"_s);
    f->check(u"ChkOptNonOrg"_s)->click();
    f->check(u"ChkGenopt0"_s)->click();
    f->choose(u"CboOptGenre"_s, u"Vocal"_s);
    // Quotes, non-ASCII and a length past thirty characters are only checked by comparing the
    // reloaded page with the saved one.
    f->box(u"TxtOptID3Title"_s)->setText(u"Tïtle \"with\" quotes and a very long text past thirty"_s);
    f->box(u"TxtOptID3artist"_s)->setText(u"Björk"_s);
    f->box(u"TxtOptID3album"_s)->setText(u"A\\B"_s);
    f->box(u"TxtOptID3comment"_s)->setText(u" c "_s);
    f->box(u"TxtOptID3year"_s)->setText(u"1997"_s);
    f->box(u"TxtOptID3track"_s)->setText(u"300"_s);
    f->box(u"TxtOutDir"_s)->setText(u"/home/me/My Music/out"_s);
    // Taken before saving, so the second page must rebuild exactly what the first one held.
    const EncoderOptions saved = first.options();
    const QString savedString = first.getParams(u"x"_s);
    f->dialogs.answers.enqueue(Platform::Answer::Ok);
    first.CmdSetDefault_Click();
    // With ChkGenopt0 ticked, the additional row holds the ticked box's index, 0, followed by a
    // tab.
    QCOMPARE(f->store().read(u"Setting"_s, u"AdditionOption"_s), u"0\t"_s);

    SettingPage &second = f->start();
    QCOMPARE(second.options(), saved);
    QCOMPARE(second.getParams(u"x"_s), savedString);
    // Overwrite comes from the reloaded ChkGenopt0, not from any state of the first page.
    QVERIFY(second.overwriteFiles());
    QVERIFY(!f->find<QWidget>(u"CboOptMaxBit"_s)->isEnabled()); // enforce ticked
    QVERIFY(f->find<QWidget>(u"CboOptVBRq"_s)->isEnabled());
}

void TestSettingsLoad::textsWithBreaksComeBackInTheirFields()
{
    SettingPage &first = f->start();
    f->box(u"TxtOptID3Title"_s)->setText(u"Two\tparts"_s);
    QApplication::clipboard()->setText(u"Line\r\nbreak"_s);
    f->box(u"TxtOptID3artist"_s)->paste();
    // Typing, pasting and insert each bring a break into a box by a different route; every route
    // has to be handled.
    QTest::sendKeyEvent(QTest::Click, f->box(u"TxtOptID3comment"_s), Qt::Key_unknown, u"c\td"_s, Qt::NoModifier);
    f->box(u"TxtOptID3album"_s)->insert(u"\nAlbum"_s);
    f->box(u"TxtOptID3year"_s)->setText(u"1999"_s);
    f->box(u"TxtOptID3track"_s)->setText(u"\t12"_s);
    f->dialogs.answers.enqueue(Platform::Answer::Ok);
    QTest::mouseClick(f->button(u"CmdSetDefault"_s), Qt::LeftButton);
    // Fields are stored as album, artist, comment, title, track, year. Each tab or line break
    // became one blank ("\t12" gives " 12", and "Line\r\nbreak" gives "Line break"), so no field
    // can spill into the next.
    QCOMPARE(f->store().read(u"Setting"_s, u"NormalTxtCfg"_s), u" Album\tLine break\tc d\tTwo parts\t 12\t1999\t"_s);
    const EncoderOptions saved = first.options();

    SettingPage &second = f->start();
    QCOMPARE(second.options(), saved);
    QCOMPARE(f->box(u"TxtOptID3year"_s)->text(), u"1999"_s);
}

void TestSettingsLoad::storedLineBreaksLoadAsBlanks()
{
    // A block written by hand or by an older version: each field lands in its own box, on one line.
    f->writeSetting(u"NormalCboCfg"_s, u"3\t5\t18\t2\t0\t"_s);
    f->writeSetting(u"NormalChkCfg"_s, u"1\t0\t0\t0\t0\t0\t0\t"_s);
    // "\r\n" must turn into a single blank, while a lone "\r" or U+2028 also becomes a blank.
    f->writeSetting(u"NormalTxtCfg"_s, u"Al\nbum\tArt\r\nist\tCom\u2028ment\tTitle\r\t7\t2004\t"_s);
    SettingPage &page = f->start();
    QCOMPARE(f->box(u"TxtOptID3album"_s)->text(), u"Al bum"_s);
    QCOMPARE(f->box(u"TxtOptID3artist"_s)->text(), u"Art ist"_s);
    QCOMPARE(f->box(u"TxtOptID3comment"_s)->text(), u"Com ment"_s);
    QCOMPARE(f->box(u"TxtOptID3Title"_s)->text(), u"Title "_s);
    QCOMPARE(page.getParams(u"x"_s),
             u" -b  32 -m j -h  --tt \"Title \" --ta \"Art ist\" --tl \"Al bum\" --ty 2004 --tc \"Com ment\" --tn 7"_s);
}

void TestSettingsLoad::runSettingsRoundTrip_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("jobs"); // as stored
    QTest::newRow("7, keep") << u"7"_s << true << u"7"_s;
    QTest::newRow("16") << u"16"_s << false << u"16"_s;
    // "All cores" is stored as 0, not as a count, so the number follows the machine it runs on.
    QTest::newRow("all cores") << u"All cores"_s << false << u"0"_s;
    QTest::newRow("1, keep") << u"1"_s << true << u"1"_s;
}

void TestSettingsLoad::runSettingsRoundTrip()
{
    QFETCH(QString, entry);
    QFETCH(bool, keep);
    SettingPage &first = f->start();
    f->choose(u"CboJobs"_s, entry);
    // Clicked only in the kept rows; the others leave the default, unticked.
    if (keep)
        QTest::mouseClick(f->check(u"ChkKeepFolders"_s), Qt::LeftButton);
    f->dialogs.answers.enqueue(Platform::Answer::Ok);
    QTest::mouseClick(f->button(u"CmdSetDefault"_s), Qt::LeftButton);
    QCOMPARE(f->dialogs.messages.value(0).text, u"Settings saved successfully."_s);
    QTEST(f->store().read(u"Setting"_s, u"Jobs"_s), "jobs");
    QCOMPARE(f->store().read(u"Setting"_s, u"KeepFolders"_s), keep ? u"1"_s : u"0"_s);
    const int conversions = first.simultaneousConversions();

    SettingPage &second = f->start();
    QCOMPARE(f->text(u"CboJobs"_s), entry);
    QCOMPARE(second.keepFolders(), keep);
    // For "All cores" the count depends on the processor affinity, so it is only compared with the
    // first page's count.
    QCOMPARE(second.simultaneousConversions(), conversions);
    if (entry != u"All cores"_s)
        QCOMPARE(second.simultaneousConversions(), entry.toInt());
}

void TestSettingsLoad::storedRunSettings_data()
{
    QTest::addColumn<StoredKeys>("settings");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("keep");
    // With no keys stored, the page runs one conversion at a time and does not keep folders.
    QTest::newRow("absent: one at a time, folders not kept") << StoredKeys{} << u"1"_s << 0;
    QTest::newRow("4 and kept") << StoredKeys{{u"Jobs"_s, u"4"_s}, {u"KeepFolders"_s, u"1"_s}} << u"4"_s << 1;
    QTest::newRow("0 is all cores") << StoredKeys{{u"Jobs"_s, u"0"_s}} << u"All cores"_s << 0;
    // A job count outside the list falls back to 1, and a KeepFolders value other than 1 clears
    // the box.
    QTest::newRow("out of range") << StoredKeys{{u"Jobs"_s, u"32"_s}, {u"KeepFolders"_s, u"2"_s}} << u"1"_s << 0;
    QTest::newRow("not a number") << StoredKeys{{u"Jobs"_s, u"many"_s}, {u"KeepFolders"_s, u"yes"_s}} << u"1"_s << 0;
    // Loaded whatever happens to the option keys.
    QTest::newRow("with broken options") << StoredKeys{{u"NormalCboCfg"_s, u"x\t"_s},
                                                       {u"Jobs"_s, u"3"_s},
                                                       {u"KeepFolders"_s, u"1"_s}}
                                         << u"3"_s << 1;
}

// The run settings are read from their own keys, independently of the encoder option rows.
void TestSettingsLoad::storedRunSettings()
{
    QFETCH(StoredKeys, settings);
    for (const auto &[key, value] : settings)
        f->writeSetting(key, value);
    f->start();
    QTEST(f->text(u"CboJobs"_s), "entry");
    QTEST(f->check(u"ChkKeepFolders"_s)->value(), "keep");
}

void TestSettingsLoad::defaultsLeaveTheRunSettingsAlone()
{
    SettingPage &page = f->start();
    f->choose(u"CboJobs"_s, u"4"_s);
    QTest::mouseClick(f->check(u"ChkKeepFolders"_s), Qt::LeftButton);
    // The defaults button resets only the encoder options; the job count and keep-folders box must
    // survive it.
    QTest::mouseClick(f->button(u"CmdRsetOpt"_s), Qt::LeftButton);
    QCOMPARE(f->text(u"CboJobs"_s), u"4"_s);
    QVERIFY(page.keepFolders());
    QCOMPARE(page.simultaneousConversions(), 4);
    QCOMPARE(page.options(), EncoderOptions{});
}

void TestSettingsLoad::librarySwitches_data()
{
    QTest::addColumn<StoredKeys>("settings");
    QTest::addColumn<QList<int>>("states"); // ChkAllFormats, ChkSkipDone, ChkFolderCover
    // CheckValue::Ticked is used for "on" so the expected states match what value() returns.
    const int on = CheckValue::Ticked;
    QTest::newRow("absent: WAV only, nothing skipped, folder covers") << StoredKeys{} << QList<int>{0, 0, on};
    QTest::newRow("all three switched") << StoredKeys{{u"AllFormats"_s, u"1"_s},
                                                      {u"SkipDone"_s, u"1"_s},
                                                      {u"FolderCover"_s, u"0"_s}}
                                        << QList<int>{on, on, 0};
    // An empty FolderCover clears the box even though its absent default is ticked, so an empty
    // value is not treated as missing.
    QTest::newRow("anything but 1 is clear")
        << StoredKeys{{u"AllFormats"_s, u"yes"_s}, {u"SkipDone"_s, u"2"_s}, {u"FolderCover"_s, u""_s}}
        << QList<int>{0, 0, 0};
}

void TestSettingsLoad::librarySwitches()
{
    // Loaded at start, left alone by "&Defaults", written by "&Save" and loaded again as they were.
    QFETCH(StoredKeys, settings);
    QFETCH(QList<int>, states);
    for (const auto &[key, value] : settings)
        f->writeSetting(key, value);
    // boxes and keys are parallel lists: entry i of each describes the same switch.
    const QStringList boxes{u"ChkAllFormats"_s, u"ChkSkipDone"_s, u"ChkFolderCover"_s};
    const QStringList keys{u"AllFormats"_s, u"SkipDone"_s, u"FolderCover"_s};
    const auto shown = [&] {
        QList<int> values;
        for (const QString &box : boxes)
            values.append(f->check(box)->value());
        return values;
    };
    f->start();
    QCOMPARE(shown(), states);
    // The defaults button must not touch these three switches.
    QTest::mouseClick(f->button(u"CmdRsetOpt"_s), Qt::LeftButton);
    QCOMPARE(shown(), states);
    f->dialogs.answers.enqueue(Platform::Answer::Ok);
    QTest::mouseClick(f->button(u"CmdSetDefault"_s), Qt::LeftButton);
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(f->store().read(u"Setting"_s, keys[i]), states[i] == CheckValue::Ticked ? u"1"_s : u"0"_s);
    f->start();
    QCOMPARE(shown(), states);
}

void TestSettingsLoad::allCoresFollowsTheAffinity()
{
    // "All cores" counts the processors this process may use, not those of the machine.
    SettingPage &page = f->start();
    f->choose(u"CboJobs"_s, u"All cores"_s);
    cpu_set_t original;
    // pid 0 refers to the calling thread; the result is the set of processors it may run on.
    QCOMPARE(::sched_getaffinity(0, sizeof original, &original), 0);
    QCOMPARE(page.simultaneousConversions(), CPU_COUNT(&original));
    int first = 0;
    // Finds the lowest allowed processor. The loop ends because a successful call returns a set
    // with at least one processor.
    while (!CPU_ISSET(first, &original))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    QCOMPARE(::sched_setaffinity(0, sizeof one, &one), 0);
    const int limited = page.simultaneousConversions();
    // The affinity is restored before comparing, because a failed QCOMPARE returns at once and
    // would leave the process pinned to one processor.
    QCOMPARE(::sched_setaffinity(0, sizeof original, &original), 0);
    QCOMPARE(limited, 1);
}

void TestSettingsLoad::storedStates_data()
{
    QTest::addColumn<StoredKeys>("settings");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QList<int>>("quality"); // high, fast
    QTest::addColumn<QList<int>>("genopt");
    QTest::addColumn<QList<int>>("includeSubDir");
    QTest::addColumn<QString>("optionString");

    // The default check row and six empty texts, so each row varies only what it is testing.
    const QString chk = u"1\t0\t0\t0\t0\t0\t0\t"_s;
    const QString txt = u"\t\t\t\t\t\t"_s;
    // A full set of the three option rows, with the default checks unless others are given.
    const auto base = [&](const QString &cbo, const QString &checks = {}) {
        return StoredKeys{
            {u"NormalCboCfg"_s, cbo}, {u"NormalChkCfg"_s, checks.isEmpty() ? chk : checks}, {u"NormalTxtCfg"_s, txt}};
    };
    QTest::newRow("fixed 320 with maximum 320 comes back unchanged")
        << base(u"17\t5\t18\t2\t0\t"_s) << u"320 kbs"_s << u"320 kbs"_s << QList<int>{1, 0} << QList<int>{0, 0}
        << QList<int>{1} << u" -b  320 -m j -h "_s;
    QTest::newRow("fixed 256 with maximum 320 comes back unchanged")
        << base(u"16\t5\t18\t2\t0\t"_s) << u"256 kbs"_s << u"320 kbs"_s << QList<int>{1, 0} << QList<int>{0, 0}
        << QList<int>{1} << u" -b  256 -m j -h "_s;
    // Both quality boxes stored as ticked load with only the fast box ticked, giving -f and no -h.
    QTest::newRow("both quality boxes ticked: only low")
        << base(u"3\t5\t18\t2\t0\t"_s, u"1\t1\t0\t0\t0\t0\t0\t"_s) << u"32 kbs"_s << u"320 kbs"_s << QList<int>{0, 1}
        << QList<int>{0, 0} << QList<int>{1} << u" -b  32 -m j -f "_s;
    QTest::newRow("both quality boxes clear stay clear")
        << base(u"3\t5\t18\t2\t0\t"_s, u"0\t0\t0\t0\t0\t0\t0\t"_s) << u"32 kbs"_s << u"320 kbs"_s << QList<int>{0, 0}
        << QList<int>{0, 0} << QList<int>{1} << u" -b  32 -m j"_s;
    // A value of 2 loads as the grayed state; neither quality box counts as ticked, so no quality
    // switch appears.
    QTest::newRow("grayed check values load grayed")
        << base(u"3\t5\t18\t2\t0\t"_s, u"0\t0\t2\t0\t0\t2\t0\t"_s) << u"32 kbs"_s << u"320 kbs"_s << QList<int>{0, 0}
        << QList<int>{0, 0} << QList<int>{1} << u" -b  32 -m j"_s;
    QTest::newRow("overwrite ticked") << base(u"3\t5\t18\t2\t0\t"_s) + StoredKeys{{u"AdditionOption"_s, u"0\t"_s}}
                                      << u"32 kbs"_s << u"320 kbs"_s << QList<int>{1, 0} << QList<int>{1, 0}
                                      << QList<int>{1} << u" -b  32 -m j -h "_s;
    // Without the option rows the defaults load, and the additional row ticks both boxes by index:
    // 1 here, and 0 for overwrite.
    QTest::newRow("both additional boxes ticked")
        << StoredKeys{{u"AdditionOption"_s, u"1\t0\t"_s}, {u"includeSubDir"_s, u"0"_s}} << u"32 kbs"_s << u"320 kbs"_s
        << QList<int>{1, 0} << QList<int>{1, 1} << QList<int>{0} << u" -b  32 -m j -h "_s;
    // An out-of-range index and a non-number in the additional row are ignored, and -3 for the
    // include state falls back to 1.
    QTest::newRow("unknown additional box and include state")
        << StoredKeys{{u"AdditionOption"_s, u"5\tx"_s}, {u"includeSubDir"_s, u"-3"_s}} << u"32 kbs"_s << u"320 kbs"_s
        << QList<int>{1, 0} << QList<int>{0, 0} << QList<int>{1} << u" -b  32 -m j -h "_s;
    QTest::newRow("include sub-directory grayed")
        << StoredKeys{{u"includeSubDir"_s, u"2"_s}} << u"32 kbs"_s << u"320 kbs"_s << QList<int>{1, 0}
        << QList<int>{0, 0} << QList<int>{2} << u" -b  32 -m j -h "_s;
}

void TestSettingsLoad::storedStates()
{
    QFETCH(StoredKeys, settings);
    for (const auto &[key, value] : settings)
        f->writeSetting(key, value);
    SettingPage &page = f->start();
    QTEST(f->text(u"CboOptFixBit"_s), "fixed");
    QTEST(f->text(u"CboOptMaxBit"_s), "maximum");
    // Combo1 must always show the same rate as CboOptFixBit.
    QCOMPARE(f->text(u"Combo1"_s), f->text(u"CboOptFixBit"_s));
    QTEST((QList<int>{f->check(u"ChkOptHigh"_s)->value(), f->check(u"ChkOptFast"_s)->value()}), "quality");
    // The second value is the option's own flag, checked alongside its box.
    QTEST((QList<int>{f->check(u"ChkGenopt0"_s)->value(), int(page.options().addToWavContext)}), "genopt");
    QTEST(f->includeSubDirStates, "includeSubDir");
    QTEST(page.getParams(u"x"_s), "optionString");
}

void TestSettingsLoad::brokenStoreGivesTheDefaults_data()
{
    QTest::addColumn<StoredKeys>("settings");
    // Valid values that differ from the defaults, so any partly applied row would show up in the
    // comparison.
    const QString cbo = u"16\t2\t17\t0\t40\t"_s;
    const QString chk = u"0\t1\t1\t0\t1\t1\t1\t"_s;
    const QString txt = u"Al\tAr\tCo\tTi\t9\t1999\t"_s;
    QTest::newRow("text key absent") << StoredKeys{{u"NormalCboCfg"_s, cbo}, {u"NormalChkCfg"_s, chk}};
    QTest::newRow("check key absent") << StoredKeys{{u"NormalCboCfg"_s, cbo}, {u"NormalTxtCfg"_s, txt}};
    // Each row below breaks one detail of otherwise valid rows; any one of them must reset all the
    // options.
    QTest::newRow("lists without the final tab")
        << StoredKeys{{u"NormalCboCfg"_s, u"16\t2\t17\t0\t40"_s}, {u"NormalChkCfg"_s, chk}, {u"NormalTxtCfg"_s, txt}};
    QTest::newRow("a list position of -1")
        << StoredKeys{{u"NormalCboCfg"_s, u"16\t2\t-1\t0\t40\t"_s}, {u"NormalChkCfg"_s, chk}, {u"NormalTxtCfg"_s, txt}};
    QTest::newRow("a position past its list")
        << StoredKeys{{u"NormalCboCfg"_s, u"16\t2\t17\t4\t40\t"_s}, {u"NormalChkCfg"_s, chk}, {u"NormalTxtCfg"_s, txt}};
    QTest::newRow("a check value of 3") << StoredKeys{
        {u"NormalCboCfg"_s, cbo}, {u"NormalChkCfg"_s, u"0\t1\t1\t0\t1\t1\t3\t"_s}, {u"NormalTxtCfg"_s, txt}};
    QTest::newRow("five texts") << StoredKeys{
        {u"NormalCboCfg"_s, cbo}, {u"NormalChkCfg"_s, chk}, {u"NormalTxtCfg"_s, u"Al\tAr\tCo\tTi\t9\t1999"_s}};
    // Only the combo row is stored, holding words where positions belong.
    QTest::newRow("words") << StoredKeys{{u"NormalCboCfg"_s, u"three\tfive\t"_s}};
}

void TestSettingsLoad::brokenStoreGivesTheDefaults()
{
    QFETCH(StoredKeys, settings);
    for (const auto &[key, value] : settings)
        f->writeSetting(key, value);
    // Written in every row to show that keys after the option rows still load.
    f->writeSetting(u"OutDir"_s, u"/kept"_s);
    SettingPage &page = f->start();
    EncoderOptions expected;
    expected.outputDirectory = u"/kept"_s; // loading goes on after the reset
    QCOMPARE(page.options(), expected);
    QCOMPARE(f->includeSubDirStates, QList<int>{1});
    QCOMPARE(page.getParams(u"x"_s), u" -b  32 -m j -h "_s);
}

void TestSettingsLoad::garbageFileGivesTheDefaults()
{
    QFile file(f->store().filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray garbage;
    // 7919 is odd, so i * 7919 mod 256 runs through every byte value once in each 256 bytes.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) % 256);
    // Followed by a header and a combo row holding a non-UTF-8 byte, and a check key with no value
    // at the end of the file.
    garbage += "\n[Setting]\nNormalCboCfg=\xff\t\x01\t\nNormalChkCfg=";
    file.write(garbage);
    file.close();
    SettingPage &page = f->start();
    QCOMPARE(page.options(), EncoderOptions{});
}

void TestSettingsLoad::unreadableStoreGivesTheDefaults()
{
    // The settings file is a folder: nothing can be read, and the program starts with the defaults.
    QVERIFY(QDir(f->configDir.path()).mkdir(u"QUENTARIS.ini"_s));
    SettingPage &page = f->start();
    QCOMPARE(page.options(), EncoderOptions{});
    QCOMPARE(f->includeSubDirStates, QList<int>{1});
}

void TestSettingsLoad::failedSaveShowsAMessage()
{
    f->start();
    // The folder is made after start, so loading succeeded and only the save meets the folder.
    QVERIFY(QDir(f->configDir.path()).mkdir(u"QUENTARIS.ini"_s));
    f->dialogs.answers.enqueue(Platform::Answer::Ok);
    QTest::mouseClick(f->button(u"CmdSetDefault"_s), Qt::LeftButton);
    QCOMPARE(f->dialogs.messages.size(), 1);
    // The message is neither the success message nor its title.
    QVERIFY(f->dialogs.messages[0].title != u"O.K."_s);
    QVERIFY(f->dialogs.messages[0].text.startsWith(u"The options could not be saved."_s));
    QVERIFY(f->dialogs.messages[0].text.contains(u"QUENTARIS.ini"_s));
    QCOMPARE(f->dialogs.messages[0].style, Platform::Icon::Critical | Platform::Buttons::Ok);
}

// Builds the QApplication the widgets and the clipboard need.
QTEST_MAIN(TestSettingsLoad)
#include "tst_settingsload.moc"
