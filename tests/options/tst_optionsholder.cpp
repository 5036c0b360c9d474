// The holder of the options without a window: change requests, what it announces, and loading and saving
// through a real settings file.
#include "OptionsHolder.h"
#include "Settings.h"
#include "SettingsStore.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestOptionsHolder : public QObject
{
    Q_OBJECT

private slots:
    // init runs before each test, so every test gets an empty settings folder of its own.
    void init();
    void announcesEachChangedValueOnceWithTheStateFinal();
    void aValueItHoldsAnnouncesNothing();
    void enablingIsAnnounced();
    void extractionRefusesAndEmptiesTheResults();
    void loadsAnOlderFileAndSavesItByteForByte();
    void saveAfterAFirstStartWritesTheDefaults();
    void outputNamesAreSavedAndLoaded();

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

void TestOptionsHolder::init()
{
    m_config = std::make_unique<QTemporaryDir>();
}

void TestOptionsHolder::announcesEachChangedValueOnceWithTheStateFinal()
{
    OptionsHolder options;
    options.reset();
    // With the maximum at 40, a fixed 320 sets off the maximum rule and the chain that follows it.
    options.setNumber(Option::MaximumBitrate, 5); // "40 kbs"
    QList<Option> heard;
    // The slot runs on each changed signal and checks the final bitrates every time: 17 for fixed
    // and minimum, 18 for maximum.
    connect(&options, &OptionsHolder::changed, this, [&](Option option) {
        heard.append(option);
        // Whoever hears of a change sees where the rules ended, never a step on the way.
        QCOMPARE(options.options().bitrate, 17);
        QCOMPARE(options.options().minimumBitrate, 17);
        QCOMPARE(options.options().maximumBitrate, 18);
    });
    options.setNumber(Option::Bitrate, 17); // "320 kbs"
    // The rules touch Bitrate three times on the way, yet each changed option is announced once,
    // in the order it first changed.
    QCOMPARE(heard, (QList<Option>{Option::Bitrate, Option::MaximumBitrate, Option::MinimumBitrate}));
}

void TestOptionsHolder::aValueItHoldsAnnouncesNothing()
{
    OptionsHolder options;
    options.reset();
    QSignalSpy changed(&options, &OptionsHolder::changed);
    // 3 is the fixed rate the reset already holds and the title is already empty, so none of these
    // requests emits changed.
    options.setNumber(Option::Bitrate, 3);
    options.setText(Option::Title, QString());
    options.setNumber(Option::Overwrite, 2); // a grayed request is no tick: still clear
    QCOMPARE(changed.size(), 0);
}

void TestOptionsHolder::enablingIsAnnounced()
{
    OptionsHolder options;
    options.reset();
    // enablingChanged fires only when the enabling differs: once for both enabled, once for the
    // maximum disabled; Mode changes no enabling.
    QSignalSpy enabling(&options, &OptionsHolder::enablingChanged);
    options.setNumber(Option::VariableBitrate, CheckValue::Ticked);
    options.setNumber(Option::EnforceMinimum, CheckValue::Ticked);
    options.setNumber(Option::Mode, 0);
    QCOMPARE(enabling.size(), 2);
    QCOMPARE(enabling.at(0).at(0).value<Enabling>(), (Enabling{true, true}));
    QCOMPARE(enabling.at(1).at(0).value<Enabling>(), (Enabling{true, false}));
}

void TestOptionsHolder::extractionRefusesAndEmptiesTheResults()
{
    OptionsHolder options;
    // A new holder starts with a tag sample and block from which extract fills these texts.
    QVERIFY(options.extract()); // the sample and block every start begins with
    QCOMPARE(options.extraction().results, (TagTexts{u"Stay Connected To God"_s, u"Halbren"_s, {}, u"2004"_s, {}}));
    // With the block emptied, extract fails and clears the results of the earlier run.
    options.setText(Option::TagBlock, QString());
    QVERIFY(!options.extract());
    QCOMPARE(options.extraction().results, TagTexts{});
}

void TestOptionsHolder::loadsAnOlderFileAndSavesItByteForByte()
{
    // A file as the program has always written it, with a key of another program in it.
    const QByteArray older = "[Setting]\n"
                             "NormalCboCfg=16\t2\t18\t1\t18\t\n"
                             "NormalChkCfg=0\t1\t1\t1\t0\t1\t2\t\n"
                             "AdditionOption=1\t0\t\n"
                             "NormalTxtCfg=Album\tArtist\tComment\tTitle\t7\t1999\t\n"
                             "OutDir=/music/out\n"
                             "includeSubDir=0\n"
                             "Jobs=4\n"
                             "KeepFolders=1\n"
                             "AllFormats=1\n"
                             "SkipDone=0\n"
                             "FolderCover=0\n"
                             "Other=kept\n";
    // The older file is written where Settings reads, before any load.
    Settings settings(m_config->path());
    QFile file(settings.filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(older);
    file.close();

    OptionsHolder options;
    options.load(settings);
    const EncoderOptions &o = options.options();
    // The list and check blocks load as the raw indexes and values written, grayed 2 included.
    QCOMPARE((QList<int>{o.bitrate, o.vbrQuality, o.maximumBitrate, o.mode, o.genre}), (QList<int>{16, 2, 18, 1, 18}));
    QCOMPARE((QList<int>{o.highQuality, o.lowQuality, o.variableBitrate, o.enforceMinimum, o.disableFilters,
                         o.copyright, o.notOriginal}),
             (QList<int>{0, 1, 1, 1, 0, 1, 2}));
    QCOMPARE((QStringList{o.album, o.artist, o.comment, o.title, o.track, o.year}),
             (QStringList{u"Album"_s, u"Artist"_s, u"Comment"_s, u"Title"_s, u"7"_s, u"1999"_s}));
    QVERIFY(o.overwrite && o.addToWavContext);
    QCOMPARE(o.outputDirectory, u"/music/out"_s);
    // Run options come from the Jobs, KeepFolders, AllFormats, SkipDone and FolderCover keys.
    QCOMPARE(options.run(), (RunOptions{4, true, true, false, false, {}, false}));
    // Variable bitrate and enforce minimum are both ticked, so the maximum is disabled.
    QCOMPARE(options.enabling(), (Enabling{true, false}));

    // Saving the loaded options gives back the same bytes, the other program's key and
    // includeSubDir included.
    QVERIFY(options.save(settings));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), older);
}

void TestOptionsHolder::saveAfterAFirstStartWritesTheDefaults()
{
    Settings settings(m_config->path());
    OptionsHolder options;
    options.load(settings);
    QSignalSpy changed(&settings, &Settings::changed);
    QVERIFY(options.save(settings));
    QFile file(settings.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A save after a first start writes all ten keys with default values, in this order.
    QCOMPARE(file.readAll(), QByteArray("[Setting]\n"
                                        "NormalCboCfg=3\t5\t18\t2\t0\t\n"
                                        "NormalChkCfg=1\t0\t0\t0\t0\t0\t0\t\n"
                                        "AdditionOption=\n"
                                        "NormalTxtCfg=\t\t\t\t\t\t\n"
                                        "OutDir=\n"
                                        "Jobs=1\n"
                                        "KeepFolders=0\n"
                                        "AllFormats=0\n"
                                        "SkipDone=0\n"
                                        "FolderCover=1\n"));
    // changed was emitted ten times, once for each key written.
    QCOMPARE(changed.size(), 10);
    // Saving what the file holds changes nothing, and says so.
    QVERIFY(options.save(settings));
    QCOMPARE(changed.size(), 10);
}

void TestOptionsHolder::outputNamesAreSavedAndLoaded()
{
    Settings settings(m_config->path());
    OptionsHolder options;
    options.load(settings);
    // The pattern and the PortableNames tick go through save and load into a second holder's run
    // options.
    options.setText(Option::NamePattern, u"{artist}/{album}/{track:02} - {title}"_s);
    options.setNumber(Option::PortableNames, 1);
    QVERIFY(options.save(settings));

    OptionsHolder again;
    again.load(settings);
    QCOMPARE(again.run().namePattern, u"{artist}/{album}/{track:02} - {title}"_s);
    QVERIFY(again.run().portableNames);
    // "&Defaults" is about the encoder: the names stay.
    again.reset();
    QCOMPARE(again.run().namePattern, u"{artist}/{album}/{track:02} - {title}"_s);

    // Back to the defaults: the keys stay in the file with the values that say so, never the old ones.
    again.setText(Option::NamePattern, QString());
    again.setNumber(Option::PortableNames, 0);
    QVERIFY(again.save(settings));
    QFile file(settings.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Both keys remain in the file holding the default values; QVERIFY2 prints the file if either
    // is missing.
    QVERIFY2(text.contains("\nNamePattern=\n") && text.contains("\nPortableNames=0\n"), text.constData());
    OptionsHolder third;
    third.load(settings);
    // A third holder loads run options equal to those just saved.
    QCOMPARE(third.run(), again.run());
}

QTEST_GUILESS_MAIN(TestOptionsHolder)
#include "tst_optionsholder.moc"
