// The file list of the Files page: its controls, the picker, the 30000 limit, Remove and Clear, and the
// parsing of the one-string picker result.
#include "Desktop.h"
#include "FilesPage.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "Session.h"
#include "Settings.h"
#include "Twips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFileList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void pickerAppendsInItsOrder_data();
    void pickerAppendsInItsOrder();
    void pickerAsksWithTitleAndFilter();
    void limit_data();
    void limit();
    void removeTakesSelectedEntries();
    void removeWithoutCurrentEntryDoesNothing();
    void clearEmptiesTheList();
    void convertButtonAsksForQuickStart();

private:
    QStringList entries() const;

    // Scripted replies: the picker takes its result from fileLists and message boxes take their
    // replies from answers; each title, filter and message asked for is recorded for the tests to
    // check.
    ScriptedDialogs m_dialogs;
    // Lives as long as the test object, so the Settings rebuilt by each init reads and writes
    // under the same directory path.
    QTemporaryDir m_config;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<FilesPage> m_page;
};

void TestFileList::init()
{
    // Reset before each test so queued replies and recorded questions from the previous test
    // cannot leak into this one.
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    // Services hold m_dialogs and m_settings by address, so both must be set before the Session
    // below is built from m_services.
    m_services.dialogs = &m_dialogs;
    m_settings = std::make_unique<Settings>(m_config.path());
    m_services.settings = m_settings.get();
    m_session = std::make_unique<Session>(m_services);
    // The page is built on the session, so it is created last and destroyed first in cleanup.
    m_page = std::make_unique<FilesPage>(*m_session);
}

void TestFileList::cleanup()
{
    // Page before session, the reverse of the build order in init.
    m_page.reset();
    m_session.reset();
    // Checked after the test's own checks, so a test that raised a message box without queuing a
    // reply for it fails here.
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

// Reads the page's files in row order through fileCount and fileAt, so comparisons see order and
// duplicates as the user would.
QStringList TestFileList::entries() const
{
    QStringList list;
    for (int i = 0; i < m_page->fileCount(); ++i)
        list.append(m_page->fileAt(i));
    return list;
}

// One row per named child widget: its expected text (a null QString when it shows none), tool tip
// and geometry given in twips through TwipsRect.
void TestFileList::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("place");
    QTest::newRow("LstFiles") << u"LstFiles"_s << QString() << u"Show the file list to be converted"_s
                              << TwipsRect(450, 540, 5115, 2400);
    QTest::newRow("ChkIncludeSubDir") << u"ChkIncludeSubDir"_s << u"&Include SubDirectory"_s << QString()
                                      << TwipsRect(390, 3270, 2115, 165);
    QTest::newRow("CmdAddFolder") << u"CmdAddFolder"_s << u"Add &Directory..."_s
                                  << u"Browse and add files from a directory"_s << TwipsRect(390, 3480, 2055, 225);
    QTest::newRow("CmdBrowse") << u"CmdBrowse"_s << u"Add F&ile..."_s
                               << u"Browse and add one or more files under the same directory for conversion"_s
                               << TwipsRect(2490, 3390, 1185, 315);
    QTest::newRow("CmdRemove") << u"CmdRemove"_s << u"Re&move"_s << u"Remove the selected files"_s
                               << TwipsRect(3690, 3390, 915, 315);
    QTest::newRow("CmdClear") << u"CmdClear"_s << u"&Clear"_s << u"Clear the whole file list"_s
                              << TwipsRect(4620, 3390, 915, 315);
    QTest::newRow("Label25") << u"Label25"_s << u"Output Directory:"_s << QString() << TwipsRect(360, 3780, 1635, 225);
    QTest::newRow("TxtQOutDir") << u"TxtQOutDir"_s << QString() << QString() << TwipsRect(1950, 3750, 2175, 270);
    QTest::newRow("CmdSelectOutDir") << u"CmdSelectOutDir"_s << u"..."_s << u"Select Output Directory..."_s
                                     << TwipsRect(4110, 3750, 435, 285);
    QTest::newRow("CmdQStart") << u"CmdQStart"_s << u"Convert"_s << u"Start conversion"_s
                               << TwipsRect(4620, 3750, 915, 315);
    QTest::newRow("Label2") << u"Label2"_s << u"File list to be processed."_s << QString()
                            << TwipsRect(570, 240, 4875, 285);
    // Label1's rectangle encloses the other controls and carries no text or tool tip.
    QTest::newRow("Label1") << u"Label1"_s << QString() << QString() << TwipsRect(210, 60, 5475, 4065);
}

void TestFileList::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QRect, place);
    QWidget *control = m_page->findChild<QWidget *>(name);
    QVERIFY(control);
    // Geometry must match exactly, so any move or resize of a control fails this row.
    QCOMPARE(control->geometry(), place);
    QCOMPARE(control->toolTip(), toolTip);
    // Widgets without a "text" property, such as the list view, give an invalid QVariant and skip
    // the caption check; TxtQOutDir has one and must start empty.
    const QVariant text = control->property("text");
    if (text.isValid())
        QCOMPARE(text.toString(), caption);
}

// listed is put in the list first, picked is the picker's answer and expected the whole list
// afterwards; the rows show that a file already listed is appended again rather than merged.
void TestFileList::pickerAppendsInItsOrder_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one file") << QStringList() << QStringList{u"/music/a.wav"_s} << QStringList{u"/music/a.wav"_s};
    QTest::newRow("three in the root, dialog's order")
        << QStringList() << QStringList{u"/x.wav"_s, u"/z.wav"_s, u"/y.wav"_s}
        << QStringList{u"/x.wav"_s, u"/z.wav"_s, u"/y.wav"_s};
    QTest::newRow("listed again, appended after")
        << QStringList{u"/m/a.wav"_s} << QStringList{u"/m/a.wav"_s} << QStringList{u"/m/a.wav"_s, u"/m/a.wav"_s};
    QTest::newRow("several folders, each path unchanged")
        << QStringList() << QStringList{u"/music/a/x.wav"_s, u"/music/b/c/y.wav"_s, u"/z.wav"_s}
        << QStringList{u"/music/a/x.wav"_s, u"/music/b/c/y.wav"_s, u"/z.wav"_s};
    QTest::newRow("cancelled") << QStringList{u"/m/a.wav"_s} << QStringList() << QStringList{u"/m/a.wav"_s};
    QTest::newRow("names kept whole") << QStringList()
                                      << QStringList{u"/m/Bände \"live\"/-1 ü.wav"_s, u"/m/Bände \"live\"/b\tc.WAV"_s}
                                      << QStringList{u"/m/Bände \"live\"/-1 ü.wav"_s, u"/m/Bände \"live\"/b\tc.WAV"_s};
}

void TestFileList::pickerAppendsInItsOrder()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, picked);
    QFETCH(QStringList, expected);
    m_page->files().append(listed);
    // The cancelled row queues nothing, and the list must stay as it was.
    if (!picked.isEmpty())
        m_dialogs.fileLists.enqueue(picked);
    m_page->CmdBrowse_Click();
    // QTRY_COMPARE keeps processing events until the list matches or it times out, so the files
    // may be added after CmdBrowse_Click returns.
    QTRY_COMPARE(entries(), expected);
    QVERIFY(m_dialogs.messages.isEmpty());
}

void TestFileList::pickerAsksWithTitleAndFilter()
{
    m_dialogs.fileLists.enqueue({u"/m/a.wav"_s});
    // A real click on the button, to check it reaches the same picker path as CmdBrowse_Click.
    QTest::mouseClick(m_page->findChild<QPushButton *>(u"CmdBrowse"_s), Qt::LeftButton);
    QCOMPARE(m_dialogs.fileDialogTitles, QStringList{u"Open Wave files (allows multiple selections)"_s});
    QCOMPARE(m_dialogs.fileDialogFilters, QStringList{u"Wave files(*.wav)"_s});
    QTRY_COMPARE(entries(), QStringList{u"/m/a.wav"_s});
}

// With 29999 listed, only /new/1.wav fits to make 30000, so it becomes the last entry; with 30000
// listed nothing is added and /old/29999.wav stays last.
void TestFileList::limit_data()
{
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<QString>("lastEntry");
    QTest::newRow("29999 and three picked: one fits") << 29999 << 30000 << u"/new/1.wav"_s;
    QTest::newRow("30000: nothing fits") << 30000 << 30000 << u"/old/29999.wav"_s;
}

void TestFileList::limit()
{
    QFETCH(int, listed);
    QFETCH(int, expectedCount);
    QFETCH(QString, lastEntry);
    QStringList old;
    for (int i = 0; i < listed; ++i)
        old.append(u"/old/%1.wav"_s.arg(i));
    m_page->files().append(old);
    m_dialogs.fileLists.enqueue({u"/new/1.wav"_s, u"/new/2.wav"_s, u"/new/3.wav"_s});
    // One Ok for the single limit note; a second note would be unanswered and fail in cleanup.
    m_dialogs.answers.enqueue(Platform::Answer::Ok);

    m_page->CmdBrowse_Click();

    // Exactly one message, although two or three of the picked files are refused.
    QTRY_COMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_page->fileCount(), expectedCount);
    // The entry at index expectedCount - 1, that is 29999, is the last one.
    QCOMPARE(m_page->fileAt(expectedCount - 1), lastEntry);
    QCOMPARE(m_dialogs.messages[0].text, u"TOO MANY FILES!(MAX=30000)"_s);
    QCOMPARE(m_dialogs.messages[0].title, u"NOTE:"_s);
    QCOMPARE(m_dialogs.messages[0].style, Platform::Icon::Critical | Platform::Buttons::Ok);
}

void TestFileList::removeTakesSelectedEntries()
{
    m_page->files().append({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s});
    m_page->show();
    QListView *list = m_page->fileList();
    const auto click = [list](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualRect(list->model()->index(row, 0)).center());
    };
    // A plain click makes row 1 current and the only selection; the Ctrl clicks add rows 2 and 4,
    // holding "2", "3" and "5".
    click(1, Qt::NoModifier);
    click(2, Qt::ControlModifier);
    click(4, Qt::ControlModifier);
    QCOMPARE(list->selectionModel()->selectedIndexes().size(), 3);

    QTest::mouseClick(m_page->findChild<QPushButton *>(u"CmdRemove"_s), Qt::LeftButton);
    // Removing "2", "3" and "5" from 1 to 6 leaves "1", "4" and "6".
    QCOMPARE(entries(), (QStringList{u"1"_s, u"4"_s, u"6"_s}));

    // Nothing selected any more: a second Remove keeps the list.
    list->clearSelection();
    m_page->CmdRemove_Click();
    QCOMPARE(entries(), (QStringList{u"1"_s, u"4"_s, u"6"_s}));
}

// Selecting through the selection model sets no current index, so row 0 is selected while
// currentIndex is -1, and Remove must leave both entries.
void TestFileList::removeWithoutCurrentEntryDoesNothing()
{
    QListView *list = m_page->fileList();
    m_page->files().append({u"1"_s, u"2"_s});
    // selected by code: the list still has no current entry
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    QCOMPARE(list->currentIndex().row(), -1);
    m_page->CmdRemove_Click();
    QCOMPARE(entries(), (QStringList{u"1"_s, u"2"_s}));
}

void TestFileList::clearEmptiesTheList()
{
    m_page->files().append({u"/a.wav"_s, u"/b.wav"_s});
    // Row 1 is made current so the test can check that Clear also resets the current index to -1.
    m_page->fileList()->setCurrentIndex(m_page->fileList()->model()->index(1, 0));
    QTest::mouseClick(m_page->findChild<QPushButton *>(u"CmdClear"_s), Qt::LeftButton);
    QCOMPARE(m_page->fileCount(), 0);
    QCOMPARE(m_page->fileList()->currentIndex().row(), -1);
    // Clear raises no confirmation or note.
    QVERIFY(m_dialogs.messages.isEmpty());
}

void TestFileList::convertButtonAsksForQuickStart()
{
    // The spy counts emissions of quickStartRequested, and one click must give exactly one.
    QSignalSpy spy(m_page.get(), &FilesPage::quickStartRequested);
    QTest::mouseClick(m_page->findChild<QPushButton *>(u"CmdQStart"_s), Qt::LeftButton);
    QCOMPARE(spy.size(), 1);
}

// QTEST_MAIN creates the application and runs each private slot in turn; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
