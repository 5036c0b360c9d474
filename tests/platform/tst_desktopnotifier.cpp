// The desktop on a session bus of the test's own: a notification server written here records what it is
// told, a listener records the taskbar progress. Without any bus the notifier keeps quiet.
#include "DesktopNotifier.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;
using Platform::DesktopNotifier;

namespace {

// Object path and interface of the desktop notification service; NotificationServer registers
// under both and its signals are sent from them.
const QString NotificationPath = u"/org/freedesktop/Notifications"_s;
const QString NotificationInterface = u"org.freedesktop.Notifications"_s;
// One hour in milliseconds, a long-run threshold that no run in these tests reaches, so a run with
// it counts as short.
constexpr qint64 Hour = 3600 * 1000;

} // namespace

// org.freedesktop.Notifications as a desktop offers it, on a connection of its own; each Notify is recorded.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One recorded Notify, field for field as it arrived over the bus.
    struct Call
    {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };
    // Every Notify in arrival order; an entry's index plus 100 is the id its caller got back.
    QList<Call> calls;

    // The connection is named "server" so that cleanup can drop it by name; ExportAllSlots
    // publishes the public slots as bus methods, and the service name makes Notify calls to it
    // arrive here.
    explicit NotificationServer(const QString &address) : m_bus(QDBusConnection::connectToBus(address, u"server"_s))
    {
        m_bus.registerObject(NotificationPath, this, QDBusConnection::ExportAllSlots);
        m_bus.registerService(NotificationInterface);
    }
    // Releasing the name and path lets the next test's init register a fresh server.
    ~NotificationServer() override
    {
        m_bus.unregisterService(NotificationInterface);
        m_bus.unregisterObject(NotificationPath);
    }
    // Id for the call at a given index: the first Notify gets 100; idOf(7), or 107, is an id no
    // notifier has ever been given.
    static uint idOf(int call) { return uint(100 + call); }
    // Sends ActionInvoked as a desktop does after a click; the id picks the notification and the
    // action is the key of the button pressed.
    void invoke(uint id, const QString &action)
    {
        QDBusMessage signal = QDBusMessage::createSignal(NotificationPath, NotificationInterface, u"ActionInvoked"_s);
        signal << id << action;
        m_bus.send(signal);
    }

public slots:
    // Records the call and returns its id, for example 100 for the first and 101 for the second.
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        return idOf(int(calls.size()) - 1);
    }
    QStringList GetCapabilities() { return {u"actions"_s, u"body"_s}; }
    // In QtDBus the non-const reference arguments become extra reply values after the returned
    // server name.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = u"tests"_s;
        version = u"1"_s;
        specVersion = u"1.2"_s;
        return u"recorder"_s;
    }
    // Closing is accepted and ignored; nothing here checks it.
    void CloseNotification(uint) {}

private:
    QDBusConnection m_bus;
};

// Every LauncherEntry Update on the bus, from any object.
class LauncherListener : public QObject
{
    Q_OBJECT

public:
    struct Update
    {
        QString appUri;
        QVariantMap properties;
    };
    QList<Update> updates;

    // Empty service and path match any sender and object, so every LauncherEntry Update on the bus
    // is caught, whoever sends it.
    explicit LauncherListener(const QString &address) : m_bus(QDBusConnection::connectToBus(address, u"listener"_s))
    {
        m_bus.connect(QString(), QString(), u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s, this,
                      SLOT(update(QString, QVariantMap)));
    }
    // True once the latest update hides the progress; false while nothing has arrived yet.
    bool ended() const
    {
        return !updates.isEmpty() && !updates.last().properties.value(u"progress-visible"_s).toBool();
    }
    // Fractions from the updates that show progress, in arrival order; updates that hide it are
    // left out.
    QList<double> progress() const
    {
        QList<double> values;
        for (const Update &u : updates) {
            if (u.properties.value(u"progress-visible"_s).toBool())
                values.append(u.properties.value(u"progress"_s).toDouble());
        }
        return values;
    }

public slots:
    void update(const QString &appUri, const QVariantMap &properties) { updates.append({appUri, properties}); }

private:
    QDBusConnection m_bus;
};

class TestDesktopNotifier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void longRunEndingUnseenIsNotified_data();
    void longRunEndingUnseenIsNotified();
    void showRaisesTheWindow_data();
    void showRaisesTheWindow();
    void taskbarProgressAtMostFourTimesASecond();
    void withoutAnyBusNothingIsSaid();

private:
    // A run of the notifier with the window in the background, ended at once.
    static void runThrough(DesktopNotifier &notifier, const QString &summary);

    // Private dbus-daemon kept for the whole test case and killed in cleanupTestCase.
    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<NotificationServer> m_server;
    std::unique_ptr<LauncherListener> m_listener;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QWidget> m_other; // the active window while ours is in the background
};

void TestDesktopNotifier::initTestCase()
{
    // --nofork keeps the daemon as this child so kill stops it, and --print-address=1 writes its
    // bus address as the first line of stdout.
    m_daemon.start(u"dbus-daemon"_s, {u"--config-file=" CORVALEN_SOURCE_DIR "/tests/platform/private-bus.conf"_s,
                                      u"--nofork"_s, u"--print-address=1"_s});
    QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon (Debian package dbus-daemon) is needed");
    // Waits for a whole line, since the address may arrive in pieces.
    while (!m_daemon.canReadLine())
        QVERIFY(m_daemon.waitForReadyRead());
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    // Before anything asks for the session bus: the notifier's connection is this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestDesktopNotifier::cleanupTestCase()
{
    m_daemon.kill();
    m_daemon.waitForFinished();
}

// Each test gets a fresh server and listener; m_other is made active so that m_window starts in
// the background.
void TestDesktopNotifier::init()
{
    m_server = std::make_unique<NotificationServer>(m_address);
    m_listener = std::make_unique<LauncherListener>(m_address);
    m_window = std::make_unique<QWidget>();
    m_other = std::make_unique<QWidget>();
    m_window->show();
    m_other->show();
    m_other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_other.get()));
}

// Dropping the named connections makes the next init's connectToBus open new ones instead of
// reusing these.
void TestDesktopNotifier::cleanup()
{
    m_window.reset();
    m_other.reset();
    m_listener.reset();
    m_server.reset();
    QDBusConnection::disconnectFromBus(u"server"_s);
    QDBusConnection::disconnectFromBus(u"listener"_s);
}

// Start, half-way progress, end: the sequence each background-run test drives.
void TestDesktopNotifier::runThrough(DesktopNotifier &notifier, const QString &summary)
{
    notifier.runStarted();
    notifier.runProgress(0.5);
    notifier.runEnded(summary);
}

// A longRunMs of 0 makes any run long, and Hour makes it short; windowActive decides whether our
// window has focus as the run ends.
void TestDesktopNotifier::longRunEndingUnseenIsNotified_data()
{
    QTest::addColumn<qint64>("longRunMs");
    QTest::addColumn<bool>("windowActive");
    QTest::addColumn<bool>("notified");
    QTest::newRow("long, in the background") << qint64(0) << false << true;
    QTest::newRow("long, window active") << qint64(0) << true << false;
    QTest::newRow("short") << Hour << false << false;
}

void TestDesktopNotifier::longRunEndingUnseenIsNotified()
{
    QFETCH(qint64, longRunMs);
    QFETCH(bool, windowActive);
    QFETCH(bool, notified);
    if (windowActive) {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    DesktopNotifier notifier;
    notifier.setWindow(m_window.get());
    notifier.setLongRunMs(longRunMs);
    runThrough(notifier, u"498 converted, 2 failed"_s);

    // A later run that does notify: calls reach the server in order, so it sees whether one came before.
    notifier.setLongRunMs(0);
    m_other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_other.get()));
    runThrough(notifier, u"Cancelled after 120 of 500"_s);
    QTRY_VERIFY(!m_server->calls.isEmpty() && m_server->calls.last().summary.contains(u"Cancelled"_s));

    // Two calls when the first run notified, otherwise only the one from this later run.
    QCOMPARE(m_server->calls.size(), notified ? 2 : 1);
    const NotificationServer::Call &first = m_server->calls.first();
    // The first call comes from the first run when it notified and from the second run otherwise;
    // the summary is prefixed with "Corvalen: ".
    QCOMPARE(first.summary,
             notified ? u"Corvalen: 498 converted, 2 failed"_s : u"Corvalen: Cancelled after 120 of 500"_s);
    QCOMPARE(first.appName, u"Corvalen"_s);
    QCOMPARE(first.appIcon, u"corvalen"_s);
    QCOMPARE(first.replacesId, 0u);
    // Actions come as key and label pairs: "default" for a click on the notification itself,
    // "show" for a Show button.
    QCOMPARE(first.actions, (QStringList{u"default"_s, u"Show"_s, u"show"_s, u"Show"_s}));
    QCOMPARE(first.hints.value(u"desktop-entry"_s).toString(), u"corvalen"_s);
    // replacesId 0 asks for a new notification and an expireTimeout of -1 leaves its lifetime to
    // the server.
    QCOMPARE(first.expireTimeout, -1);
}

void TestDesktopNotifier::showRaisesTheWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("ownNotification");
    QTest::addColumn<bool>("raised");
    // The action key sent, whether the id is the one our notifier got back, and whether our window
    // should come to the front.
    QTest::newRow("a click on the notification") << u"default"_s << true << true;
    QTest::newRow("Show") << u"show"_s << true << true;
    QTest::newRow("an action of another program") << u"reply"_s << true << false;
    QTest::newRow("another program's notification") << u"default"_s << false << false;
}

void TestDesktopNotifier::showRaisesTheWindow()
{
    QFETCH(QString, action);
    QFETCH(bool, ownNotification);
    QFETCH(bool, raised);
    DesktopNotifier notifier;
    notifier.setWindow(m_window.get());
    notifier.setLongRunMs(0);
    // With no call recorded yet, this notification gets id 100, which is idOf(0).
    runThrough(notifier, u"2 converted"_s);
    // A second notifier with a window of its own tells when the first has heard the signal.
    QWidget sentinelWindow;
    sentinelWindow.show();
    m_other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_other.get()));
    DesktopNotifier sentinel;
    sentinel.setWindow(&sentinelWindow);
    sentinel.setLongRunMs(0);
    // Waiting for the first call before the sentinel runs fixes the ids: ours 100, the sentinel's
    // 101.
    QTRY_COMPARE(m_server->calls.size(), 1);
    runThrough(sentinel, u"1 converted"_s);
    QTRY_COMPARE(m_server->calls.size(), 2);
    // Both windows stay in the background until an action arrives.
    QVERIFY(!m_window->isActiveWindow());

    // Counts focus changes only from here on, so a raise of our window would show up as an extra
    // entry.
    QSignalSpy activated(qApp, &QGuiApplication::focusWindowChanged);
    // idOf(7), or 107, belongs to no notification of this program.
    const uint id = ownNotification ? NotificationServer::idOf(0) : NotificationServer::idOf(7);
    m_server->invoke(id, action);
    if (raised) {
        QTRY_VERIFY(m_window->isActiveWindow());
        return;
    }
    // Signals reach the process in order, so once the sentinel's window is active the first
    // notifier has handled the earlier signal too.
    m_server->invoke(NotificationServer::idOf(1), u"default"_s);
    QTRY_VERIFY(sentinelWindow.isActiveWindow());
    // Exactly one focus change, to the sentinel, shows our window was never raised.
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().value<QWindow *>(), sentinelWindow.windowHandle());
}

void TestDesktopNotifier::taskbarProgressAtMostFourTimesASecond()
{
    DesktopNotifier notifier;
    notifier.setWindow(m_window.get());
    // Hour makes this a short run, so no notification is expected at its end.
    notifier.setLongRunMs(Hour);
    // A quick run: a new fraction on every turn of the event loop, for three quarters of a second or so.
    QElapsedTimer clock;
    clock.start();
    notifier.runStarted();
    double fraction = 0;
    // Each turn sends a larger fraction, k / 1e6, so every update differs, and processEvents lets
    // the notifier's timer fire during the loop.
    for (int k = 1; clock.elapsed() < 750; ++k) {
        fraction = k / 1e6;
        notifier.runProgress(fraction);
        QCoreApplication::processEvents();
    }
    // The latest fraction follows once its interval is over.
    QTRY_VERIFY(!m_listener->progress().isEmpty() && m_listener->progress().last() == fraction);
    const qint64 lasted = clock.elapsed();
    notifier.runEnded(u"1 converted"_s);
    QTRY_VERIFY(m_listener->ended());

    const QList<double> progress = m_listener->progress();
    // At most one update plus one per interval elapsed; with a 250 ms interval and 1000 ms elapsed
    // that would be 5.
    QVERIFY2(progress.size() <= 1 + lasted / DesktopNotifier::ProgressIntervalMs,
             qPrintable(u"%1 updates in %2 ms"_s.arg(progress.size()).arg(lasted)));
    // At least the opening 0 and the final fraction.
    QVERIFY(progress.size() >= 2);
    // The first fraction comes from runStarted, since every runProgress value in the loop is above
    // 0.
    QCOMPARE(progress.first(), 0.0);
    for (const LauncherListener::Update &update : std::as_const(m_listener->updates))
        QCOMPARE(update.appUri, u"application://corvalen.desktop"_s);
    // No notification for a short run.
    QVERIFY(!m_server->calls.size()); // a short run
}

void TestDesktopNotifier::withoutAnyBusNothingIsSaid()
{
    // The test again, as a child without a session bus and without a display; its run must end quietly.
    QTemporaryDir runtime;
    // No session bus address and no display; XDG_RUNTIME_DIR points at an empty temporary
    // directory so no default socket is found, and the offscreen platform lets QApplication start
    // without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DBUS_SESSION_BUS_ADDRESS"_s, u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s})
        environment.remove(name);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path()); // no bus socket there either
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess child;
    child.setProcessEnvironment(environment);
    // The same program, run again with the flag that main sends to RunWithoutBus.
    child.start(QCoreApplication::applicationFilePath(), {u"--without-bus"_s});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Empty stderr means the notifier printed no warning, and stdout must hold only the marker,
    // which shows the run reached its end.
    QCOMPARE(child.readAllStandardError(), QByteArray());
    QCOMPARE(child.readAllStandardOutput(), QByteArray("run ended\n"));
    QCOMPARE(child.exitCode(), 0);
}

// The child of withoutAnyBusNothingIsSaid: a notifier through a long run that ends unseen.
static int RunWithoutBus(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    DesktopNotifier notifier;
    notifier.setWindow(&window);
    notifier.setLongRunMs(0);
    notifier.runStarted();
    notifier.runProgress(0.25);
    // Lets queued work from the progress update run before the end, as it would in the program.
    QCoreApplication::processEvents();
    notifier.runEnded(u"1 converted"_s);
    QCoreApplication::processEvents();
    // Printed only after runEnded and the following event processing return.
    std::fputs("run ended\n", stdout);
    return 0;
}

int main(int argc, char *argv[])
{
    // Child mode is checked before QTest::qExec sees the arguments, so the flag never reaches
    // QTest.
    if (argc > 1 && std::strcmp(argv[1], "--without-bus") == 0)
        return RunWithoutBus(argc, argv);
    QApplication app(argc, argv);
    TestDesktopNotifier test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopnotifier.moc"
