/*
 * Drives the Setting page through its widgets, with a fresh PageFixture for each test, and checks
 * the rules the page keeps. These cover how the fixed, minimum and maximum bitrate lists correct
 * one another, the paired quality boxes, the grayed state, what variable bitrate enables and what
 * Defaults resets. They also cover the key, paste and line-break filters of the text boxes, tag
 * extraction from file names, and the keys of the Advanced panel. Results are read from the
 * controls and from getParams, which returns the option string for the file name it is given.
 * Dialogs go through the fixture's scripted dialogs, so a test that expects a message queues its
 * answer first, and cleanup fails if a message went unanswered or a window remains.
 */
#include "AdvancedOptionsPanel.h"
#include "PageFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace {

// One person's keystroke of a character, ASCII or not.
void Type(QWidget *w, const QString &text)
{
    // Each character is sent as its own key click with text but no key code, so the box's key
    // filter sees it exactly as typed.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestSettingRules : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bitrateRules_data();
    void bitrateRules();
    void qualityBoxesKeepOneTicked();
    void grayedBoxGoesToTickedOnAClick();
    void variableBitrateSwitchesItsControls();
    void defaults();
    void keyFilters();
    void trackLimitOnLeavingTheBox_data();
    void trackLimitOnLeavingTheBox();
    void pastedTexts();
    void tabsAndLineBreaksNeverGetIn_data();
    void tabsAndLineBreaksNeverGetIn();
    void extractionOfANameWithTabs();
    void optionStringFromTheControls();
    void extractionDuringARun();
    void extractTestAndItsRefusal();
    void advancedPanelShowsAndReturns();
    void browseOutputDirectory();

private:
    std::unique_ptr<PageFixture> f;
};

void TestSettingRules::init()
{
    // The page is started but not shown. Tests that need keyboard focus call showActive first.
    f = std::make_unique<PageFixture>();
    f->start();
}

void TestSettingRules::cleanup()
{
    QCOMPARE(f->dialogs.unansweredMessages, 0);
    f.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Each row can choose a starting entry in one list (fromList and fromEntry), then changes one list
// and gives the fixed and maximum texts expected afterwards.
void TestSettingRules::bitrateRules_data()
{
    QTest::addColumn<QString>("fromList");
    QTest::addColumn<QString>("fromEntry");
    QTest::addColumn<QString>("changeList");
    QTest::addColumn<QString>("changeEntry");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("maximum");

    const QString fix = u"CboOptFixBit"_s;
    const QString max = u"CboOptMaxBit"_s;
    // A maximum of "none", or of 8 to 32 kbs, is not above the default fixed rate of 32, so the
    // maximum goes back to 320 kbs and the fixed rate stays.
    for (const QString &low : {u"none"_s, u"8 kbs"_s, u"16 kbs"_s, u"24 kbs"_s, u"32 kbs"_s}) {
        QTest::addRow("maximum %s", qPrintable(low))
            << QString() << QString() << max << low << u"32 kbs"_s << u"320 kbs"_s;
    }
    QTest::newRow("maximum 40") << QString() << QString() << max << u"40 kbs"_s << u"32 kbs"_s << u"40 kbs"_s;
    QTest::newRow("fixed 320") << QString() << QString() << fix << u"320 kbs"_s << u"320 kbs"_s << u"320 kbs"_s;
    // Lowering the maximum below the fixed rate of 128 puts the fixed rate back to 32 kbs, and the
    // new maximum of 96 is kept because it is above 32.
    QTest::newRow("from fixed 128: maximum 96")
        << fix << u"128 kbs"_s << max << u"96 kbs"_s << u"32 kbs"_s << u"96 kbs"_s;
    for (const QString &rate : {u"48 kbs"_s, u"56 kbs"_s}) {
        QTest::addRow("from maximum 40: fixed %s", qPrintable(rate))
            << max << u"40 kbs"_s << fix << rate << rate << u"40 kbs"_s;
    }
    for (const QString &rate : {u"64 kbs"_s, u"128 kbs"_s, u"256 kbs"_s}) {
        QTest::addRow("from maximum 40: fixed %s", qPrintable(rate))
            << max << u"40 kbs"_s << fix << rate << rate << u"320 kbs"_s;
    }
    // The maximum goes to "320 kbs", which is not above the fixed rate: that rule puts the fixed rate back to
    // 32 kbs, and the bitrate rule's own step 2 then sets the minimum, and so the fixed rate, to the 320 chosen.
    QTest::newRow("from maximum 40: fixed 320")
        << max << u"40 kbs"_s << fix << u"320 kbs"_s << u"320 kbs"_s << u"320 kbs"_s;
    QTest::newRow("from maximum 40: minimum 320")
        << max << u"40 kbs"_s << u"Combo1"_s << u"320 kbs"_s << u"320 kbs"_s << u"320 kbs"_s;
    // Worked pair: a maximum of 32 is above a fixed rate of 8 and is kept. A maximum of 16 equals
    // a fixed rate of 16, so the fixed rate goes back to 32, and 16 is then not above 32, so the
    // maximum becomes 320.
    QTest::newRow("from fixed 8: maximum 32") << fix << u"8 kbs"_s << max << u"32 kbs"_s << u"8 kbs"_s << u"32 kbs"_s;
    QTest::newRow("from fixed 16: maximum 16")
        << fix << u"16 kbs"_s << max << u"16 kbs"_s << u"32 kbs"_s << u"320 kbs"_s;
    QTest::newRow("minimum 128") << QString() << QString() << u"Combo1"_s << u"128 kbs"_s << u"128 kbs"_s
                                 << u"320 kbs"_s;
}

void TestSettingRules::bitrateRules()
{
    QFETCH(QString, fromList);
    QFETCH(QString, fromEntry);
    QFETCH(QString, changeList);
    QFETCH(QString, changeEntry);
    // Ticking variable bitrate first enables the minimum and maximum lists, which the rows change.
    f->check(u"ChkOptVarBit"_s)->click(); // the variable-bitrate lists can be used
    if (!fromList.isEmpty())
        f->choose(fromList, fromEntry);
    f->choose(changeList, changeEntry);
    QTEST(f->text(u"CboOptFixBit"_s), "fixed");
    QTEST(f->text(u"CboOptMaxBit"_s), "maximum");
    // In every row, the minimum list Combo1 ends up showing the same text as the fixed list.
    QCOMPARE(f->text(u"Combo1"_s), f->text(u"CboOptFixBit"_s));
}

void TestSettingRules::qualityBoxesKeepOneTicked()
{
    // The two boxes act as a pair: each click toggles the clicked box and sets the other to the
    // opposite, so exactly one is ticked after every click.
    OptionCheckBox *high = f->check(u"ChkOptHigh"_s);
    OptionCheckBox *fast = f->check(u"ChkOptFast"_s);
    QCOMPARE(high->value(), 1);
    QCOMPARE(fast->value(), 0);
    QTest::mouseClick(fast, Qt::LeftButton);
    QCOMPARE(high->value(), 0);
    QCOMPARE(fast->value(), 1);
    // "x" is only a file name. Extraction is off by default, so the string holds only the
    // switches, and low quality gives -f.
    QCOMPARE(f->page->getParams(u"x"_s), u" -b  32 -m j -f "_s);
    QTest::mouseClick(fast, Qt::LeftButton);
    QCOMPARE(high->value(), 1);
    QCOMPARE(fast->value(), 0);
    QTest::mouseClick(high, Qt::LeftButton);
    QCOMPARE(high->value(), 0);
    QCOMPARE(fast->value(), 1);
}

void TestSettingRules::grayedBoxGoesToTickedOnAClick()
{
    OptionCheckBox *copyright = f->check(u"ChkOptCprt"_s);
    // Value 2 is the grayed state. It can be set by code, and it adds no -c to the option string.
    copyright->setValue(2);
    QCOMPARE(copyright->checkState(), Qt::PartiallyChecked);
    QCOMPARE(copyright->value(), 2);
    QCOMPARE(f->page->getParams(u"x"_s), u" -b  32 -m j -h "_s);
    QTest::mouseClick(copyright, Qt::LeftButton);
    QCOMPARE(copyright->value(), 1);
    QTest::mouseClick(copyright, Qt::LeftButton);
    QCOMPARE(copyright->value(), 0);
    QTest::mouseClick(copyright, Qt::LeftButton);
    // Clicks after the first alternate between ticked and clear, so the grayed state is never
    // reached by clicking.
    QCOMPARE(copyright->value(), 1); // never grayed by a click
    QCOMPARE(f->page->getParams(u"x"_s), u" -b  32 -m j -h  -c "_s);
}

void TestSettingRules::variableBitrateSwitchesItsControls()
{
    // These four controls follow the variable-bitrate box.
    const QStringList four{u"ChkOptEnforce"_s, u"CboOptVBRq"_s, u"Combo1"_s, u"CboOptMaxBit"_s};
    const auto enabled = [&] {
        QList<bool> states;
        for (const QString &name : four)
            states.append(f->find<QWidget>(name)->isEnabled());
        return states;
    };
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
    OptionCheckBox *varBit = f->check(u"ChkOptVarBit"_s);
    QTest::mouseClick(varBit, Qt::LeftButton);
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true}));
    QTest::mouseClick(f->check(u"ChkOptEnforce"_s), Qt::LeftButton);
    // Ticking enforce minimum disables only the maximum list.
    QCOMPARE(enabled(), (QList<bool>{true, true, true, false}));
    f->choose(u"CboOptVBRq"_s, u"2"_s);
    QCOMPARE(f->page->getParams(u"x"_s), u" -b  32 -m j -h  -v -V  2 -B  320 -F "_s);

    QTest::mouseClick(varBit, Qt::LeftButton);
    QCOMPARE(enabled(), (QList<bool>{false, false, false, false}));
    // Disabling the controls keeps their values, yet the option string drops all variable-bitrate
    // switches.
    QCOMPARE(f->check(u"ChkOptEnforce"_s)->value(), 1); // values stay
    QCOMPARE(f->text(u"CboOptVBRq"_s), u"2"_s);
    QCOMPARE(f->page->getParams(u"x"_s), u" -b  32 -m j -h "_s);
    QTest::mouseClick(varBit, Qt::LeftButton);
    QCOMPARE(enabled(), (QList<bool>{true, true, true, true})); // the maximum too, although enforce is ticked
}

void TestSettingRules::defaults()
{
    SettingPage &page = *f->page;
    // A freshly started page reports exactly the default-constructed options.
    const EncoderOptions fresh = page.options();
    QCOMPARE(fresh, EncoderOptions{});

    // Change everything the reset touches, and what it leaves alone.
    f->check(u"ChkOptVarBit"_s)->click();
    f->choose(u"CboOptFixBit"_s, u"256 kbs"_s);
    f->choose(u"CboOptVBRq"_s, u"9 (lowest)"_s);
    f->check(u"ChkOptEnforce"_s)->click();
    f->check(u"ChkOptFast"_s)->click();
    f->choose(u"CboOptMode"_s, u"mono"_s);
    for (const QString &name : {u"ChkOptDisfilter"_s, u"ChkOptCprt"_s, u"ChkOptNonOrg"_s, u"ChkGenopt0"_s})
        f->check(name)->click();
    f->choose(u"CboOptGenre"_s, u"Vocal"_s);
    for (const QString &name : {u"TxtOptID3Title"_s, u"TxtOptID3artist"_s, u"TxtOptID3album"_s, u"TxtOptID3comment"_s,
                                u"TxtOptID3year"_s, u"TxtOptID3track"_s, u"TxtOutDir"_s})
        f->box(name)->setText(u"12"_s);
    f->box(u"TxtEPB"_s)->setText(u"TA"_s);
    f->check(u"ChkExtFn2IDTag"_s)->click();

    QTest::mouseClick(f->button(u"CmdRsetOpt"_s), Qt::LeftButton);
    EncoderOptions expected;
    expected.overwrite = true; // not touched by the reset
    QCOMPARE(page.options(), expected);
    // After the reset, the maximum and minimum lists show their defaults of 320 and 32 kbs, while
    // the extraction block and the extraction box are left as set.
    QCOMPARE(f->text(u"CboOptMaxBit"_s), u"320 kbs"_s);
    QCOMPARE(f->text(u"Combo1"_s), u"32 kbs"_s);
    QCOMPARE(f->box(u"TxtEPB"_s)->text(), u"TA"_s);
    QCOMPARE(f->check(u"ChkExtFn2IDTag"_s)->value(), 1);
    QVERIFY(!f->find<QWidget>(u"CboOptVBRq"_s)->isEnabled());

    // A second reset is a no-op: it gives the same result, shows no message and writes no settings
    // file.
    QTest::mouseClick(f->button(u"CmdRsetOpt"_s), Qt::LeftButton);
    QCOMPARE(page.options(), expected);
    QCOMPARE(f->dialogs.messages.size(), 0);        // asks nothing
    QVERIFY(!QFile::exists(f->store().filePath())); // saves nothing
}

void TestSettingRules::keyFilters()
{
    QLineEdit *title = f->box(u"TxtOptID3Title"_s);
    // Double quotes typed into a tag box are dropped, while non-ASCII letters are accepted.
    Type(title, u"My \"Song\" Ærø"_s);
    QCOMPARE(title->text(), u"My Song Ærø"_s);
    // The title takes at most 30 characters, and any further key presses are refused.
    Type(title, QString(40, u'x'));
    QCOMPARE(title->text().size(), 30);
    QTest::keyClick(title, Qt::Key_Backspace);
    QCOMPARE(title->text().size(), 29);

    QLineEdit *comment = f->box(u"TxtOptID3comment"_s);
    Type(comment, QString(40, u'c'));
    // The comment is limited to 28 characters.
    QCOMPARE(comment->text(), QString(28, u'c'));

    QLineEdit *year = f->box(u"TxtOptID3year"_s);
    // The year box accepts only the digits 0 to 9, up to four of them: "2a0-0 4\"x56" keeps 2, 0,
    // 0, 4 and refuses 5 and 6.
    Type(year, u"2a0-0 4\"x56"_s);
    QCOMPARE(year->text(), u"2004"_s);
    QTest::keyClick(year, Qt::Key_Backspace);
    QCOMPARE(year->text(), u"200"_s);
    Type(year, u"٣"_s); // a digit of another script is no 0 to 9
    QCOMPARE(year->text(), u"200"_s);

    QLineEdit *track = f->box(u"TxtOptID3track"_s);
    // The track box takes at most three digits: "1x2y34" keeps 1, 2 and 3.
    Type(track, u"1x2y34"_s);
    QCOMPARE(track->text(), u"123"_s);

    // Typing over a selection counts the selection out.
    track->selectAll();
    Type(track, u"7"_s);
    QCOMPARE(track->text(), u"7"_s);
}

void TestSettingRules::trackLimitOnLeavingTheBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // On leaving the box, a track above 255 becomes 255. Zero, leading zeros and an empty box are
    // left as they are.
    QTest::newRow("300") << u"300"_s << u"255"_s;
    QTest::newRow("256") << u"256"_s << u"255"_s;
    QTest::newRow("255") << u"255"_s << u"255"_s;
    QTest::newRow("0") << u"0"_s << u"0"_s;
    QTest::newRow("007") << u"007"_s << u"007"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestSettingRules::trackLimitOnLeavingTheBox()
{
    QFETCH(QString, typed);
    // Focus can change only in a shown, active window, and the limit is applied when focus leaves
    // the box.
    QVERIFY(f->showActive());
    QLineEdit *track = f->box(u"TxtOptID3track"_s);
    track->setFocus();
    QTRY_VERIFY(track->hasFocus());
    Type(track, typed);
    // Typing does not clamp the value, so "300" stays until the box loses focus.
    QCOMPARE(track->text(), typed);
    f->box(u"TxtOptID3year"_s)->setFocus();
    QTRY_VERIFY(!track->hasFocus());
    QTEST(track->text(), "after");
}

void TestSettingRules::pastedTexts()
{
    // Pasting is no typing: letters can reach the year box and quotes the title; the option string copes.
    QLineEdit *year = f->box(u"TxtOptID3year"_s);
    QApplication::clipboard()->setText(u"ab"_s);
    year->paste();
    QCOMPARE(year->text(), u"ab"_s);
    QLineEdit *title = f->box(u"TxtOptID3Title"_s);
    QApplication::clipboard()->setText(u"\"Quoted\"\tTitle"_s);
    title->paste();
    // The pasted quotes stay in the box, but the option string removes them.
    QCOMPARE(f->page->getParams(u"x"_s), u" -b  32 -m j -h  --tt \"Quoted Title\""_s); // the tab became a blank

    // A paste that would go past the limit is refused as a whole.
    QApplication::clipboard()->setText(QString(30, u'p'));
    title->paste();
    QCOMPARE(title->text(), u"\"Quoted\" Title"_s);

    // A text set by the program (the settings) is kept whole; typing cannot make it longer.
    const QString loaded(45, u'L');
    // A text set by code may exceed the limit, but any typed character is then refused.
    title->setText(loaded);
    QCOMPARE(title->text(), loaded);
    Type(title, u"x"_s);
    QCOMPARE(title->text(), loaded);
}

void TestSettingRules::tabsAndLineBreaksNeverGetIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QStringList texts{u"TxtOptID3Title"_s,   u"TxtOptID3artist"_s, u"TxtOptID3album"_s,
                            u"TxtOptID3comment"_s, u"TxtformFilename"_s, u"TxtEPB"_s};
    const QStringList digits{u"TxtOptID3year"_s, u"TxtOptID3track"_s};
    // There are five routes, each applied to six text boxes and two digit boxes, giving 40 rows.
    for (const QString &route : {u"typed"_s, u"pasted"_s, u"dropped"_s, u"input method"_s, u"set by code"_s}) {
        for (const QString &name : texts) {
            QTest::addRow("%s %s", qPrintable(name), qPrintable(route))
                << name << route << u"a\tb\r\nc\nd\u2028e"_s << u"a b c d e"_s;
        }
        for (const QString &name : digits)
            QTest::addRow("%s %s", qPrintable(name), qPrintable(route)) << name << route << u"1\r\n2"_s << u"1 2"_s;
    }
}

void TestSettingRules::tabsAndLineBreaksNeverGetIn()
{
    QFETCH(QString, name);
    QFETCH(QString, route);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QLineEdit *box = f->box(name);
    box->clear();
    bool arrived = true;
    if (route == u"typed"_s) {
        // One key event can carry several characters (input tools, xdotool type).
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
    } else if (route == u"pasted"_s) {
        QApplication::clipboard()->setText(text);
        box->paste();
    } else if (route == u"dropped"_s) {
        QMimeData data;
        data.setText(text);
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        arrived = drop.isAccepted(); // a box may refuse drops altogether
    } else if (route == u"input method"_s) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    } else {
        box->setText(text);
    }
    QCOMPARE(box->text(), arrived ? expected : QString());
    // For every route the cursor ends after the last character, so the text is replaced as a whole
    // and never left partly placed.
    QCOMPARE(box->cursorPosition(), box->text().size());
}

void TestSettingRules::extractionOfANameWithTabs()
{
    // A file name may hold a tab or a line break: the sample and the results still hold one line each.
    f->box(u"TxtEPB"_s)->setText(u"TA"_s);
    f->check(u"ChkExtFn2IDTag"_s)->click();
    QCOMPARE(f->page->getParams(u"My\tSong--The\nBand"_s), u" -b  32 -m j -h  --tt \"My Song\" --ta \"The Band\""_s);
    // The sample box shows the file name that was passed, with its tab and line break turned into
    // blanks.
    QCOMPARE(f->box(u"TxtformFilename"_s)->text(), u"My Song--The Band"_s);
    QCOMPARE(f->box(u"TxtTagTitle"_s)->text(), u"My Song"_s);
    // The result box's tool tip repeats the extracted text.
    QCOMPARE(f->box(u"TxtTagTitle"_s)->toolTip(), u"My Song"_s);
    QCOMPARE(f->box(u"TxtTagArtist"_s)->text(), u"The Band"_s);
}

void TestSettingRules::optionStringFromTheControls()
{
    SettingPage &page = *f->page;
    // With extraction off, the file name has no effect on the string.
    QCOMPARE(page.getParams(u"whatever"_s), u" -b  32 -m j -h "_s);

    // Extraction on, block "YAT", genre "Blues".
    f->choose(u"CboOptGenre"_s, u"Blues"_s);
    f->check(u"ChkExtFn2IDTag"_s)->click();
    // The default block "YAT" reads year, artist and title from the three parts. The year part
    // yields only 2004.
    const QString name = u"01-18-2004-10am--Halbren--Stay Connected To God"_s;
    QCOMPARE(page.getParams(name),
             u" -b  32 -m j -h  --tt \"Stay Connected To God\" --ta \"Halbren\" --ty 2004 --tg  0"_s);
    // Each extracting call also shows the file name in the sample box and the results in the tag
    // boxes.
    QCOMPARE(f->box(u"TxtformFilename"_s)->text(), name);
    QCOMPARE(f->box(u"TxtTagYear"_s)->text(), u"2004"_s);

    // A typed artist wins; genre none adds nothing.
    Type(f->box(u"TxtOptID3artist"_s), u"Choir"_s);
    f->choose(u"CboOptGenre"_s, u"none"_s);
    QCOMPARE(page.getParams(name), u" -b  32 -m j -h  --tt \"Stay Connected To God\" --ta \"Choir\" --ty 2004"_s);

    // Each call cuts its own file's name; the boxes then show the last file.
    QCOMPARE(page.getParams(u"1999--Band--Song"_s), u" -b  32 -m j -h  --tt \"Song\" --ta \"Choir\" --ty 1999"_s);
    QCOMPARE(f->box(u"TxtTagTitle"_s)->text(), u"Song"_s);

    // Extraction off: the boxes of the last extraction still serve as fall-backs; the sample stays.
    f->check(u"ChkExtFn2IDTag"_s)->click();
    QCOMPARE(page.getParams(u"Other--Name"_s), u" -b  32 -m j -h  --tt \"Song\" --ta \"Choir\" --ty 1999"_s);
    QCOMPARE(f->box(u"TxtformFilename"_s)->text(), u"1999--Band--Song"_s);

    // Extraction on with an empty block: no extraction, no message.
    f->check(u"ChkExtFn2IDTag"_s)->click();
    f->box(u"TxtEPB"_s)->clear();
    // An empty block skips extraction silently, and the result boxes left over from earlier still
    // fill the title, artist and year.
    QCOMPARE(page.getParams(u"New--Name"_s), u" -b  32 -m j -h  --tt \"Song\" --ta \"Choir\" --ty 1999"_s);
    QCOMPARE(f->dialogs.messages.size(), 0);
}

void TestSettingRules::extractionDuringARun()
{
    // A file whose base name is empty: the extraction refuses with its message and the run goes on,
    // with the result boxes empty and the focus where it was.
    QVERIFY(f->showActive());
    QLineEdit *title = f->box(u"TxtOptID3Title"_s);
    title->setFocus();
    QTRY_VERIFY(title->hasFocus());
    f->check(u"ChkExtFn2IDTag"_s)->click();
    f->box(u"TxtEPB"_s)->setText(u"T"_s);
    // With the block "T", a name of one part becomes the whole title.
    QCOMPARE(f->page->getParams(u"First"_s), u" -b  32 -m j -h  --tt \"First\""_s);
    // The Ok answer is queued before the call because the message is shown inside getParams.
    f->dialogs.answers.enqueue(Platform::Answer::Ok);
    QCOMPARE(f->page->getParams(QString()), u" -b  32 -m j -h "_s);
    QCOMPARE(f->dialogs.messages.size(), 1);
    QCOMPARE(f->dialogs.messages[0].text, u"Please input filename and extract param block!"_s);
    // The refused extraction leaves the focus where it was, unlike the Extract Test button, which
    // moves the focus.
    QVERIFY(title->hasFocus());
}

void TestSettingRules::extractTestAndItsRefusal()
{
    QVERIFY(f->showActive());
    QTest::mouseClick(f->button(u"CmdAdvOpt"_s), Qt::LeftButton);
    QLineEdit *sample = f->box(u"TxtformFilename"_s);
    QLineEdit *block = f->box(u"TxtEPB"_s);
    // When the page starts, the sample and block boxes hold an example name and the block "YAT".
    QCOMPARE(sample->text(), u"01-18-2004-10am--Halbren--Stay Connected To God"_s);
    QCOMPARE(block->text(), u"YAT"_s);
    // Before any extraction, each result box's tool tip names the block letter that fills it.
    QCOMPARE(f->box(u"TxtTagTitle"_s)->toolTip(), u"Extract Param: T"_s);
    QCOMPARE(f->box(u"TxtTagComment"_s)->toolTip(), u"Extract Param: C"_s);

    QTest::mouseClick(f->button(u"CmdExtTest"_s), Qt::LeftButton);
    QCOMPARE(f->page->advancedOptions()->results(),
             (TagTexts{u"Stay Connected To God"_s, u"Halbren"_s, {}, u"2004"_s, {}}));
    QCOMPARE(f->box(u"TxtTagTitle"_s)->toolTip(), u"Stay Connected To God"_s); // the tool tip follows the text
    // The result boxes are read-only, so they change only through extraction.
    QVERIFY(f->box(u"TxtTagTitle"_s)->isReadOnly());

    // Empty block: the message, empty boxes, and the focus in the block box.
    block->clear();
    f->dialogs.answers.enqueue(Platform::Answer::Ok);
    QTest::mouseClick(f->button(u"CmdExtTest"_s), Qt::LeftButton);
    QCOMPARE(f->dialogs.messages.size(), 1);
    QCOMPARE(f->dialogs.messages[0].text, u"Please input filename and extract param block!"_s);
    QCOMPARE(f->dialogs.messages[0].style, Platform::Icon::Critical | Platform::Buttons::Ok);
    QCOMPARE(f->dialogs.messages[0].title, u"Error:"_s);
    QCOMPARE(f->page->advancedOptions()->results(), TagTexts{});
    // The focus moves to whichever of the two inputs is empty, which is checked by polling because
    // the focus can move after the click returns.
    QTRY_VERIFY(block->hasFocus());

    // Empty sample: the focus goes to the sample.
    block->setText(u"T"_s);
    sample->clear();
    QCOMPARE(sample->toolTip(), QString());
    f->dialogs.answers.enqueue(Platform::Answer::Ok);
    QTest::mouseClick(f->button(u"CmdExtTest"_s), Qt::LeftButton);
    QCOMPARE(f->dialogs.messages.size(), 2);
    QTRY_VERIFY(sample->hasFocus());

    // Non-ASCII typed into the sample works like any other text.
    Type(sample, u"Sigur Rós--Ágætis byrjun"_s);
    block->setText(u"AL"_s);
    QTest::mouseClick(f->button(u"CmdExtTest"_s), Qt::LeftButton);
    QCOMPARE(f->page->advancedOptions()->results(), (TagTexts{{}, u"Sigur Rós"_s, u"Ágætis byrjun"_s, {}, {}}));
}

void TestSettingRules::advancedPanelShowsAndReturns()
{
    QVERIFY(f->showActive());
    QWidget *panel = f->find<QWidget>(u"FraAdvOpt"_s);
    QVERIFY(!panel->isVisible());

    QTest::mouseClick(f->button(u"CmdAdvOpt"_s), Qt::LeftButton);
    QVERIFY(panel->isVisible());
    // The open panel covers the page down past the ID3-Tag frame.
    QVERIFY(panel->geometry().contains(f->find<QWidget>(u"Frame9"_s)->geometry()));
    QTest::mouseClick(f->button(u"CmdAdvReturn"_s), Qt::LeftButton);
    QVERIFY(!panel->isVisible());

    // Enter in a box of the panel, and Esc, press "Return".
    QTest::mouseClick(f->button(u"CmdAdvOpt"_s), Qt::LeftButton);
    f->box(u"TxtEPB"_s)->setFocus();
    QTRY_VERIFY(f->box(u"TxtEPB"_s)->hasFocus());
    // In a box of the panel, both Enter and Esc act as the panel's Return button.
    QTest::keyClick(f->box(u"TxtEPB"_s), Qt::Key_Return);
    QTRY_VERIFY(!panel->isVisible());
    QTest::mouseClick(f->button(u"CmdAdvOpt"_s), Qt::LeftButton);
    f->box(u"TxtformFilename"_s)->setFocus();
    QTRY_VERIFY(f->box(u"TxtformFilename"_s)->hasFocus());
    QTest::keyClick(f->box(u"TxtformFilename"_s), Qt::Key_Escape);
    QTRY_VERIFY(!panel->isVisible());

    // Enter on the focused "Extract Test" presses that button, not "Return".
    QTest::mouseClick(f->button(u"CmdAdvOpt"_s), Qt::LeftButton);
    f->box(u"TxtEPB"_s)->setText(u"T"_s);
    f->button(u"CmdExtTest"_s)->setFocus();
    QTRY_VERIFY(f->button(u"CmdExtTest"_s)->hasFocus());
    // The keypad Enter on a focused button presses that button, so the panel stays open and the
    // block "T" extracts the sample's first part.
    QTest::keyClick(f->button(u"CmdExtTest"_s), Qt::Key_Enter);
    QTRY_COMPARE(f->box(u"TxtTagTitle"_s)->text(), u"01-18-2004-10am"_s);
    QVERIFY(panel->isVisible());

    // With the panel hidden, Enter and Esc do nothing to the page.
    f->page->hideAdvancedOptions();
    QVERIFY(!panel->isVisible());
    f->box(u"TxtOptID3Title"_s)->setFocus();
    QTest::keyClick(f->box(u"TxtOptID3Title"_s), Qt::Key_Escape);
    QTest::keyClick(f->box(u"TxtOptID3Title"_s), Qt::Key_Return);
    QVERIFY(!panel->isVisible());
}

void TestSettingRules::browseOutputDirectory()
{
    QLineEdit *outDir = f->box(u"TxtOutDir"_s);
    // The scripted chooser returns this folder, and the box is filled on a later event-loop turn.
    f->dialogs.folders.enqueue(u"/music/out"_s);
    QTest::mouseClick(f->button(u"CmdBrowserOutDir"_s), Qt::LeftButton);
    QCOMPARE(f->dialogs.fileDialogTitles, QStringList{u"Select Output Directory:"_s});
    QTRY_COMPARE(outDir->text(), u"/music/out"_s);                       // the chooser answers on a later turn
    // With no folder queued, the chooser is treated as cancelled, and the box keeps its text.
    QTest::mouseClick(f->button(u"CmdBrowserOutDir"_s), Qt::LeftButton); // cancelled
    QCOMPARE(outDir->text(), u"/music/out"_s);
}

QTEST_MAIN(TestSettingRules)
#include "tst_settingrules.moc"
