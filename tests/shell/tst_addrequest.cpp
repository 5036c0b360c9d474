// `corvalen --add FILE...`: the files reach the list of the window that opens, or of the one open already, as a
// drop on the file list would add them; the socket between them is the user's own.
#include "AddRequest.h"
#include "FilesPage.h"
#include "FrmVesk.h"
#include "RecordingDesktop.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "TestWav.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

// Tests of `--add`: parsing the command line, handing files from a second program to a running
// window over a local socket, refusing malformed requests, and replacing a socket file left
// behind.
class TestAddRequest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parse_data();
    void parse();
    void anAddReachesTheOpenWindow();
    void aSecondAddJoinsTheFirstWindow();
    void theWindowTakesOnlyWholeRequests_data();
    void theWindowTakesOnlyWholeRequests();
    void aLeftOverSocketIsReplaced();

private:
    // A path inside the per-test files folder, which is also the working directory of every
    // program the test starts.
    QString input(const QString &name) const { return QDir(m_files->path()).filePath(name); }
    QProcessEnvironment environment() const;
    void startProgram(QProcess &process, const QStringList &arguments) const;

    // Each init makes these three anew, so the previous test's folders are deleted as the old
    // pointers are replaced.
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<QTemporaryDir> m_files;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    // Holds pointers to m_dialogs, m_desktop and m_settings, so those members must outlive every
    // use of it.
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
};

void TestAddRequest::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_config = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    // The runtime folder of this test alone (a QTemporaryDir is the user's alone, as the runtime folder is).
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    // The config folder is redirected as well, so settings are read from and written to a
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    m_dialogs = ScriptedDialogs();
    m_desktop = RecordingDesktop();
    // Reset before filling, so nothing set by an earlier test carries over.
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.applicationDirectory = QStringLiteral(CORVALEN_BIN_DIR);
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
}

void TestAddRequest::cleanup()
{
    // Every message the window raised was answered by a scripted answer.
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

QProcessEnvironment TestAddRequest::environment() const
{
    // A started program gets the same runtime and config folders as this process, so it computes
    // the same socket path as AddRequest::SocketPath() does here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime->path());
    environment.insert(u"XDG_CONFIG_HOME"_s, m_config->path());
    // The offscreen platform lets the child open its window without a display.
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return environment;
}

void TestAddRequest::startProgram(QProcess &process, const QStringList &arguments) const
{
    process.setProcessEnvironment(environment());
    // Relative names such as "a.wav" resolve against the files folder, as they would for a program
    // a file manager starts in that folder.
    process.setWorkingDirectory(m_files->path());
    process.start(QStringLiteral(CORVALEN_BIN_DIR "/corvalen"), arguments);
}

// Rows give the arguments, whether they form an add request, and the absolute paths expected when
// they do; relative names are joined onto the base "/home/me".
void TestAddRequest::parse_data()
{
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QStringList>("paths");

    QTest::newRow("files and folders, relative and absolute")
        << QByteArrayList{"--add", "a.wav", "sub/dir", "/srv/music"} << true
        << QStringList{u"/home/me/a.wav"_s, u"/home/me/sub/dir"_s, u"/srv/music"_s};
    // A bare `--add` is still a request, with an empty list of paths.
    QTest::newRow("nothing to add opens the window") << QByteArrayList{"--add"} << true << QStringList{};
    QTest::newRow("a name like a switch is a name")
        << QByteArrayList{"--add", "-b"} << true << QStringList{u"/home/me/-b"_s};
    QTest::newRow("non-ASCII") << QByteArrayList{"--add", "Ærø – 東京.flac"} << true
                               << QStringList{u"/home/me/Ærø – 東京.flac"_s};
    QTest::newRow("encoder switches go to the encoder")
        << QByteArrayList{"-b", "128", "a.wav"} << false << QStringList{};
    // `--add` counts only as the first argument; anywhere later it is passed on as a file name.
    QTest::newRow("--add later is a name for the encoder")
        << QByteArrayList{"a.wav", "--add"} << false << QStringList{};
}

void TestAddRequest::parse()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, adding);
    // Parse returns no value when the arguments are not an add request, so the paths are
    // dereferenced only in the adding rows.
    const std::optional<QStringList> paths = AddRequest::Parse(arguments, u"/home/me"_s);
    QCOMPARE(paths.has_value(), adding);
    if (adding)
        QTEST(*paths, "paths");
}

void TestAddRequest::anAddReachesTheOpenWindow()
{
    QVERIFY(WriteSineWav(input(u"a.wav"_s), 1, 8000, 1));
    QVERIFY(QDir(m_files->path()).mkpath(u"album/disc 2"_s));
    QVERIFY(WriteSineWav(input(u"album/1.wav"_s), 1, 8000, 1));
    QVERIFY(WriteSineWav(input(u"album/disc 2/2.wav"_s), 1, 8000, 1));
    QFile text(input(u"notes.txt"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.close();

    FrmVesk window(m_services);
    QVERIFY(window.load({}));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Another page is put on view first, so the check below shows that the add brings the Files
    // page forward.
    window.CmdStep_Click(3); // the About page on view
    AddServer server;
    QCOMPARE(server.listen(), AddServer::Listening::Yes);
    // This window has no program around it, so the test connects the server to the window itself.
    connect(&server, &AddServer::filesAdded, &window, &FrmVesk::addFiles);

    // A real second program, started in the folder of the files as a file manager starts it. Its wait is for
    // this window's answer, so this test keeps its event loop turning meanwhile.
    QProcess second;
    startProgram(second, {u"--add"_s, u"a.wav"_s, u"album"_s, u"notes.txt"_s});
    // QTRY keeps the event loop turning while it waits, which lets the server read the request and
    // answer it; a blocking wait here would leave the second program waiting for an answer that
    // never comes.
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 60000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // Nothing written to standard error.
    QCOMPARE(second.readAllStandardError(), QByteArray());

    // As a drop on the list: the file, the folder's files with its sub-folders ("Include SubDirectory" is
    // ticked at first), nothing else; the Files page shows, and nothing converts.
    FilesPage *files = window.filesPage();
    const QStringList expected{input(u"a.wav"_s), input(u"album/1.wav"_s), input(u"album/disc 2/2.wav"_s)};
    // QTRY is used because the folder's files are found by a search that finishes after the
    // request arrives.
    QTRY_COMPARE(files->fileCount(), 3);
    QStringList listed;
    for (int i = 0; i < files->fileCount(); ++i)
        listed.append(files->fileAt(i));
    QCOMPARE(listed, expected);
    QVERIFY(window.page(Page::Files)->isVisible());
    QVERIFY(!window.page(Page::Convert)->isVisible());
    // No file was opened on the desktop.
    QCOMPARE(m_desktop.opened.size(), 0);
}

void TestAddRequest::aSecondAddJoinsTheFirstWindow()
{
    QVERIFY(WriteSineWav(input(u"a.wav"_s), 1, 8000, 1));
    QVERIFY(WriteSineWav(input(u"b.wav"_s), 1, 8000, 1));
    // The socket lies in the runtime folder and is named with the user id, for example
    // corvalen-1000.socket for uid 1000.
    const QString socket = QDir(m_runtime->path()).filePath(u"corvalen-%1.socket"_s.arg(::getuid()));
    QCOMPARE(AddRequest::SocketPath(), socket);

    QProcess first;
    startProgram(first, {u"--add"_s, u"a.wav"_s});
    QVERIFY(first.waitForStarted());
    // The second program starts only after the socket file appears; started earlier, it would find
    // no window and open one of its own.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 60000);
    // Only the user may connect: no one else can even reach the socket.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Both the socket and the folder holding it must carry no group or other permission bits.
    QCOMPARE(QFileInfo(socket).permissions() & others, QFile::Permissions());
    QCOMPARE(QFileInfo(m_runtime->path()).permissions() & others, QFile::Permissions());

    QProcess second;
    startProgram(second, {u"--add"_s, u"b.wav"_s});
    // The second program only hands its files over and then exits with 0.
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running); // the files joined the first window; no second one opened

    // Closed as a logout closes it.
    first.terminate();
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(socket));
}

// A request is a big-endian 32-bit magic word, a count of paths, then each path as a 32-bit byte
// length followed by its bytes; a taken list of just "-" marks a request the server must refuse.
void TestAddRequest::theWindowTakesOnlyWholeRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QStringList>("taken");

    const auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    const QByteArray magic = be32(0x434f4144);
    // The lengths are byte counts: "/a.wav" is 6 bytes and "/b c.flac" is 9.
    QTest::newRow("two paths") << magic + be32(2) + be32(6) + "/a.wav" + be32(9) + "/b c.flac"
                               << QStringList{u"/a.wav"_s, u"/b c.flac"_s};
    QTest::newRow("no paths") << magic + be32(0) << QStringList{};
    QTest::newRow("another program's words") << QByteArray("GET / HTTP/1.0\r\n\r\n") << QStringList{u"-"_s};
    // The stated length far exceeds the two bytes that follow it.
    QTest::newRow("a length beyond the data") << magic + be32(1) + be32(0xffffff00) + "/a" << QStringList{u"-"_s};
    // The count says one path, so the four trailing bytes make the request malformed.
    QTest::newRow("bytes after the paths") << magic + be32(1) + be32(2) + "/a" + "junk" << QStringList{u"-"_s};
}

void TestAddRequest::theWindowTakesOnlyWholeRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(QStringList, taken);
    // The "-" sentinel from the data rows.
    const bool refused = taken == QStringList{u"-"_s};
    AddServer server;
    QCOMPARE(server.listen(), AddServer::Listening::Yes);
    QSignalSpy added(&server, &AddServer::filesAdded);

    QLocalSocket client;
    client.connectToServer(AddRequest::SocketPath());
    QVERIFY(client.waitForConnected(5000));
    // In two pieces: the first alone is no request yet.
    client.write(request.left(3));
    client.flush();
    // Lets the server process the first piece before the rest is sent.
    QTest::qWait(0);
    client.write(request.mid(3));
    client.flush();
    if (refused) {
        // On refusal the server closes the connection without answering and emits no filesAdded.
        QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(client.readAll(), QByteArray());
        QCOMPARE(added.size(), 0);
    } else {
        QTRY_COMPARE(added.size(), 1);
        QCOMPARE(added.at(0).at(0).toStringList(), taken);
        QByteArray answer;
        // Collects data until some arrives or the server hangs up; the read after the loop picks
        // up anything that arrived at the same moment as the hang-up.
        QTRY_VERIFY((answer += client.readAll()).size() > 0 || client.state() == QLocalSocket::UnconnectedState);
        answer += client.readAll();
        // A whole request is acknowledged with the single byte "k".
        QCOMPARE(answer, QByteArray("k"));
    }
}

void TestAddRequest::aLeftOverSocketIsReplaced()
{
    // A window that was killed leaves its socket behind, with no one listening.
    const QByteArray path = QFile::encodeName(AddRequest::SocketPath());
    // bind creates the socket file, and closing the descriptor without listen or unlink leaves a
    // file that no one answers, as after a crash.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path plus its terminating NUL must fit; the address was zero-initialized, so the copy
    // ends in a NUL.
    QVERIFY(size_t(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(AddRequest::SocketPath()));
    // A connection to the left-over file is refused, so handing over reports NoWindow instead of
    // waiting.
    QCOMPARE(AddRequest::HandToOpenWindow({u"/a.wav"_s}), AddRequest::Handed::NoWindow);

    AddServer server;
    // listen succeeds by replacing the left-over file.
    QCOMPARE(server.listen(), AddServer::Listening::Yes);
    // While it listens, a second window leaves its socket alone.
    AddServer other;
    // A live listener answers, so the second server reports OtherWindow and leaves the socket in
    // place, as the connect below confirms.
    QCOMPARE(other.listen(), AddServer::Listening::OtherWindow);
    QLocalSocket client;
    client.connectToServer(AddRequest::SocketPath());
    QVERIFY(client.waitForConnected(5000));
}

QTEST_MAIN(TestAddRequest)
#include "tst_addrequest.moc"
