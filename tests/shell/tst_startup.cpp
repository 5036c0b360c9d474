/*
 * Tests how the program starts up with hostile or hand-edited settings, and how its command-line
 * hand-off runs an encoder. Before each test, init points XDG_CONFIG_HOME at a fresh temporary
 * folder and wires the scripted dialogs, the recording desktop and a Settings into
 * Platform::Services. The window tests build FrmVesk over those services through start, and answer
 * its message boxes from the queue in m_dialogs. The hand-off tests run the built binary as a
 * child process and judge it by its exit status, its standard error and the files it leaves.
 * Identity snapshots taken before and after prove that a settings file was neither rewritten,
 * replaced nor touched.
 */
#include "Dialogs.h"
#include "FilesPage.h"
#include "FrmVesk.h"
#include "RecordingDesktop.h"
#include "RecordingEncoder.h"
#include "ScriptedDialogs.h"
#include "SettingPage.h"
#include "TestWav.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The file as a person would look at it: its kind and mode, size, identity and time.
QString Identity(const QString &path)
{
    // lstat describes the entry at path itself, so a link, FIFO or folder is reported as such
    // rather than followed.
    struct stat st
    {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return u"absent"_s;
    // Mode in octal, so a plain file with mode 0644 shows as "100644"; any rewrite, replacement
    // (new inode), chmod or touch changes the string.
    return u"%1 %2 %3 %4.%5"_s.arg(st.st_mode, 0, 8)
        .arg(st.st_size)
        .arg(st.st_ino)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec);
}

// On failure, returns a marker rather than an empty array, so a comparison with expected content
// fails visibly instead of matching an empty file.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Truncates, so a shorter content fully replaces what was there.
void WriteBytes(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Puts something that is no readable settings file at path.
void MakeHostile(const QString &kind, const QString &path)
{
    // Each kind defeats a reader differently: a folder cannot be read as a file, a FIFO blocks
    // without a writer, /dev/zero never ends, the large file is valid text padded far past a
    // settings file, and the loop link resolves to itself.
    const QByteArray encoded = QFile::encodeName(path);
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"FIFO"_s) {
        QCOMPARE(::mkfifo(encoded.constData(), 0644), 0);
    } else if (kind == u"link to /dev/zero"_s) {
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    } else if (kind == u"too large"_s) {
        WriteBytes(path, "[Setting]\nNormalCboCfg=16\t5\t18\t2\t0\t\n");
        QVERIFY(QFile(path).resize(6 * 1024 * 1024)); // sparse: cheap, and far past any settings file
    } else if (kind == u"link loop"_s) {
        // A relative link naming its own file name, so resolving it leads back to itself.
        QVERIFY(QFile::link(QFileInfo(path).fileName(), path));
    } else {
        QFAIL("unknown kind");
    }
}

// The text of the message a successful Save shows; tests compare the first message against it.
const QString Saved = u"Settings saved successfully."_s;

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unreadableSettingsAreReportedOnceAndKept_data();
    void unreadableSettingsAreReportedOnceAndKept();
    void startWritesNothingWhenNothingChanged();
    void saveChangesOnlyItsOwnLines();
    void saveWritesThroughALinkAndKeepsTheMode();
    void readOnlySettingsAreReportedBySave();
    void longValuesAreKeptWhole();
    void handOffWithHostileSettings_data();
    void handOffWithHostileSettings();
    void withoutADisplay();
    void handOffEndsAsItsEncoderEnds_data();
    void handOffEndsAsItsEncoderEnds();
    void handOffPassesSignalsOn_data();
    void handOffPassesSignalsOn();
    void interruptedHandOffLeavesNoOutput();

private:
    // Replaces m_window with a freshly loaded window over m_services; call it only after init has
    // set the services up.
    FrmVesk &start();
    // The real program beside encoder (a shell script; empty: the real mp3enc), started from a terminal in
    // caller with these arguments.
    void startHandOff(QProcess &process, const QByteArray &encoder, const QString &caller,
                      const QStringList &arguments);
    // The file the program reads under XDG_CONFIG_HOME, which init points at m_config.
    QString settingsPath() const { return m_config->filePath(u"QUENTARIS.ini"_s); }
    // Queues the Ok answer before clicking, because the click raises a message box that takes the
    // next queued answer.
    void save();

    // Recreated by init for every test, so no test sees another's settings or copied binaries.
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_appDir;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<FrmVesk> m_window;
};

// Runs before every test function; the order matters because Settings is built after
// XDG_CONFIG_HOME is set.
void TestStartup::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_appDir = std::make_unique<QTemporaryDir>();
    // The program's own way to its settings: XDG_CONFIG_HOME, no folder given.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    // Fresh dialogs and services drop the messages, answers and pointers left by the previous
    // test.
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.applicationDirectory = m_appDir->path();
    m_settings = std::make_unique<Settings>(); // over XDG_CONFIG_HOME, as the program's own
    m_services.settings = m_settings.get();
}

// Destroys the window first so that its teardown happens before the checks; every queued answer
// must have been taken and no modal dialog may stay open.
void TestStartup::cleanup()
{
    m_window.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
    QVERIFY(QApplication::topLevelWidgets().isEmpty() || !QApplication::activeModalWidget());
}

// qFatal rather than QFAIL, since QFAIL returns without a value and this function must return a
// reference.
FrmVesk &TestStartup::start()
{
    m_window = std::make_unique<FrmVesk>(m_services);
    if (!m_window->load({}))
        qFatal("the window was not shown");
    return *m_window;
}

void TestStartup::save()
{
    m_dialogs.answers.enqueue(Platform::Answer::Ok);
    QTest::mouseClick(m_window->findChild<QPushButton *>(u"CmdSetDefault"_s), Qt::LeftButton);
}

void TestStartup::unreadableSettingsAreReportedOnceAndKept_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"folder", "FIFO", "link to /dev/zero", "too large", "link loop"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The file is reported once at startup, the window falls back to default options, and neither the
// include-subdirectory box nor Save ever writes to the file.
void TestStartup::unreadableSettingsAreReportedOnceAndKept()
{
    QFETCH(QString, kind);
    MakeHostile(kind, settingsPath());
    const QString before = Identity(settingsPath());

    // Answers the one read-error message shown while the window loads.
    m_dialogs.answers.enqueue(Platform::Answer::Ok);
    FrmVesk &window = start();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages[0].text.startsWith(u"The saved settings could not be read: "_s + settingsPath() + u' '),
             qPrintable(m_dialogs.messages[0].text));
    QCOMPARE(m_dialogs.messages[0].style, Platform::Icon::Exclamation | Platform::Buttons::Ok);
    QCOMPARE(window.settingPage()->options(), EncoderOptions{});

    // Neither the include-subdirectory box nor Save touches the file, and the failed Save says why.
    QTest::mouseClick(window.filesPage()->includeSubDirBox(), Qt::LeftButton);
    window.settingPage()->findChild<QComboBox *>(u"CboOptFixBit"_s)->setCurrentIndex(11);
    save();
    QCOMPARE(m_dialogs.messages.size(), 2);
    QVERIFY(m_dialogs.messages[1].text.startsWith(u"The options could not be saved."_s));
    QVERIFY(m_dialogs.messages[1].text.contains(settingsPath()));
    QCOMPARE(Identity(settingsPath()), before);
    // Only the hostile entry itself may remain, with no temporary, backup or replacement file
    // beside it.
    QCOMPARE(QDir(m_config->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u"QUENTARIS.ini"_s});
}

// Loading must leave the file untouched even though keys that Save would add are missing, and even
// though it holds a comment and non-UTF-8 bytes.
void TestStartup::startWritesNothingWhenNothingChanged()
{
    // What an earlier Save left, with a hand-written line and bytes that are no UTF-8.
    WriteBytes(settingsPath(), "; mine\n[Setting]\nincludeSubDir=1\nNormalCboCfg=16\t5\t18\t2\t0\t\n"
                               "NormalChkCfg=1\t0\t0\t0\t0\t0\t0\t\nAdditionOption=0\t\nNormalTxtCfg=\t\t\t\t\t\t\n"
                               "OutDir=/m\xfcsik\n");
    const QString before = Identity(settingsPath());
    FrmVesk &window = start();
    // The first field of NormalCboCfg is the index of CboOptFixBit: 16 shows as "256 kbs".
    QCOMPARE(window.settingPage()->findChild<QComboBox *>(u"CboOptFixBit"_s)->currentText(), u"256 kbs"_s);
    QVERIFY(window.settingPage()->overwriteFiles());
    QCOMPARE(Identity(settingsPath()), before);
    QVERIFY(m_dialogs.messages.isEmpty());
}

// Keeps the comment line, the CRLF section line, the empty AdditionOption, the odd bytes and the
// other section without a final newline byte for byte.
void TestStartup::saveChangesOnlyItsOwnLines()
{
    const QByteArray before = "; mine\n[Setting]\r\nincludeSubDir=1\nNormalCboCfg=3\t5\t18\t2\t0\t\n"
                              "NormalChkCfg=1\t0\t0\t0\t0\t0\t0\t\nAdditionOption=\nNormalTxtCfg=\t\t\t\t\t\t\n"
                              "OutDir=/m\xfcsik\nOther=\xff\xfe\n[Elsewhere]\nk=v";
    WriteBytes(settingsPath(), before);
    FrmVesk &window = start();
    window.settingPage()->findChild<QLineEdit *>(u"TxtOptID3artist"_s)->setText(u"Me"_s);
    save();
    // value(0) yields an empty message when none was shown, so the comparison fails cleanly
    // instead of indexing past the end.
    QCOMPARE(m_dialogs.messages.value(0).text, Saved);
    QByteArray expected = before;
    // Setting the artist fills the second tab-separated field: "\t\t\t\t\t\t" becomes
    // "\tMe\t\t\t\t\t".
    expected.replace("NormalTxtCfg=\t\t\t\t\t\t\n", "NormalTxtCfg=\tMe\t\t\t\t\t\n");
    expected.replace(
        "Other=\xff\xfe\n",
        "Other=\xff\xfe\nJobs=1\nKeepFolders=0\nAllFormats=0\nSkipDone=0\nFolderCover=1\n"); // new keys end their
                                                                                             // section
    QCOMPARE(ReadBytes(settingsPath()), expected); // the folder with its Latin-1 byte is still that folder
}

// The settings path is a link into another folder, and the target's 0640 mode must survive the
// save.
void TestStartup::saveWritesThroughALinkAndKeepsTheMode()
{
    QTemporaryDir dotfiles;
    const QString target = dotfiles.filePath(u"quentaris.ini"_s);
    WriteBytes(target, "[Setting]\nincludeSubDir=1\n");
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // The link goes at the program's settings path; the real file lives in dotfiles.
    QVERIFY(QFile::link(target, settingsPath()));

    FrmVesk &window = start();
    window.settingPage()->findChild<QComboBox *>(u"CboOptFixBit"_s)->setCurrentIndex(11);
    save();
    QCOMPARE(m_dialogs.messages.value(0).text, Saved);
    QCOMPARE(QFileInfo(settingsPath()).symLinkTarget(), target);
    // Index 11 of CboOptFixBit is saved as the first field of NormalCboCfg.
    QVERIFY(ReadBytes(target).contains("NormalCboCfg=11\t5\t18\t2\t0\t\n"));
    // ReadUser and WriteUser mirror the owner bits, since the test owns the file.
    QCOMPARE(QFile::permissions(target),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser | QFile::WriteUser);
    // The save leaves no temporary file beside the target.
    QCOMPARE(QDir(dotfiles.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"quentaris.ini"_s});

    // The next start reads the options back through the link.
    m_window.reset();
    QCOMPARE(start().settingPage()->findChild<QComboBox *>(u"CboOptFixBit"_s)->currentText(), u"128 kbs"_s);
}

// A 0444 file loads silently, while Save reports it and leaves it untouched.
void TestStartup::readOnlySettingsAreReportedBySave()
{
    WriteBytes(settingsPath(), "[Setting]\nincludeSubDir=1\nNormalCboCfg=11\t5\t18\t2\t0\t\n");
    // Read-only for everyone: 0444.
    QVERIFY(QFile::setPermissions(settingsPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString before = Identity(settingsPath());
    FrmVesk &window = start();
    QVERIFY(m_dialogs.messages.isEmpty()); // a file kept read-only on purpose is read without a word
    save();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages[0].text.startsWith(u"The options could not be saved."_s));
    QVERIFY(m_dialogs.messages[0].text.contains(settingsPath() + u" is read-only"_s));
    QCOMPARE(Identity(settingsPath()), before);
    // The window is needed only for Save to have something to act on.
    Q_UNUSED(window);
}

// Both values are written as plain ASCII, so toLatin1 gives the same bytes the program reads.
void TestStartup::longValuesAreKeptWhole()
{
    // Past the 32767 characters a text box takes by default.
    const QString title(40000, u'T');
    // One slash and 40000 characters, a path too long to be a folder.
    const QString folder = u"/"_s + QString(40000, u'f');
    WriteBytes(settingsPath(), "[Setting]\nincludeSubDir=1\nNormalCboCfg=11\t5\t18\t2\t0\t\n"
                               "NormalChkCfg=1\t0\t0\t0\t0\t0\t0\t\nNormalTxtCfg=\t\t\t" +
                                   title.toLatin1() + "\t\t\t\nOutDir=" + folder.toLatin1() + "\n");
    const QString before = Identity(settingsPath());
    FrmVesk &window = start();
    QCOMPARE(window.settingPage()->findChild<QLineEdit *>(u"TxtOptID3Title"_s)->text(), title);
    // No folder is that long: the box stays empty rather than hold a cut one, and the rest loads.
    QCOMPARE(window.settingPage()->outputDirectoryBox()->text(), QString());
    // Index 11 loads as "128 kbs", which shows that the keys after the oversized ones were still
    // read.
    QCOMPARE(window.settingPage()->findChild<QComboBox *>(u"CboOptFixBit"_s)->currentText(), u"128 kbs"_s);
    QCOMPARE(Identity(settingsPath()), before);
}

void TestStartup::handOffWithHostileSettings_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"FIFO", "link to /dev/zero", "too large"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Exactly one "corvalen: " line names the settings file, the arguments reach the encoder
// unchanged, and neither hostile file is touched.
void TestStartup::handOffWithHostileSettings()
{
    // The real program, with both settings files hostile, started from a terminal with arguments.
    QFETCH(QString, kind);
    MakeHostile(kind, settingsPath());
    // The second settings file, in the same config folder, which the program must also leave
    // alone.
    const QString trace = m_config->filePath(u"Corvalen.ini"_s);
    MakeHostile(kind, trace);
    // Copied beside the recording encoder that WriteRecordingEncoder puts in m_appDir, so that the
    // program runs that encoder.
    const QString program = m_appDir->filePath(u"corvalen"_s);
    QVERIFY(QFile::copy(QStringLiteral(CORVALEN_BIN_DIR "/corvalen"), program));
    QTemporaryDir caller;
    const QString record = caller.filePath(u"record"_s);
    WriteRecordingEncoder(m_appDir->path(), record);
    // Both snapshots are joined so that one comparison covers both files.
    const QString before = Identity(settingsPath()) + Identity(trace);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, m_config->path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(caller.path());
    process.start(program, {u"-b"_s, u"128"_s, u"song.wav"_s});
    // A FIFO settings file blocks a plain read, so a hang here shows up as a timeout instead of
    // stalling the run.
    QVERIFY2(process.waitForFinished(60000), "the hand-off hangs");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // Polled, so the record may appear shortly after the program exits.
    QTRY_VERIFY(QFile::exists(record));
    // mid(1) drops the first recorded entry and compares only the passed arguments.
    QCOMPARE(ReadRecord(record).mid(1), (QByteArrayList{"-b", "128", "song.wav"}));
    QByteArrayList lines; // the program's own lines, not Qt's notes about the environment
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (line.startsWith("corvalen: "))
            lines.append(line);
    }
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QFile::encodeName(settingsPath())), lines[0].constData());
    QCOMPARE(Identity(settingsPath()) + Identity(trace), before);
}

// Without arguments and without a display, the program prints one exact line, exits 1 and creates
// nothing; with arguments it still hands off.
void TestStartup::withoutADisplay()
{
    // Started from a terminal with no display at all: the window cannot be shown, and says so in one line.
    const QString program = m_appDir->filePath(u"corvalen"_s);
    QVERIFY(QFile::copy(QStringLiteral(CORVALEN_BIN_DIR "/corvalen"), program));
    QTemporaryDir caller;
    const QString record = caller.filePath(u"record"_s);
    WriteRecordingEncoder(m_appDir->path(), record);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed too, so an offscreen platform from the test environment cannot
    // supply a display.
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    environment.insert(u"XDG_CONFIG_HOME"_s, m_config->path());

    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(program, {});
    QVERIFY(window.waitForFinished(60000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 1);
    QCOMPARE(window.readAllStandardError(),
             QByteArray("corvalen: a graphical display is needed (DISPLAY and WAYLAND_DISPLAY are not set); start it "
                        "on a desktop, or in a virtual display: xvfb-run ./run.sh\n"));
    QCOMPARE(window.readAllStandardOutput(), QByteArray());
    // An empty config folder shows that no settings file was created or read into being.
    QVERIFY(QDir(m_config->path()).isEmpty()); // it did nothing else

    // With arguments it needs no display: the hand-off works as ever.
    QProcess handOff;
    handOff.setProcessEnvironment(environment);
    handOff.setWorkingDirectory(caller.path());
    // "a b.mp3" must arrive as one argument, space and all.
    handOff.start(program, {u"--decode"_s, u"a b.mp3"_s});
    QVERIFY(handOff.waitForFinished(60000));
    QCOMPARE(handOff.exitStatus(), QProcess::NormalExit);
    QCOMPARE(handOff.exitCode(), 0);
    QTRY_VERIFY(QFile::exists(record));
    QCOMPARE(ReadRecord(record).mid(1), (QByteArrayList{"--decode", "a b.mp3"}));
}

// An empty encoder runs the binary from the build folder with the real mp3enc beside it; otherwise
// a copy runs next to a script named mp3enc.
void TestStartup::startHandOff(QProcess &process, const QByteArray &encoder, const QString &caller,
                               const QStringList &arguments)
{
    QString program = QStringLiteral(CORVALEN_BIN_DIR "/corvalen");
    if (!encoder.isEmpty()) {
        program = m_appDir->filePath(u"corvalen"_s);
        QVERIFY(QFile::copy(QStringLiteral(CORVALEN_BIN_DIR "/corvalen"), program));
        WriteBytes(m_appDir->filePath(u"mp3enc"_s), "#!/bin/sh\n" + encoder);
        // Owner read, write and execute (0700), so the script can be run as mp3enc.
        QVERIFY(QFile::setPermissions(m_appDir->filePath(u"mp3enc"_s),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, m_config->path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(caller);
    process.start(program, arguments);
    // Only waits for the start; callers wait for the end or send signals themselves.
    QVERIFY(process.waitForStarted(20000));
}

void TestStartup::handOffEndsAsItsEncoderEnds_data()
{
    QTest::addColumn<QByteArray>("encoder"); // empty: the real mp3enc
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errors"); // the encoder's lines on standard error
    // Each row gives the encoder script, the arguments, the exit code the program must return, its
    // standard output and the encoder's error lines.
    QTest::newRow("converted") << QByteArray("sleep 0.3; echo converted; exit 0") << QStringList{u"a.wav"_s} << 0
                               << QByteArray("converted\n") << QByteArray();
    QTest::newRow("failed later") << QByteArray("sleep 0.3; echo 'mp3enc: a.wav: not a sound file' >&2; exit 1")
                                  << QStringList{u"a.wav"_s} << 1 << QByteArray()
                                  << QByteArray("mp3enc: a.wav: not a sound file\n");
    QTest::newRow("a status of its own") << QByteArray("exit 5") << QStringList{u"a.wav"_s} << 5 << QByteArray()
                                         << QByteArray();
    // The real mp3enc must fail with exit 1, name the missing input and create no out.mp3.
    QTest::newRow("the real mp3enc, an input that is not there")
        << QByteArray() << QStringList{u"missing.wav"_s, u"out.mp3"_s} << 1 << QByteArray()
        << QByteArray("missing.wav");
}

void TestStartup::handOffEndsAsItsEncoderEnds()
{
    // "corvalen in.wav out.mp3 && rm in.wav" removes the recording only after its conversion succeeded.
    QFETCH(QByteArray, encoder);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errors);
    QTemporaryDir caller;
    QProcess process;
    startHandOff(process, encoder, caller.path(), arguments);
    QVERIFY2(process.waitForFinished(60000), "the hand-off hangs");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    QCOMPARE(process.readAllStandardOutput(), output);
    QByteArrayList lines; // the encoder's own lines, not Qt's notes about the environment
    // Each kept line gets back its newline, so the joined lines can be compared byte for byte with
    // the row's errors.
    for (const QByteArray &line : process.readAllStandardError().split('\n')) {
        if (line.startsWith("mp3enc: "))
            lines.append(line + '\n');
    }
    if (encoder.isEmpty()) {
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(errors), lines[0].constData());
        // Nothing, not even a partial output, is left in the caller's folder.
        QVERIFY(QDir(caller.path()).isEmpty());
    } else {
        QCOMPARE(lines.join(), errors);
    }
}

void TestStartup::handOffPassesSignalsOn_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("encoder");
    QTest::addColumn<bool>("killed"); // the program ends by the signal, as the encoder did
    QTest::addColumn<int>("status");
    // The INT handler clears its trap and signals itself, so the encoder dies by SIGINT and the
    // program must die the same way; status is unused then.
    QTest::newRow("Ctrl+C") << int(SIGINT) << QByteArray("trap 'echo INT > heard; trap - INT; kill -INT $$' INT\n")
                            << true << 0;
    // TERM and HUP handlers exit with a status of their own, which the program must return as a
    // normal exit.
    QTest::newRow("SIGTERM, the encoder cleans up and ends with 143")
        << int(SIGTERM) << QByteArray("trap 'echo TERM > heard; exit 143' TERM\n") << false << 143;
    QTest::newRow("SIGHUP") << int(SIGHUP) << QByteArray("trap 'echo HUP > heard; exit 129' HUP\n") << false << 129;
}

void TestStartup::handOffPassesSignalsOn()
{
    // The encoder has a session of its own: the terminal's Ctrl+C reaches only the program, which passes it on.
    QFETCH(int, signal);
    QFETCH(QByteArray, encoder);
    QFETCH(bool, killed);
    QFETCH(int, status);
    QTemporaryDir caller;
    QProcess process;
    // The trap line comes first, then the ready file, so once ready exists the handler is
    // installed; the loop keeps the encoder running until a signal arrives.
    startHandOff(process, encoder + ": > ready\nwhile :; do sleep 0.05; done\n", caller.path(), {u"a.wav"_s});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(caller.filePath(u"ready"_s)), 20000);
    // Sent to the program's own pid only, so the encoder hears it only if the program passes it
    // on.
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY2(process.waitForFinished(20000), "the signal did not reach the encoder");
    QCOMPARE(process.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit);
    if (!killed)
        QCOMPARE(process.exitCode(), status);
    // The heard file shows that the encoder's handler ran, not just that the program ended.
    QVERIFY(QFile::exists(caller.filePath(u"heard"_s)));
}

void TestStartup::interruptedHandOffLeavesNoOutput()
{
    // Ctrl+C during a conversion by the real mp3enc: it removes its unfinished output, and the program ends
    // interrupted.
    QTemporaryDir caller;
    QVERIFY(WriteSineWav(caller.filePath(u"long.wav"_s), 300, 44100, 1));
    QProcess process;
    startHandOff(process, {}, caller.path(), {u"long.wav"_s, u"long.mp3"_s});
    // mp3enc writes into an unnamed file of the output's folder until the output is whole: once it holds
    // one, the conversion is under way.
    const QString folder = QFileInfo(caller.path()).canonicalFilePath() + u'/';
    const auto unfinished = [&process, &folder] {
        // The children of the program's main thread, separated by spaces, such as "4321 ".
        const QString task = u"/proc/%1/task/%1/children"_s.arg(process.processId());
        QFile children(task);
        if (!children.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &child : children.readAll().split(' ')) {
            // Trimming drops the trailing space or newline, and an empty entry skips the scan;
            // only the first 64 descriptors are examined.
            for (int fd = 0; fd < 64 && !child.trimmed().isEmpty(); ++fd) {
                const QByteArray link = "/proc/" + child.trimmed() + "/fd/" + QByteArray::number(fd);
                // Zeroed, and readlink is given one byte less, because it does not write a
                // terminating NUL.
                char target[4096] = {};
                if (::readlink(link.constData(), target, sizeof target - 1) <= 0)
                    continue;
                const QString shown = QFile::decodeName(target);
                // An unlinked file that is still open shows as its old path followed by "
                // (deleted)", inside the output's folder.
                if (shown.startsWith(folder) && shown.endsWith(u" (deleted)"_s))
                    return true;
            }
        }
        return false;
    };
    // Stops waiting as soon as the program exits as well, so an early end is reported below
    // instead of timing out.
    QTRY_VERIFY_WITH_TIMEOUT(unfinished() || process.state() == QProcess::NotRunning, 30000);
    QVERIFY2(process.state() == QProcess::Running,
             QByteArray("the conversion ended before it could be interrupted: " + process.readAllStandardError())
                 .constData());
    QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // Only the input remains: no long.mp3 and no hidden partial file.
    QCOMPARE(QDir(caller.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"long.wav"_s});
}

QTEST_MAIN(TestStartup)
#include "Settings.h"
#include "tst_startup.moc"
