// The option rules on the value alone: no widget is made, and this test links no widget library.
#include "OptionRules.h"
#include "SettingsFormat.h"

#include <QTest>

using namespace Qt::StringLiterals;

using Changes = QList<OptionChange>;
using Options = QList<Option>;

namespace {

// Linear search for the entry with this text; an unknown text stops the whole test with qFatal
// instead of giving a wrong index.
int Position(const QList<ListEntry> &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].text == text)
            return i;
    }
    qFatal("no list entry %s", qPrintable(text));
}

// The helpers turn a list text such as "320 kbs" into the index change the rules take; Maximum
// searches MaximumBitrateList, whose positions differ from BitrateList as it also holds "none".
OptionChange Fixed(const QString &rate)
{
    return NumberChange(Option::Bitrate, Position(BitrateList(), rate));
}
OptionChange Minimum(const QString &rate)
{
    return NumberChange(Option::MinimumBitrate, Position(BitrateList(), rate));
}
OptionChange Maximum(const QString &rate)
{
    return NumberChange(Option::MaximumBitrate, Position(MaximumBitrateList(), rate));
}
// With no value given the box is ticked; rows pass 0 to clear it and 2 for grayed.
OptionChange Tick(Option box, int value = CheckValue::Ticked)
{
    return NumberChange(box, value);
}

// The state at a first start: nothing loaded, then the defaults.
OptionsState Defaults()
{
    // The reset changes applied to an empty state give the state a first start holds, which every
    // row builds on.
    return ApplyChanges(OptionsState{}, ResetChanges()).state;
}

QString FixedText(const OptionsState &s)
{
    // value() returns a default entry for an index outside the list, so a bad index reads as an
    // empty text and fails the compare instead of crashing.
    return BitrateList().value(s.options.bitrate).text;
}
QString MaximumText(const OptionsState &s)
{
    return MaximumBitrateList().value(s.options.maximumBitrate).text;
}

} // namespace

class TestOptionRules : public QObject
{
    Q_OBJECT

private slots:
    void bitrateRules_data();
    void bitrateRules();
    void whichChangesRan_data();
    void whichChangesRan();
    void qualityBoxes_data();
    void qualityBoxes();
    void enabling_data();
    void enabling();
    void defaults_data();
    void defaults();
    void loading_data();
    void loading();
    void textsHoldOneLine();
};

void TestOptionRules::bitrateRules_data()
{
    QTest::addColumn<Changes>("before");
    QTest::addColumn<OptionChange>("change");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("maximum");

    // A maximum of 32 kbs or lower, "none" included, goes to 320 kbs, while the fixed rate stays
    // at the default 32 kbs.
    for (const QString &low : {u"none"_s, u"8 kbs"_s, u"16 kbs"_s, u"24 kbs"_s, u"32 kbs"_s})
        QTest::addRow("maximum %s", qPrintable(low)) << Changes{} << Maximum(low) << u"32 kbs"_s << u"320 kbs"_s;
    QTest::newRow("maximum 40") << Changes{} << Maximum(u"40 kbs"_s) << u"32 kbs"_s << u"40 kbs"_s;
    QTest::newRow("fixed 320") << Changes{} << Fixed(u"320 kbs"_s) << u"320 kbs"_s << u"320 kbs"_s;
    // A maximum below the fixed rate puts the fixed rate back to 32 kbs and keeps the new maximum.
    QTest::newRow("from fixed 128: maximum 96")
        << Changes{Fixed(u"128 kbs"_s)} << Maximum(u"96 kbs"_s) << u"32 kbs"_s << u"96 kbs"_s;
    // From a maximum of 40 kbs, a fixed 48 or 56 leaves the maximum at 40, while 64 and above move
    // it to 320.
    for (const QString &rate : {u"48 kbs"_s, u"56 kbs"_s}) {
        QTest::addRow("from maximum 40: fixed %s", qPrintable(rate))
            << Changes{Maximum(u"40 kbs"_s)} << Fixed(rate) << rate << u"40 kbs"_s;
    }
    for (const QString &rate : {u"64 kbs"_s, u"128 kbs"_s, u"256 kbs"_s, u"320 kbs"_s}) {
        QTest::addRow("from maximum 40: fixed %s", qPrintable(rate))
            << Changes{Maximum(u"40 kbs"_s)} << Fixed(rate) << rate << u"320 kbs"_s;
    }
    QTest::newRow("from fixed 8: maximum 32")
        << Changes{Fixed(u"8 kbs"_s)} << Maximum(u"32 kbs"_s) << u"8 kbs"_s << u"32 kbs"_s;
    // A maximum of 16 is at most 32, so it goes to 320 and the fixed rate returns to 32, as in the
    // first rows.
    QTest::newRow("from fixed 16: maximum 16")
        << Changes{Fixed(u"16 kbs"_s)} << Maximum(u"16 kbs"_s) << u"32 kbs"_s << u"320 kbs"_s;
    // Choosing a minimum sets the fixed rate to the same entry.
    QTest::newRow("minimum 128") << Changes{} << Minimum(u"128 kbs"_s) << u"128 kbs"_s << u"320 kbs"_s;
    QTest::newRow("from maximum 40: minimum 320")
        << Changes{Maximum(u"40 kbs"_s)} << Minimum(u"320 kbs"_s) << u"320 kbs"_s << u"320 kbs"_s;
    // Re-choosing the maximum with the fixed rate at it runs the maximum rule.
    QTest::newRow("from fixed 320: maximum 320")
        << Changes{Fixed(u"320 kbs"_s)} << Maximum(u"320 kbs"_s) << u"320 kbs"_s << u"320 kbs"_s;
}

void TestOptionRules::bitrateRules()
{
    QFETCH(Changes, before);
    QFETCH(OptionChange, change);
    // The row's earlier changes run on the defaults first, then the single change under test.
    const OptionsState after = ApplyChange(ApplyChanges(Defaults(), before).state, change).state;
    QTEST(FixedText(after), "fixed");
    QTEST(MaximumText(after), "maximum");
    // Whatever rules ran, the minimum ends equal to the fixed rate.
    QCOMPARE(after.options.minimumBitrate, after.options.bitrate);
}

void TestOptionRules::whichChangesRan_data()
{
    QTest::addColumn<Changes>("before");
    QTest::addColumn<OptionChange>("change");
    // "ran" lists, in order, each option change the rules applied, including those one rule makes
    // to another option.
    QTest::addColumn<Options>("ran");

    // 32 kbs is already the default fixed rate, so no change runs at all.
    QTest::newRow("a value it holds runs nothing") << Changes{} << Fixed(u"32 kbs"_s) << Options{};
    QTest::newRow("mode has no rule") << Changes{} << NumberChange(Option::Mode, 0) << Options{Option::Mode};
    // The maximum runs twice: once for "none", once more when its rule puts it to 320.
    QTest::newRow("maximum none goes to 320")
        << Changes{} << Maximum(u"none"_s) << Options{Option::MaximumBitrate, Option::MaximumBitrate};
    // The maximum rule puts the fixed rate back to 32 kbs; the bitrate rule then sets the minimum to the rate
    // it started with, whose rule brings the fixed rate back.
    QTest::newRow("from maximum 40: fixed 320")
        << Changes{Maximum(u"40 kbs"_s)} << Fixed(u"320 kbs"_s)
        << Options{Option::Bitrate, Option::MaximumBitrate, Option::Bitrate, Option::MinimumBitrate, Option::Bitrate};
    // The minimum rule then sets the fixed rate, and nothing follows since the minimum already
    // equals it.
    QTest::newRow("minimum 128") << Changes{} << Minimum(u"128 kbs"_s)
                                 << Options{Option::MinimumBitrate, Option::Bitrate};
    // Ticking low quality clears high, so both options appear.
    QTest::newRow("low quality ticked") << Changes{} << Tick(Option::LowQuality)
                                        << Options{Option::LowQuality, Option::HighQuality};
    // A text option brings no rule beyond itself.
    QTest::newRow("a text") << Changes{} << TextChange(Option::Title, u"Song"_s) << Options{Option::Title};
}

void TestOptionRules::whichChangesRan()
{
    QFETCH(Changes, before);
    QFETCH(OptionChange, change);
    QTEST(ApplyChange(ApplyChanges(Defaults(), before).state, change).ran, "ran");
}

void TestOptionRules::qualityBoxes_data()
{
    // These rows start from an empty state, not the defaults, so high quality starts clear.
    QTest::addColumn<Changes>("changes");    // from nothing loaded: both clear
    QTest::addColumn<QList<int>>("quality"); // high, low

    const OptionChange high = Tick(Option::HighQuality);
    const OptionChange low = Tick(Option::LowQuality);
    QTest::newRow("nothing") << Changes{} << QList<int>{0, 0};
    QTest::newRow("high") << Changes{high} << QList<int>{1, 0};
    QTest::newRow("high, then low") << Changes{high, low} << QList<int>{0, 1};
    // Clearing the ticked box ticks the other one: clearing low ticks high, clearing high ticks
    // low.
    QTest::newRow("low cleared") << Changes{low, Tick(Option::LowQuality, 0)} << QList<int>{1, 0};
    QTest::newRow("high cleared") << Changes{high, Tick(Option::HighQuality, 0)} << QList<int>{0, 1};
    // Clearing both when neither held the tick leaves both clear.
    QTest::newRow("both clear stay clear")
        << Changes{Tick(Option::HighQuality, 0), Tick(Option::LowQuality, 0)} << QList<int>{0, 0};
    // Grayed is no tick: the other box is ticked, which clears the grayed one again.
    QTest::newRow("high grayed") << Changes{Tick(Option::HighQuality, 2)} << QList<int>{0, 1};
    // High already holds the tick, so low keeps its grayed 2 and high stays ticked.
    QTest::newRow("low grayed after high") << Changes{high, Tick(Option::LowQuality, 2)} << QList<int>{1, 2};
}

void TestOptionRules::qualityBoxes()
{
    QFETCH(Changes, changes);
    const EncoderOptions o = ApplyChanges(OptionsState{}, changes).state.options;
    // The list holds high then low, matching the column.
    QTEST((QList<int>{o.highQuality, o.lowQuality}), "quality");
}

void TestOptionRules::enabling_data()
{
    QTest::addColumn<Changes>("changes"); // from the defaults
    QTest::addColumn<bool>("variableControls");
    QTest::addColumn<bool>("maximum");

    const OptionChange on = Tick(Option::VariableBitrate);
    const OptionChange off = Tick(Option::VariableBitrate, 0);
    const OptionChange enforce = Tick(Option::EnforceMinimum);
    // Variable bitrate enables the variable controls and the maximum; enforce minimum disables
    // only the maximum; variable off disables both.
    QTest::newRow("defaults") << Changes{} << false << false;
    QTest::newRow("variable") << Changes{on} << true << true;
    QTest::newRow("variable, enforce") << Changes{on, enforce} << true << false;
    QTest::newRow("variable, enforce, enforce cleared")
        << Changes{on, enforce, Tick(Option::EnforceMinimum, 0)} << true << true;
    QTest::newRow("variable off again") << Changes{on, enforce, off} << false << false;
    // Variable on again enables the maximum even though enforce minimum is still ticked.
    QTest::newRow("variable on again enables the maximum too") << Changes{on, enforce, off, on} << true << true;
    // A grayed switch is no tick.
    QTest::newRow("variable grayed") << Changes{Tick(Option::VariableBitrate, 2)} << false << false;
}

void TestOptionRules::enabling()
{
    QFETCH(Changes, changes);
    const OptionsState s = ApplyChanges(Defaults(), changes).state;
    QTEST(s.enabling.variableControls, "variableControls");
    QTEST(s.enabling.maximumBitrate, "maximum");
}

void TestOptionRules::defaults_data()
{
    QTest::addColumn<Changes>("changes");
    QTest::addColumn<bool>("maximumEnabled");
    // The expected maximumEnabled is what reset leaves, and that depends on the ticks held before
    // it.
    QTest::newRow("nothing loaded") << Changes{} << false;
    QTest::newRow("everything changed")
        << (Changes{Tick(Option::VariableBitrate), Fixed(u"256 kbs"_s), NumberChange(Option::VbrQuality, 9),
                    Tick(Option::EnforceMinimum), Tick(Option::LowQuality), NumberChange(Option::Mode, 0),
                    Tick(Option::DisableFilters), Tick(Option::Copyright, 2), Tick(Option::NotOriginal),
                    NumberChange(Option::Genre, 148), TextChange(Option::Title, u"T"_s),
                    TextChange(Option::Year, u"1"_s), TextChange(Option::Track, u"2"_s),
                    TextChange(Option::OutputDirectory, u"/out"_s)})
        // Clearing "Enforce min. bitrate" after "Variable bitrate (-v)" enables the maximum again.
        << true;
    // Both quality boxes clear before the reset also leaves the maximum disabled.
    QTest::newRow("both quality boxes clear")
        << Changes{Tick(Option::HighQuality, 0), Tick(Option::LowQuality, 0)} << false;
}

void TestOptionRules::defaults()
{
    QFETCH(Changes, changes);
    // What "&Defaults" leaves alone, set to something else first.
    const Changes untouched{Tick(Option::Overwrite),
                            Tick(Option::AddToWavContext),
                            NumberChange(Option::Jobs, 4),
                            Tick(Option::KeepFolders),
                            Tick(Option::FolderCover, 0),
                            Tick(Option::ExtractTags),
                            TextChange(Option::TagBlock, u"TA"_s)};
    // The untouched options are set first, then the row's changes, all from an empty state.
    const OptionsState before = ApplyChanges(OptionsState{}, untouched + changes).state;
    const OptionsState once = ApplyChanges(before, ResetChanges()).state;

    // After one reset the encoder options equal a default-built EncoderOptions except overwrite
    // and addToWavContext, which the untouched changes ticked and the reset keeps.
    EncoderOptions expected;
    expected.overwrite = expected.addToWavContext = true;
    QCOMPARE(once.options, expected);
    // Run and extraction options, where jobs, folders, cover and tag block live, pass through the
    // reset unchanged.
    QCOMPARE(once.run, before.run);
    QCOMPARE(once.extraction, before.extraction);
    QTEST(once.enabling.maximumBitrate, "maximumEnabled");
    QVERIFY(!once.enabling.variableControls);
    // A second reset finds nothing left to change.
    QCOMPARE(ApplyChanges(once, ResetChanges()).state, once); // twice is once
}

void TestOptionRules::loading_data()
{
    QTest::addColumn<SavedOptions>("saved");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QList<int>>("checks"); // high, low, variable, enforce, filters, copyright, not original
    QTest::addColumn<QString>("outputDirectory");

    // chk and txt are the saved forms of the default checks and of six empty texts, each field
    // ended by a tab.
    const QString chk = u"1\t0\t0\t0\t0\t0\t0\t"_s;
    const QString txt = u"\t\t\t\t\t\t"_s;
    const QList<int> defaultChecks{1, 0, 0, 0, 0, 0, 0};
    // Every row built here keeps "/kept" as the output folder, whatever the other blocks hold.
    const auto saved = [&](const QString &cbo, const QString &checks, const QString &texts) {
        return SavedOptions{cbo, checks, texts, {}, u"/kept"_s, {}};
    };
    QTest::newRow("first start") << SavedOptions{} << u"32 kbs"_s << u"320 kbs"_s << defaultChecks << QString();
    // Index 17 of the fixed list and 18 of the maximum list are both 320 kbs, and loading keeps
    // that pair.
    QTest::newRow("fixed 320 with maximum 320 stays")
        << saved(u"17\t5\t18\t2\t0\t"_s, chk, txt) << u"320 kbs"_s << u"320 kbs"_s << defaultChecks << u"/kept"_s;
    QTest::newRow("fixed 256 with maximum 320 stays")
        << saved(u"16\t5\t18\t2\t0\t"_s, chk, txt) << u"256 kbs"_s << u"320 kbs"_s << defaultChecks << u"/kept"_s;
    // Both quality boxes ticked in the file loads as low alone.
    QTest::newRow("both quality boxes ticked: low only")
        << saved(u"3\t5\t18\t2\t0\t"_s, u"1\t1\t0\t0\t0\t0\t0\t"_s, txt) << u"32 kbs"_s << u"320 kbs"_s
        << QList<int>{0, 1, 0, 0, 0, 0, 0} << u"/kept"_s;
    QTest::newRow("both quality boxes clear stay clear")
        << saved(u"3\t5\t18\t2\t0\t"_s, u"0\t0\t0\t0\t0\t0\t0\t"_s, txt) << u"32 kbs"_s << u"320 kbs"_s
        << QList<int>{0, 0, 0, 0, 0, 0, 0} << u"/kept"_s;
    QTest::newRow("grayed values load grayed")
        << saved(u"3\t5\t18\t2\t0\t"_s, u"0\t0\t2\t2\t2\t2\t2\t"_s, txt) << u"32 kbs"_s << u"320 kbs"_s
        << QList<int>{0, 0, 2, 2, 2, 2, 2} << u"/kept"_s;
    // A missing text block, lists without their final tab, or a check value of 3 drops every list
    // and check value for the defaults, yet the output folder still loads.
    QTest::newRow("text block absent: all defaults")
        << saved(u"16\t2\t17\t0\t40\t"_s, chk, {}) << u"32 kbs"_s << u"320 kbs"_s << defaultChecks << u"/kept"_s;
    QTest::newRow("lists without the final tab: all defaults")
        << saved(u"16\t2\t17\t0\t40"_s, u"0\t1\t1\t1\t1\t1\t1\t"_s, txt) << u"32 kbs"_s << u"320 kbs"_s << defaultChecks
        << u"/kept"_s;
    QTest::newRow("check value 3: all defaults") << saved(u"16\t2\t17\t0\t40\t"_s, u"0\t1\t1\t0\t1\t1\t3\t"_s, txt)
                                                 << u"32 kbs"_s << u"320 kbs"_s << defaultChecks << u"/kept"_s;
    // A folder longer than LongestOutputDirectory loads as empty.
    QTest::newRow("an output directory no box holds")
        << SavedOptions{{}, {}, {}, {}, QString(LongestOutputDirectory + 1, u'd'), {}} << u"32 kbs"_s << u"320 kbs"_s
        << defaultChecks << QString();
}

void TestOptionRules::loading()
{
    QFETCH(SavedOptions, saved);
    const EncoderOptions o = LoadOptions(OptionsState{}, saved).state.options;
    QTEST(BitrateList().value(o.bitrate).text, "fixed");
    QTEST(MaximumBitrateList().value(o.maximumBitrate).text, "maximum");
    // Loading also keeps the minimum equal to the fixed rate.
    QCOMPARE(o.minimumBitrate, o.bitrate);
    QTEST((QList<int>{o.highQuality, o.lowQuality, o.variableBitrate, o.enforceMinimum, o.disableFilters, o.copyright,
                      o.notOriginal}),
          "checks");
    QTEST(o.outputDirectory, "outputDirectory");
}

void TestOptionRules::textsHoldOneLine()
{
    // A tab or a line break in a tag text would break the saved block: every text but the folder is one line.
    const OptionsState s =
        ApplyChanges(Defaults(), {TextChange(Option::Title, u"a\tb\r\nc"_s), TextChange(Option::TagSample, u"x\ny"_s),
                                  TextChange(Option::OutputDirectory, u"/a\tb"_s)})
            .state;
    // A tab, and a CR LF pair taken together, each become one blank in the title and the tag
    // sample; the output folder keeps its tab.
    QCOMPARE(s.options.title, u"a b c"_s);
    QCOMPARE(s.extraction.sample, u"x y"_s);
    QCOMPARE(s.options.outputDirectory, u"/a\tb"_s);
}

QTEST_APPLESS_MAIN(TestOptionRules)
#include "tst_optionrules.moc"
