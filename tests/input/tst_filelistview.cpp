// How the Files page shows its list: each file's name first and its folder after it, cut in the middle where
// the row is narrow, the whole path as the tool tip, and the count line under the list.
#include "FileListDelegate.h"
#include "FileListModel.h"
#include "FilesPage.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "Session.h"
#include "Settings.h"

#include <QLabel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFileListView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsGiveNameFolderAndPath_data();
    void rowsGiveNameFolderAndPath();
    void narrowRowsKeepTheName_data();
    void narrowRowsKeepTheName();
    void rowShowsTheNameLeftOfTheFolder();
    void countLineFollowsTheList();
    void countText_data();
    void countText();

private:
    ScriptedDialogs m_dialogs;
    QTemporaryDir m_config;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<FilesPage> m_page;
};

void TestFileListView::init()
{
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_settings = std::make_unique<Settings>(m_config.path());
    m_services.settings = m_settings.get();
    m_session = std::make_unique<Session>(m_services);
    m_page = std::make_unique<FilesPage>(*m_session);
}

void TestFileListView::cleanup()
{
    m_page.reset();
    m_session.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

void TestFileListView::rowsGiveNameFolderAndPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");

    QTest::newRow("deep") << u"/music/Artist/Album/01 Song.flac"_s << u"01 Song.flac"_s << u"/music/Artist/Album"_s;
    QTest::newRow("in the root") << u"/a.wav"_s << u"a.wav"_s << u"/"_s;
    QTest::newRow("dots in the folder") << u"/x.y/z"_s << u"z"_s << u"/x.y"_s;
    QTest::newRow("no folder") << u"song.wav"_s << u"song.wav"_s << QString();
}

void TestFileListView::rowsGiveNameFolderAndPath()
{
    QFETCH(QString, path);
    m_page->files().append({path});
    const QAbstractItemModel *model = m_page->fileList()->model();
    const QModelIndex row = model->index(0, 0);
    QTEST(row.data(FileListModel::FileNameRole).toString(), "name");
    QTEST(row.data(FileListModel::FolderRole).toString(), "folder");
    QCOMPARE(row.data(Qt::ToolTipRole).toString(), path);
    QCOMPARE(row.data(Qt::DisplayRole).toString(), path);
}

void TestFileListView::narrowRowsKeepTheName_data()
{
    // The room a row has: a share of the folder's width beyond the name and the gap, in pixels.
    QTest::addColumn<double>("folderShare");
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("wholeName");
    QTest::addColumn<bool>("wholeFolder");
    QTest::addColumn<bool>("someFolder");

    QTest::newRow("wide") << 1.0 << 10 << true << true << true;
    QTest::newRow("narrow: folder cut in the middle") << 0.5 << 0 << true << false << true;
    QTest::newRow("only the name fits") << 0.0 << 4 << true << false << false;
    QTest::newRow("not even the name") << -0.5 << 0 << false << false << false;
}

void TestFileListView::narrowRowsKeepTheName()
{
    QFETCH(double, folderShare);
    QFETCH(int, extra);
    const QString name = u"01 A Song With A Long Title.flac"_s;
    const QString folder = u"/srv/music/The Artist/The Album (Deluxe Edition)/Disc 1"_s;
    const QFontMetrics metrics(m_page->fileList()->font());
    const int nameWidth = metrics.horizontalAdvance(name);
    const int width = folderShare < 0 ? nameWidth / 2
                                      : nameWidth + FileListDelegate::Gap +
                                            int(folderShare * metrics.horizontalAdvance(folder)) + extra;
    const FileListDelegate::Texts texts = FileListDelegate::Fit(name, folder, metrics, width);

    QTEST(texts.name == name, "wholeName");
    QTEST(texts.folder == folder, "wholeFolder");
    QTEST(!texts.folder.isEmpty(), "someFolder");
    QVERIFY(metrics.horizontalAdvance(texts.name) + (texts.folder.isEmpty() ? 0 : FileListDelegate::Gap) +
                metrics.horizontalAdvance(texts.folder) <=
            width);
    if (!texts.folder.isEmpty() && texts.folder != folder) {
        // Both ends of the folder stay: where it lies and the folder the file is in.
        QVERIFY2(texts.folder.contains(u'…'), qPrintable(texts.folder));
        QVERIFY(texts.folder.startsWith(u"/s"_s));
        QVERIFY(texts.folder.endsWith(u"1"_s));
    }
}

void TestFileListView::rowShowsTheNameLeftOfTheFolder()
{
    // Drawn by the real view: the name's first letters stand at the left of the row, where the path's would.
    m_page->files().append({u"/zzzzzzzzzzzzzzzzzz/MMMMMM.wav"_s});
    QListView *view = m_page->fileList();
    m_page->resize(600, 400);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    const QRect row = view->visualRect(view->model()->index(0, 0));
    const QImage shot = view->viewport()->grab(row).toImage();
    const QFontMetrics metrics(view->font());

    // Pixels clearly darker or lighter than the row's background (not its faint shading), in a range of columns.
    const QRgb background = shot.pixel(shot.width() - 6, shot.height() / 2);
    const auto inkIn = [&shot, background](int from, int to) {
        int ink = 0;
        for (int x = std::max(0, from); x < std::min(shot.width() - 4, to); ++x) {
            for (int y = 2; y < shot.height() - 2; ++y)
                ink += std::abs(qGray(shot.pixel(x, y)) - qGray(background)) > 60 ? 1 : 0;
        }
        return ink;
    };
    const int nameWidth = metrics.horizontalAdvance(u"MMMMMM.wav"_s);
    QVERIFY(inkIn(0, nameWidth + 4) > 0);
    // The folder starts after the name and the gap, not at the row's left edge.
    const int folderWidth = metrics.horizontalAdvance(u"/zzzzzzzzzzzzzzzzzz"_s);
    QVERIFY(inkIn(nameWidth + FileListDelegate::Gap, nameWidth + FileListDelegate::Gap + folderWidth + 8) > 0);
    QCOMPARE(inkIn(nameWidth + FileListDelegate::Gap + folderWidth + 16, shot.width()), 0);
}

void TestFileListView::countLineFollowsTheList()
{
    auto *count = m_page->findChild<QLabel *>(u"LblFileCount"_s);
    QVERIFY(count);
    QCOMPARE(count->text(), u"0 files"_s);
    QStringList paths;
    for (int i = 0; i < 1204; ++i)
        paths.append(u"/music/%1.wav"_s.arg(i));
    m_page->files().append(paths);
    QCOMPARE(count->text(), u"1,204 files"_s);
    m_page->files().remove({0, 1, 2});
    QCOMPARE(count->text(), u"1,201 files"_s);
    m_page->files().clear();
    m_page->files().append({u"/music/one.wav"_s});
    QCOMPARE(count->text(), u"1 file"_s);

    // Under the list, as wide as it, and clear of the controls below.
    const QListView *list = m_page->fileList();
    QVERIFY(count->geometry().top() >= list->geometry().bottom());
    QCOMPARE(count->geometry().left(), list->geometry().left());
    QVERIFY(count->geometry().bottom() < m_page->findChild<QWidget *>(u"ChkIncludeSubDir"_s)->geometry().top());
    QVERIFY(count->height() >= count->fontMetrics().height());
}

void TestFileListView::countText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("text");

    QTest::newRow("C groups as English") << u"C"_s << qsizetype(1204) << u"1,204 files"_s;
    QTest::newRow("one") << u"C"_s << qsizetype(1) << u"1 file"_s;
    QTest::newRow("none") << u"en_US"_s << qsizetype(0) << u"0 files"_s;
    QTest::newRow("most") << u"en_US"_s << qsizetype(30000) << u"30,000 files"_s;
    // Without a translation loaded the words stay English, the number is the user's.
    QTest::newRow("German grouping") << u"de_DE"_s << qsizetype(1204) << u"1.204 files"_s;
}

void TestFileListView::countText()
{
    QFETCH(QString, locale);
    QFETCH(qsizetype, count);
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QString shown = FilesPage::FileCountText(count);
    QLocale::setDefault(before);
    QTEST(shown, "text");
}

QTEST_MAIN(TestFileListView)
#include "tst_filelistview.moc"
