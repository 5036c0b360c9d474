// A music library through the whole window with the real mp3enc: folders kept below the output directory,
// several conversions at once, and the overwrite question decided once for the whole batch.
#include "BatchRun.h"
#include "ConvertPage.h"
#include "DirectoryLister.h"
#include "DirectorySearch.h"
#include "FilesPage.h"
#include "FolderInput.h"
#include "FrmVesk.h"
#include "ListTexts.h"
#include "RecordingDesktop.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestWav.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keepFoldersInParallelThenDecideOnce();
    void folderThatCannotBeCreatedFailsOnlyItsFiles();

private:
    QString library(const QString &relative) const { return m_library.filePath(relative); }
    QString output(const QString &relative) const { return m_output.filePath(relative); }
    QStringList doneEntries() const;
    void addLibraryAndLooseFile();
    void start();

    std::unique_ptr<QTemporaryDir> m_config;
    QTemporaryDir m_library;
    QTemporaryDir m_output;
    QTemporaryDir m_loose;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    Platform::PosixDirectoryLister m_lister;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<FrmVesk> m_window;
};

void TestLibrary::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.lister = &m_lister;
    m_services.applicationDirectory = QStringLiteral(CORVALEN_BIN_DIR);
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    // Two albums whose tracks share their names: without the folders they would overwrite each other.
    for (const QString &name : {u"Artist A/Album 1/01 - Intro.wav"_s, u"Artist B/Album 2/01 - Intro.wav"_s,
                                u"Artist B/Album 2/CD2/02 - Outro.wav"_s}) {
        QVERIFY(QDir().mkpath(QFileInfo(library(name)).path()));
        QVERIFY(WriteSineWav(library(name), 1, 8000, 1));
    }
    QVERIFY(WriteSineWav(m_loose.filePath(u"loose.wav"_s), 1, 8000, 1));
    QDir(m_output.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_output.path()));

    m_window = std::make_unique<FrmVesk>(m_services);
    QVERIFY(m_window->load({}));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // As a person sets it up: Keep sub-folders, all cores, an output directory.
    m_window->CmdStep_Click(1);
    auto *keep = m_window->findChild<QCheckBox *>(u"ChkKeepFolders"_s);
    QVERIFY(keep);
    keep->click();
    QVERIFY(keep->isChecked());
    auto *jobs = m_window->findChild<QComboBox *>(u"CboJobs"_s);
    QVERIFY(jobs);
    jobs->setCurrentIndex(jobs->findText(u"All cores"_s));
    QVERIFY(jobs->currentIndex() >= 0);
    m_window->findChild<QLineEdit *>(u"TxtOutDir"_s)->setText(m_output.path());
}

void TestLibrary::cleanup()
{
    m_window.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
    QVERIFY(m_dialogs.answers.isEmpty());
}

QStringList TestLibrary::doneEntries() const
{
    QStringList entries = ListTexts(m_window->convertPage()->doneList());
    entries.sort(); // with several encoders the entries come in the order the files finish
    return entries;
}

void TestLibrary::addLibraryAndLooseFile()
{
    m_window->CmdStep_Click(0);
    m_dialogs.folders.enqueue(m_library.path());
    m_window->filesPage()->addFolderButton()->click();
    QTRY_COMPARE(m_window->filesPage()->fileCount(), 3); // the chooser answers on a later turn
    QTRY_VERIFY(!m_window->filesPage()->folderInput()->search().isRunning());
    m_dialogs.fileLists.enqueue({m_loose.filePath(u"loose.wav"_s)});
    m_window->filesPage()->findChild<QPushButton *>(u"CmdBrowse"_s)->click();
    QTRY_COMPARE(m_window->filesPage()->fileCount(), 4);
}

void TestLibrary::start()
{
    m_window->CmdStep_Click(2);
    m_window->convertPage()->startButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->convertPage()->run().isRunning(), 60000);
}

void TestLibrary::keepFoldersInParallelThenDecideOnce()
{
    addLibraryAndLooseFile();
    start();
    const QStringList converted{output(u"Artist A/Album 1/01 - Intro.mp3"_s),
                                output(u"Artist B/Album 2/01 - Intro.mp3"_s),
                                output(u"Artist B/Album 2/CD2/02 - Outro.mp3"_s), output(u"loose.mp3"_s)};
    QCOMPARE(doneEntries(), converted);
    for (const QString &path : converted)
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
    QVERIFY(m_dialogs.messages.isEmpty());

    // Every output exists now: No to All skips all four after one question.
    m_dialogs.answers.enqueue(Platform::Answer::NoToAll);
    start();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_dialogs.messages[0].style.buttons, Platform::Buttons::YesAllNoAllCancel);
    QCOMPARE(doneEntries().size(), 4);
    for (const QString &entry : doneEntries())
        QVERIFY2(entry.startsWith(u"Skip:"_s), qPrintable(entry));

    // The next Start asks again; Yes to All converts all four after one question.
    m_dialogs.messages.clear();
    m_dialogs.answers.enqueue(Platform::Answer::YesToAll);
    start();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(doneEntries(), converted);
}

void TestLibrary::folderThatCannotBeCreatedFailsOnlyItsFiles()
{
    // A plain file stands where the folder of artist B's album would go.
    QVERIFY(QDir().mkpath(output(u"Artist B"_s)));
    QFile blocker(output(u"Artist B/Album 2"_s));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    addLibraryAndLooseFile();
    start();
    QStringList expected{u"Error:"_s + library(u"Artist B/Album 2/01 - Intro.wav"_s),
                         u"Error:"_s + library(u"Artist B/Album 2/CD2/02 - Outro.wav"_s),
                         output(u"Artist A/Album 1/01 - Intro.mp3"_s), output(u"loose.mp3"_s)};
    expected.sort();
    QCOMPARE(doneEntries(), expected);
    QListWidget *done = m_window->convertPage()->doneList();
    for (int i = 0; i < done->count(); ++i) {
        if (done->item(i)->text().startsWith(u"Error:"_s))
            QVERIFY2(!done->item(i)->toolTip().isEmpty(), "the entry says why");
    }
}

QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
