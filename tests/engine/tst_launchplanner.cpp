// The launch planner as tables: where each file's output goes, and what becomes of a file whose output is at
// hand, without a run, a window or a disk.
#include "LaunchPlanner.h"
#include "ScriptedFileSystems.h"

#include <QTest>

using namespace Qt::StringLiterals;
using LaunchPlanner::Step;
using Platform::Answer;
using Written = OutputGuard::Written;

// Registers Step, Written and the optional Answer with Qt's meta-type system, so that
// QTest::addColumn and QFETCH can carry them as data columns in plan_data and plan.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Written)
Q_DECLARE_METATYPE(std::optional<Answer>)

class TestLaunchPlanner : public QObject
{
    Q_OBJECT

private slots:
    void target_data();
    void target();
    void namedTarget_data();
    void namedTarget();
    void plan_data();
    void plan();
};

// Each row gives an input, the root it was found below (empty for a file added on its own), the
// output directory and "Keep sub-folders", then the sub-folder and output path TargetOf must give.
// For example, "sub-folders kept" takes /m/a/b/song.flac below /m/ into /out/, keeps a/b/ and
// yields /out/a/b/song.mp3.
void TestLaunchPlanner::target_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("outputDirectory");
    QTest::addColumn<bool>("keepFolders");
    QTest::addColumn<QString>("subFolder");
    QTest::addColumn<QString>("output");

    QTest::newRow("beside its input") << u"/m/a/song.wav"_s << QString() << QString() << false << QString()
                                      << u"/m/a/song.mp3"_s;
    // The extension's case does not matter: song.MP3 counts as an MP3 and becomes song.wav.
    QTest::newRow("an MP3 gives a WAV") << u"/m/a/song.MP3"_s << QString() << u"/out/"_s << false << QString()
                                        << u"/out/song.wav"_s;
    QTest::newRow("into the output directory")
        << u"/m/a/b/song.flac"_s << u"/m/"_s << u"/out/"_s << false << QString() << u"/out/song.mp3"_s;
    QTest::newRow("sub-folders kept") << u"/m/a/b/song.flac"_s << u"/m/"_s << u"/out/"_s << true << u"a/b/"_s
                                      << u"/out/a/b/song.mp3"_s;
    // With no output directory the output stays beside its input, so no sub-folder is kept even
    // though a root and keepFolders are given.
    QTest::newRow("kept only below an output directory")
        << u"/m/a/b/song.wav"_s << u"/m/"_s << QString() << true << QString() << u"/m/a/b/song.mp3"_s;
    QTest::newRow("a file added on its own keeps no folder")
        << u"/m/a/song.wav"_s << QString() << u"/out/"_s << true << QString() << u"/out/song.mp3"_s;
    // The dot in the folder my.music is not read as an extension. The name song has none, so .mp3
    // is appended to it.
    QTest::newRow("only the name's own extension")
        << u"/m/my.music/song"_s << QString() << QString() << false << QString() << u"/m/my.music/song.mp3"_s;
    // The input path climbs out of /m/ through "..", so the row expects no kept sub-folder and the
    // output lands directly in /out/.
    QTest::newRow("a way out of the output directory is not kept")
        << u"/m/../x/song.wav"_s << u"/m/"_s << u"/out/"_s << true << QString() << u"/out/song.mp3"_s;
}

void TestLaunchPlanner::target()
{
    QFETCH(QString, input);
    QFETCH(QString, root);
    QFETCH(QString, outputDirectory);
    QFETCH(bool, keepFolders);
    QFETCH(QString, subFolder);
    QFETCH(QString, output);
    RunSettings settings;
    settings.outputDirectory = outputDirectory;
    settings.keepFolders = keepFolders;
    // The row's file goes second, behind an unrelated one, and TargetOf is asked for index 1. This
    // shows that the index picks the entry, not just the first file.
    settings.files = {{u"/m/other.wav"_s, {}}, {input, root}};
    const LaunchPlanner::Target target = LaunchPlanner::TargetOf(settings, 1);
    QCOMPARE(target.subFolder, subFolder);
    QCOMPARE(target.output.path, output);
}

// Every row uses the one input built in namedTarget. The columns are the "Output names" pattern,
// the portable-names setting, the output directory, and the expected sub-folder and output path.
void TestLaunchPlanner::namedTarget_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("portableSetting");
    QTest::addColumn<QString>("outputDirectory");
    QTest::addColumn<QString>("subFolder");
    QTest::addColumn<QString>("output");

    // The input /m/a/b/AUX: x?.wav, found below /m/, tagged AC/DC, "Live: 1979".
    QTest::newRow("folders of the pattern")
        << u"{artist}/{title}"_s << false << u"/out/"_s << u"AC_DC/"_s << u"/out/AC_DC/Live: 1979.mp3"_s;
    // An empty album tag gives "Unknown Album". {basename} is the input's name without its
    // extension, kept as it is, colon and question mark included.
    QTest::newRow("the pattern's folder beside the input")
        << u"{album}/{basename}"_s << false << QString() << u"Unknown Album/"_s
        << u"/m/a/b/Unknown Album/AUX: x?.mp3"_s;
    // The expected sub-folder is everything up to the last slash of the relative name. The kept
    // folder a/b brings its own slash, so the sub-folder ends inside the brackets, at "[a/".
    QTest::newRow("{folder} puts the kept folder where the pattern wants it")
        << u"{title} [{folder}]"_s << false << u"/out/"_s << u"Live: 1979 [a/"_s << u"/out/Live: 1979 [a/b].mp3"_s;
    // With no pattern, the kept folder a/b/ is used, and with the setting on, the colon and
    // question mark in the input's name become underscores.
    QTest::newRow("portable names by the setting")
        << QString() << true << u"/out/"_s << u"a/b/"_s << u"/out/a/b/AUX_ x_.mp3"_s;
    // The setting is off, but namedTarget mounts /fat as vfat, so an output below it still gets
    // portable names: "Live: 1979" becomes "Live_ 1979".
    QTest::newRow("portable names on a FAT drive")
        << u"{title}"_s << false << u"/fat/music/"_s << QString() << u"/fat/music/Live_ 1979.mp3"_s;
    // {nothing} is no field the pattern knows. The output is named as with no pattern at all,
    // including the kept folder a/b/.
    QTest::newRow("a refused pattern names after the input")
        << u"{nothing}"_s << false << u"/out/"_s << u"a/b/"_s << u"/out/a/b/AUX: x?.mp3"_s;
}

void TestLaunchPlanner::namedTarget()
{
    QFETCH(QString, pattern);
    QFETCH(bool, portableSetting);
    QFETCH(QString, outputDirectory);
    QFETCH(QString, subFolder);
    QFETCH(QString, output);
    // Mounts /fat as a case-folding vfat drive, so only outputs below /fat are on FAT; every other
    // path is on no scripted mount.
    ScriptedFileSystems fileSystems;
    fileSystems.mount(u"/fat"_s, u"vfat"_s, true);
    RunSettings settings;
    settings.outputDirectory = outputDirectory;
    // keepFolders is on for every row, so the rows show where a pattern, or its absence, decides
    // the sub-folder.
    settings.keepFolders = true;
    settings.namePattern = pattern;
    settings.portableNames = portableSetting;
    settings.fileSystems = &fileSystems;
    // The second member is the root /m/, which makes a/b/ the folder that can be kept.
    RunFile file{u"/m/a/b/AUX: x?.wav"_s, u"/m/"_s};
    file.tags.artist = u"AC/DC"_s;
    file.tags.title = u"Live: 1979"_s;
    settings.files = {file};
    const LaunchPlanner::Target target = LaunchPlanner::TargetOf(settings, 0);
    QCOMPARE(target.output.path, output);
    QCOMPARE(target.subFolder, subFolder);
}

// The columns are: whether the output exists, whether it is another input of this run, what this
// run has written there, "Overwrite files.", whether the output is up to date, and an earlier
// answer for all; then the expected step and reason.
void TestLaunchPlanner::plan_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("anotherInput");
    QTest::addColumn<Written>("written");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("upToDate");
    QTest::addColumn<std::optional<Answer>>("forAll");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("reason");

    // exists is the reason expected when No to All skips an existing output.
    const std::optional<Answer> none;
    const QString exists = u"the output exists"_s;
    QTest::newRow("no output yet") << false << false << Written::Nothing << false << false << none << Step::Launch
                                   << QString();
    QTest::newRow("there: asked") << true << false << Written::Nothing << false << false << none << Step::Ask
                                  << QString();
    QTest::newRow("there, Overwrite files.")
        << true << false << Written::Nothing << true << false << none << Step::Launch << QString();
    // Every other switch is on and Yes to All was given, yet the step is Fail. The reason names
    // only song.mp3, the file name of the path that plan passes.
    QTest::newRow("another input: refused, whatever else holds")
        << true << true << Written::Nothing << true << true << std::optional(Answer::YesToAll) << Step::Fail
        << u"its output song.mp3 is another input of this run"_s;
    QTest::newRow("converted already: skipped unasked")
        << true << false << Written::Nothing << false << true << none << Step::Skip << u"converted already"_s;
    // upToDate outranks overwrite: the existing output is skipped, not rewritten.
    QTest::newRow("converted already beats Overwrite files.")
        << true << false << Written::Nothing << true << true << none << Step::Skip << u"converted already"_s;
    // An output this run wrote from another source never counts as converted already, even with
    // upToDate set, and "Overwrite files." does not spare the question.
    QTest::newRow("written by this run from another source: asked, never converted already")
        << true << false << Written::FromAnotherSource << true << true << none << Step::Ask << QString();
    // An output this run has already written from the same source is asked about as well, even
    // with "Overwrite files." on.
    QTest::newRow("written by this run: asked despite Overwrite files.")
        << true << false << Written::FromThisSource << true << false << none << Step::Ask << QString();
    QTest::newRow("Yes to All stands in for the question")
        << true << false << Written::Nothing << false << false << std::optional(Answer::YesToAll) << Step::Launch
        << QString();
    QTest::newRow("No to All stands in for the question") << true << false << Written::Nothing << false << false
                                                          << std::optional(Answer::NoToAll) << Step::Skip << exists;
    // An answer for all only matters when the output exists; a new output is launched whatever the
    // answer was.
    QTest::newRow("an answer for all asks nothing of a new output")
        << false << false << Written::Nothing << false << false << std::optional(Answer::NoToAll) << Step::Launch
        << QString();
}

void TestLaunchPlanner::plan()
{
    QFETCH(bool, exists);
    QFETCH(bool, anotherInput);
    QFETCH(Written, written);
    QFETCH(bool, overwrite);
    QFETCH(bool, upToDate);
    QFETCH(std::optional<Answer>, forAll);
    QFETCH(Step, step);
    QFETCH(QString, reason);
    Batch::OutputSituation situation;
    situation.exists = exists;
    situation.isAnotherInput = anotherInput;
    situation.written = written;
    situation.overwrite = overwrite;
    situation.upToDate = upToDate;
    // Every row uses the same output path; it appears only in the Fail reason.
    const LaunchPlanner::Plan plan = LaunchPlanner::PlanLaunch(situation, forAll, u"/out/song.mp3"_s);
    QCOMPARE(plan.step, step);
    QCOMPARE(plan.reason, reason);
}

QTEST_GUILESS_MAIN(TestLaunchPlanner)
#include "tst_launchplanner.moc"
