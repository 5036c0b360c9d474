// "Output names" on the Advanced panel: the pattern refused where it is typed (red, with the reason), the line
// under it naming the first listed file with the tags the real mp3enc reads, portable names by the setting and
// by the output folder's drive, and both values saved in a real settings file.
#include "AdvancedOptionsPanel.h"
#include "FileList.h"
#include "FirstOfFileList.h"
#include "PageFixture.h"
#include "ScriptedFileSystems.h"
#include "TestWav.h"
#include "Twips.h"

#include <QDir>
#include <QLabel>
#include <QSettings>

using namespace Qt::StringLiterals;

class TestOutputNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusedPatternTurnsRed_data();
    void refusedPatternTurnsRed();
    void previewNamesTheFirstListedFile();
    void previewTakesTheSettingPagesTags();
    void portableNames();
    void savedAndLoaded();

private:
    SettingPage &start();
    QLineEdit *pattern() const { return m_page->box(u"TxtNamePattern"_s); }
    QLabel *preview() const { return m_page->find<QLabel>(u"LblNamePreview"_s); }
    // The whole preview: the line may be cut to its width, its tool tip never is.
    QString previewText() const { return preview()->toolTip(); }
    void typePattern(const QString &text) const
    {
        pattern()->selectAll();
        QTest::keyClicks(pattern(), text);
        if (text.isEmpty())
            QTest::keyClick(pattern(), Qt::Key_Delete);
    }

    std::unique_ptr<QTemporaryDir> m_music;
    std::unique_ptr<PageFixture> m_page;
    std::unique_ptr<FileList> m_list;
    std::unique_ptr<FirstOfFileList> m_first;
    ScriptedFileSystems m_fileSystems;
};

void TestOutputNames::init()
{
    m_music = std::make_unique<QTemporaryDir>();
    QVERIFY(m_music->isValid());
    QVERIFY(QDir(m_music->path()).mkpath(u"rock/live"_s));
    QVERIFY(WriteTaggedWav(QFile::encodeName(m_music->filePath(u"rock/live/01.wav"_s)),
                           {{"INAM", "Hells Bells"}, {"IART", "AC/DC"}, {"IPRD", "Back in Black"}, {"ITRK", "1"}}, {}));
    QVERIFY(WriteSineWav(m_music->filePath(u"plain.wav"_s), 1));
    m_fileSystems = ScriptedFileSystems();
    m_list = std::make_unique<FileList>();
    m_first = std::make_unique<FirstOfFileList>(*m_list);
}

void TestOutputNames::cleanup()
{
    m_page.reset();
    m_first.reset();
    m_list.reset();
}

SettingPage &TestOutputNames::start()
{
    if (!m_page)
        m_page = std::make_unique<PageFixture>();
    m_page->services.applicationDirectory = QStringLiteral(CORVALEN_BIN_DIR);
    m_page->services.fileSystems = &m_fileSystems;
    SettingPage &page = m_page->start();
    page.advancedOptions()->setFirstListedFile(m_first.get());
    page.setGeometry(TwipsRect(1820, 870, 5815, 4335));
    page.show();
    page.CmdAdvOpt_Click();
    return page;
}

void TestOutputNames::refusedPatternTurnsRed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reason"); // empty: taken

    QTest::newRow("the example") << u"{albumartist}/{year} - {album}/{track:02} - {title}"_s << QString();
    QTest::newRow("unknown placeholder")
        << u"{artist}/{titel}"_s
        << uR"("{titel}" at character 10 is no placeholder. The placeholders: {artist}, {albumartist}, {album}, )"
           uR"({title}, {track}, {disc}, {year}, {genre}, {basename}, {folder}.)"_s;
    QTest::newRow("lone brace") << u"{artist/{title}"_s << uR"(The "{" at character 1 has no "}" to close it.)"_s;
    QTest::newRow("a folder that leads out")
        << u"{artist}/../{title}"_s << uR"(".." at character 10 would lead out of the output folder.)"_s;
}

void TestOutputNames::refusedPatternTurnsRed()
{
    QFETCH(QString, typed);
    QFETCH(QString, reason);

    start();
    m_list->append({m_music->filePath(u"plain.wav"_s)});
    const QColor usualBase = pattern()->palette().color(QPalette::Base);
    typePattern(typed);
    QCOMPARE(m_page->options->run().namePattern, typed);
    if (reason.isEmpty()) {
        QVERIFY(pattern()->toolTip().contains(u"{albumartist}"_s));
        QCOMPARE(pattern()->palette().color(QPalette::Base), usualBase);
        QTRY_VERIFY(previewText().endsWith(u".mp3"_s));
        return;
    }
    QCOMPARE(pattern()->toolTip(), reason);
    QCOMPARE(previewText(), reason);
    QVERIFY(pattern()->palette().color(QPalette::Base) != usualBase);
    QCOMPARE(pattern()->palette().color(QPalette::Text).red(), 0xC0);
    QCOMPARE(preview()->palette().color(QPalette::WindowText).red(), 0xC0);

    // Mended, it is the usual colour again.
    typePattern(u"{title}"_s);
    QCOMPARE(pattern()->palette().color(QPalette::Base), usualBase);
    QTRY_COMPARE(previewText(), u"plain.mp3"_s);
}

void TestOutputNames::previewNamesTheFirstListedFile()
{
    start();
    QCOMPARE(previewText(), QString()); // no file listed
    m_list->append({m_music->filePath(u"rock/live/01.wav"_s)}, m_music->path() + u'/');
    m_list->append({m_music->filePath(u"plain.wav"_s)});
    // Empty pattern: the name it has always had.
    QCOMPARE(previewText(), u"01.mp3"_s);

    typePattern(u"{artist}/{album}/{track:02} - {title}"_s);
    QTRY_COMPARE(previewText(), u"AC_DC/Back in Black/01 - Hells Bells.mp3"_s);
    typePattern(u"{folder}/{basename}"_s); // needs no tags
    QCOMPARE(previewText(), u"rock/live/01.mp3"_s);

    // With an output folder, "Keep sub-folders" keeps the folders of a name without a pattern.
    m_page->options->setText(Option::OutputDirectory, m_music->path());
    m_page->options->setNumber(Option::KeepFolders, 1);
    typePattern(QString());
    QCOMPARE(previewText(), u"rock/live/01.mp3"_s);

    // The first file goes: the next one is named, from what mp3enc finds in it (nothing).
    typePattern(u"{artist}/{title}"_s);
    QTRY_COMPARE(previewText(), u"AC_DC/Hells Bells.mp3"_s);
    m_list->remove({0});
    QTRY_COMPARE(previewText(), u"Unknown Artist/plain.mp3"_s);
    m_list->clear();
    QCOMPARE(previewText(), QString());
}

void TestOutputNames::previewTakesTheSettingPagesTags()
{
    start();
    m_list->append({m_music->filePath(u"rock/live/01.wav"_s)});
    typePattern(u"{artist} - {title}"_s);
    QTRY_COMPARE(previewText(), u"AC_DC - Hells Bells.mp3"_s);
    // An artist typed on the Setting page is what a conversion writes: the name follows it.
    m_page->options->setText(Option::Artist, u"Given Artist"_s);
    QTRY_COMPARE(previewText(), u"Given Artist - Hells Bells.mp3"_s);
}

void TestOutputNames::portableNames()
{
    QVERIFY(WriteTaggedWav(QFile::encodeName(m_music->filePath(u"live.wav"_s)),
                           {{"INAM", "Live?"}, {"IART", "AC/DC: Band"}}, {}));
    const QString stick = m_music->filePath(u"stick"_s);
    QVERIFY(QDir().mkpath(stick));
    start();
    m_list->append({m_music->filePath(u"live.wav"_s)});
    typePattern(u"{artist}/{title}"_s);
    QTRY_COMPARE(previewText(), u"AC_DC: Band/Live?.mp3"_s);

    m_page->check(u"ChkPortableNames"_s)->click();
    QVERIFY(m_page->options->run().portableNames);
    QTRY_COMPARE(previewText(), u"AC_DC_ Band/Live_.mp3"_s);
    m_page->check(u"ChkPortableNames"_s)->click();
    QTRY_COMPARE(previewText(), u"AC_DC: Band/Live?.mp3"_s);

    // An output folder on a FAT drive makes them portable whatever the setting.
    m_fileSystems.mount(stick, u"vfat"_s, true);
    m_page->options->setText(Option::OutputDirectory, stick);
    QTRY_COMPARE(previewText(), u"AC_DC_ Band/Live_.mp3"_s);
}

void TestOutputNames::savedAndLoaded()
{
    start();
    typePattern(u"{albumartist}/{title}"_s);
    m_page->check(u"ChkPortableNames"_s)->click();
    m_page->dialogs.answers.enqueue(Platform::Answer::Ok);
    m_page->button(u"CmdSetDefault"_s)->click();
    QTRY_COMPARE(m_page->dialogs.messages.size(), 1);

    QSettings file(m_page->settings.filePath(), QSettings::IniFormat);
    QCOMPARE(file.value(u"Setting/NamePattern"_s).toString(), u"{albumartist}/{title}"_s);
    QCOMPARE(file.value(u"Setting/PortableNames"_s).toString(), u"1"_s);

    // A new start shows what was saved.
    start();
    QCOMPARE(pattern()->text(), u"{albumartist}/{title}"_s);
    QVERIFY(m_page->check(u"ChkPortableNames"_s)->isChecked());
}

QTEST_MAIN(TestOutputNames)
#include "tst_outputnames.moc"
