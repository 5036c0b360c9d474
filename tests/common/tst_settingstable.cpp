// The one table of settings keys, read and written through a real settings file.
#include "Settings.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// A key's stored text (or nothing: absent) and what it reads as, through the key's own type.
using Read = std::function<QString(const Settings &)>;

// Each test function starts from an empty temporary folder that init() makes. It writes through
// one layer, Settings or the raw SettingsStore, and checks what the other layer sees, so the
// table's keys, sections and parsing are tested against a real file.
class TestSettingsTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyKeyOnceInTheOptionsFile();
    void reading_data();
    void reading();
    void writingAnnouncesWhatChanged();
    void aKeyOutsideTheTableWritesNothing();
    void aFailedWriteAnnouncesNothing();
    void windowKeysLieInTheirOwnSection();

private:
    // Writes the text raw, without Settings' formatting, under the section that the table gives
    // for the key. A QVERIFY failing here returns only from this helper: the test is still marked
    // failed, but the caller goes on.
    void store(const QString &key, const QString &text) const
    {
        const auto row = std::find_if(SettingsTable().cbegin(), SettingsTable().cend(),
                                      [&key](const SettingRow &r) { return r.key == key; });
        QVERIFY(row != SettingsTable().cend());
        SettingsStore file(u"QUENTARIS"_s, m_config->path());
        QVERIFY(file.write(row->section.toString(), key, text));
    }

    // Replaced in init(), which removes the previous folder and its file, so no test, and no data
    // row of reading(), sees another's settings.
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestSettingsTable::init()
{
    m_config = std::make_unique<QTemporaryDir>();
}

// These checks let code treat a row's id as its index in the table and find a key by its name
// alone.
void TestSettingsTable::everyKeyOnceInTheOptionsFile()
{
    QSet<QString> keys;
    for (int i = 0; i < SettingsTable().size(); ++i) {
        const SettingRow &row = SettingsTable().at(i);
        QCOMPARE(int(row.id), i);
        QCOMPARE(row.file, u"QUENTARIS");
        QVERIFY2(row.section == u"Setting" || row.section == u"Window", qPrintable(row.section.toString()));
        // A key names its row whatever its section: no two rows share one.
        QVERIFY2(!keys.contains(row.key.toString()), qPrintable(row.key.toString()));
        keys.insert(row.key.toString());
    }
}

namespace {

// Turns a typed key into a Read, so one QString column can compare keys of every type. Text stays
// as is, an optional int becomes its number or "none", and anything else goes through
// QString::number, which gives "1" for true. The lambda keeps a reference to key, so the key must
// outlive the Read; each row passes a member of SettingKeys.
template<typename T> Read As(const SettingKey<T> &key)
{
    return [&key](const Settings &settings) {
        const T value = settings.value(key);
        if constexpr (std::is_same_v<T, QString>)
            return value;
        else if constexpr (std::is_same_v<T, std::optional<int>>)
            return value ? QString::number(*value) : u"none"_s;
        else
            return QString::number(value);
    };
}

} // namespace

void TestSettingsTable::reading_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Read>("read");
    // reading() tests isNull, not isEmpty, so u""_s is written as an empty value while QString()
    // writes nothing.
    QTest::addColumn<QString>("stored"); // a null text: absent
    QTest::addColumn<QString>("value");

    // Absent keys read as the table's defaults, stored ones through the key's parse (the parsing of each kind
    // is tested with the saved format); an empty text is no absent key.

    using namespace SettingKeys;
    QTest::newRow("texts are kept exactly") << u"NormalTxtCfg"_s << As(NormalTxtCfg) << u" \t\t\\x"_s << u" \t\t\\x"_s;
    QTest::newRow("absent text") << u"OutDir"_s << As(OutDir) << QString() << QString();
    QTest::newRow("feedback address absent")
        << u"FeedbackAddress"_s << As(FeedbackAddress) << QString() << u"feedback@corvalen.org"_s;
    QTest::newRow("feedback address empty") << u"FeedbackAddress"_s << As(FeedbackAddress) << u""_s << QString();
    QTest::newRow("include absent ticks") << u"includeSubDir"_s << As(IncludeSubDir) << QString() << u"1"_s;
    // Empty text is handled per key. Here it reads as ticked, like an absent key, while
    // FolderCover below reads an empty text as 0 even though its absent default is 1.
    QTest::newRow("include empty ticks") << u"includeSubDir"_s << As(IncludeSubDir) << u""_s << u"1"_s;
    // This key keeps 2 as its own value, whereas AllFormats below turns the same "2" into 0.
    QTest::newRow("include grayed") << u"includeSubDir"_s << As(IncludeSubDir) << u"2"_s << u"2"_s;
    QTest::newRow("jobs absent") << u"Jobs"_s << As(Jobs) << QString() << u"1"_s;
    QTest::newRow("jobs 16") << u"Jobs"_s << As(Jobs) << u"16"_s << u"16"_s;
    // A stored 0 is kept, not replaced by the absent default of 1.
    QTest::newRow("jobs all cores") << u"Jobs"_s << As(Jobs) << u"0"_s << u"0"_s;
    QTest::newRow("keep folders absent") << u"KeepFolders"_s << As(KeepFolders) << QString() << u"0"_s;
    QTest::newRow("keep folders 1") << u"KeepFolders"_s << As(KeepFolders) << u"1"_s << u"1"_s;
    QTest::newRow("all formats 2") << u"AllFormats"_s << As(AllFormats) << u"2"_s << u"0"_s;
    QTest::newRow("folder cover absent") << u"FolderCover"_s << As(FolderCover) << QString() << u"1"_s;
    QTest::newRow("folder cover empty") << u"FolderCover"_s << As(FolderCover) << u""_s << u"0"_s;
    QTest::newRow("window left absent") << u"Left"_s << As(WindowLeft) << QString() << u"none"_s;
    QTest::newRow("window left negative") << u"Left"_s << As(WindowLeft) << u"-1280"_s << u"-1280"_s;
    QTest::newRow("window width") << u"Width"_s << As(WindowWidth) << u"1100"_s << u"1100"_s;
    // In these window rows a number reads as none unless it is a minus sign or nothing, followed
    // by digits that fit an int. An empty text, a leading blank, a plus sign, a minus alone and
    // 99999999999 all fail.
    QTest::newRow("window width empty") << u"Width"_s << As(WindowWidth) << u""_s << u"none"_s;
    QTest::newRow("window height blank") << u"Height"_s << As(WindowHeight) << u" 700"_s << u"none"_s;
    QTest::newRow("window top plus") << u"Top"_s << As(WindowTop) << u"+20"_s << u"none"_s;
    QTest::newRow("window top huge") << u"Top"_s << As(WindowTop) << u"99999999999"_s << u"none"_s;
    QTest::newRow("window top minus alone") << u"Top"_s << As(WindowTop) << u"-"_s << u"none"_s;
    QTest::newRow("maximized absent") << u"Maximized"_s << As(WindowMaximized) << QString() << u"0"_s;
    QTest::newRow("maximized") << u"Maximized"_s << As(WindowMaximized) << u"1"_s << u"1"_s;
    QTest::newRow("name pattern absent: the input's name")
        << u"NamePattern"_s << As(NamePattern) << QString() << QString();
    QTest::newRow("name pattern kept exactly")
        << u"NamePattern"_s << As(NamePattern) << u" {artist}/{year} - {album}/{track:02} {title} "_s
        << u" {artist}/{year} - {album}/{track:02} {title} "_s;
    QTest::newRow("portable names absent") << u"PortableNames"_s << As(PortableNames) << QString() << u"0"_s;
    QTest::newRow("portable names 1") << u"PortableNames"_s << As(PortableNames) << u"1"_s << u"1"_s;
    // Only "1" reads as set here; "yes" gives 0, the same as absent.
    QTest::newRow("portable names yes") << u"PortableNames"_s << As(PortableNames) << u"yes"_s << u"0"_s;
}

// A new Settings is built after the raw write, so the value comes from the file. QTEST compares
// the formatted read with the row's value column.
void TestSettingsTable::reading()
{
    QFETCH(QString, key);
    QFETCH(Read, read);
    QFETCH(QString, stored);
    if (!stored.isNull())
        store(key, stored);
    const Settings settings(m_config->path());
    QTEST(read(settings), "value");
}

// Five writes give four announcements. The repeated Jobs 4 succeeds but emits nothing, while
// FolderCover true emits even though it equals the default, because the file had no such key
// before.
void TestSettingsTable::writingAnnouncesWhatChanged()
{
    Settings settings(m_config->path());
    QSignalSpy changed(&settings, &Settings::changed);
    QVERIFY(settings.setValue(SettingKeys::Jobs, 4));
    QVERIFY(settings.setValue(SettingKeys::Jobs, 4)); // the same text again
    QVERIFY(settings.setValue(SettingKeys::FolderCover, true));
    // A write of several keys announces each changed key once, in list order, after the earlier
    // setValue announcements.
    QVERIFY(settings.write({Stored(SettingKeys::KeepFolders, true), Stored(SettingKeys::Jobs, 0)}));
    QCOMPARE(changed.size(), 4);
    const QList<Setting> keys{changed.at(0).at(0).value<Setting>(), changed.at(1).at(0).value<Setting>(),
                              changed.at(2).at(0).value<Setting>(), changed.at(3).at(0).value<Setting>()};
    // Jobs appears twice because its stored text changed from 4 to 0.
    QCOMPARE(keys, (QList<Setting>{Setting::Jobs, Setting::FolderCover, Setting::KeepFolders, Setting::Jobs}));

    const SettingsStore file(u"QUENTARIS"_s, m_config->path());
    QCOMPARE(file.read(u"Setting"_s, u"Jobs"_s), u"0"_s);
    QCOMPARE(file.read(u"Setting"_s, u"KeepFolders"_s), u"1"_s);
    QCOMPARE(file.read(u"Setting"_s, u"FolderCover"_s), u"1"_s);
    // A fresh Settings reads back the stored 0, not the default 1.
    QCOMPARE(Settings(m_config->path()).value(SettingKeys::Jobs), 0);
}

// One key outside the table fails the whole write. OutDir, a valid key, is not written either, the
// file is never created, and the error names the unknown key.
void TestSettingsTable::aKeyOutsideTheTableWritesNothing()
{
    Settings settings(m_config->path());
    QSignalSpy changed(&settings, &Settings::changed);
    QVERIFY(!settings.write({Stored(SettingKeys::OutDir, u"/out"_s), {u"Unknown"_s, u"x"_s}}));
    QVERIFY(settings.lastError().contains(u"Unknown"_s));
    QVERIFY(!QFile::exists(settings.filePath()));
    QCOMPARE(changed.size(), 0);
}

void TestSettingsTable::aFailedWriteAnnouncesNothing()
{
    // A folder with the settings file's name makes every write fail, and reading the settings fail
    // too.
    QVERIFY(QDir(m_config->path()).mkdir(u"QUENTARIS.ini"_s));
    Settings settings(m_config->path());
    QSignalSpy changed(&settings, &Settings::changed);
    // setValue returns false and lastError names the file; no changed signal goes out for a value
    // that never reached the file.
    QVERIFY(!settings.setValue(SettingKeys::OutDir, u"/out"_s));
    QVERIFY(settings.lastError().contains(u"QUENTARIS.ini"_s));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(settings.value(SettingKeys::FolderCover), true); // an unreadable file reads as the defaults
}

void TestSettingsTable::windowKeysLieInTheirOwnSection()
{
    Settings settings(m_config->path());
    // With OutDir already in the Setting section, the reads below show that the window keys land
    // only in Window and that Setting's own keys stay in place.
    QVERIFY(settings.setValue(SettingKeys::OutDir, u"/out"_s));
    QVERIFY(settings.write({Stored(SettingKeys::WindowLeft, std::optional<int>(-40)),
                            Stored(SettingKeys::WindowWidth, std::optional<int>(900)),
                            Stored(SettingKeys::WindowMaximized, true)}));
    const SettingsStore file(u"QUENTARIS"_s, m_config->path());
    QCOMPARE(file.read(u"Window"_s, u"Left"_s), u"-40"_s);
    QCOMPARE(file.read(u"Window"_s, u"Width"_s), u"900"_s);
    // true is stored as the text 1.
    QCOMPARE(file.read(u"Window"_s, u"Maximized"_s), u"1"_s);
    QVERIFY(!file.contains(u"Setting"_s, u"Left"_s));
    QCOMPARE(file.read(u"Setting"_s, u"OutDir"_s), u"/out"_s);
    const Settings again(m_config->path());
    QCOMPARE(again.value(SettingKeys::WindowLeft), std::optional<int>(-40));
    // Top was never written, so it reads as an empty optional, not as zero.
    QCOMPARE(again.value(SettingKeys::WindowTop), std::optional<int>());

    // One write is one change of one section: keys of two sections together are refused, and nothing is written.
    QVERIFY(!settings.write({Stored(SettingKeys::WindowTop, std::optional<int>(5)), Stored(SettingKeys::Jobs, 3)}));
    QVERIFY(settings.lastError().contains(u"Top"_s));
    QVERIFY(!SettingsStore(u"QUENTARIS"_s, m_config->path()).contains(u"Window"_s, u"Top"_s));
}

QTEST_GUILESS_MAIN(TestSettingsTable)
#include "tst_settingstable.moc"
