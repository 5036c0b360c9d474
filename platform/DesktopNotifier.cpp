/*
 * Reports a run's progress on the session bus and, after a long run, posts a desktop notification.
 * runStarted resets the state and sends 0; runProgress clamps and stores the fraction, then sends
 * at once or arms the single-shot throttle timer, so updates are at least ProgressIntervalMs apart
 * and the timer sends the latest value. runEnded hides the progress and may notify. A click on the
 * notification comes back as an ActionInvoked bus signal, matched against the stored id, and
 * raises the window.
 */
#include "DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QWidget>

#include <optional>

namespace Platform {

namespace {

const QString LauncherPath = QStringLiteral("/com/canonical/unity/launcherentry/corvalen");
const QString LauncherInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString AppUri = QStringLiteral("application://corvalen.desktop");
const QString NotificationService = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationPath = QStringLiteral("/org/freedesktop/Notifications");

// The session bus, or none: a failed connection is never an error of the run.
std::optional<QDBusConnection> SessionBus()
{
    // Asked on every send, so each update or notification is dropped silently while no bus is
    // connected.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

} // namespace

DesktopNotifier::DesktopNotifier(QObject *parent) : QObject(parent)
{
    m_throttle.setSingleShot(true);
    m_throttle.setTimerType(Qt::PreciseTimer); // a coarse one may fire early, and updates come too often
    connect(&m_throttle, &QTimer::timeout, this, &DesktopNotifier::sendProgress);
}

void DesktopNotifier::setWindow(QWidget *window)
{
    m_window = window;
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::runStarted()
{
    m_runClock.start();
    m_fraction = 0;
    // -1 matches no clamped fraction, so the 0 sent next always goes out.
    m_sentFraction = -1;
    m_sentClock.invalidate();
    sendProgress();
}

void DesktopNotifier::runProgress(double fraction)
{
    // Progress before runStarted or after runEnded is ignored.
    if (!m_runClock.isValid())
        return;
    m_fraction = qBound(0.0, fraction, 1.0);
    if (m_throttle.isActive())
        return; // the timer sends the latest value
    // Nothing sent yet counts as a full interval. Example: last send 100 ms ago arms the timer for
    // 150 ms; calls in between only replace m_fraction.
    const qint64 since = m_sentClock.isValid() ? m_sentClock.elapsed() : ProgressIntervalMs;
    if (since >= ProgressIntervalMs)
        sendProgress();
    else
        m_throttle.start(int(ProgressIntervalMs - since));
}

void DesktopNotifier::sendProgress()
{
    // An unchanged fraction sends nothing and leaves the send clock running from the last real
    // send.
    if (m_fraction == m_sentFraction)
        return;
    m_sentFraction = m_fraction;
    m_sentClock.start();
    sendLauncherUpdate({{QStringLiteral("progress"), m_fraction}, {QStringLiteral("progress-visible"), true}});
}

void DesktopNotifier::runEnded(const QString &summary)
{
    if (!m_runClock.isValid())
        return;
    const qint64 lasted = m_runClock.elapsed();
    // Invalidating first makes a second runEnded or a late runProgress do nothing; stopping the
    // timer keeps a pending update from showing progress again after it is hidden.
    m_runClock.invalidate();
    m_throttle.stop();
    sendLauncherUpdate({{QStringLiteral("progress-visible"), false}});
    // With the default 10000 ms, a 9 s run never notifies; a 12 s run notifies unless the window
    // is set and active.
    if (lasted >= m_longRunMs && !(m_window && m_window->isActiveWindow()))
        notify(summary);
}

void DesktopNotifier::sendLauncherUpdate(const QVariantMap &properties)
{
    const auto bus = SessionBus();
    if (!bus)
        return;
    QDBusMessage update = QDBusMessage::createSignal(LauncherPath, LauncherInterface, QStringLiteral("Update"));
    update << AppUri << properties;
    bus->send(update);
}

void DesktopNotifier::notify(const QString &summary)
{
    auto bus = SessionBus();
    if (!bus)
        return;
    if (!m_listening) {
        // Connected at the first notification; if that fails m_listening stays false and the next
        // notify tries again.
        m_listening = bus->connect(NotificationService, NotificationPath, NotificationService,
                                   QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    }
    QDBusMessage call = QDBusMessage::createMethodCall(NotificationService, NotificationPath, NotificationService,
                                                       QStringLiteral("Notify"));
    const QString show = QStringLiteral("Show");
    // "default" is a click on the notification itself; "show" a button for servers that draw actions.
    const QStringList actions{QStringLiteral("default"), show, QStringLiteral("show"), show};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("corvalen")}};
    // Arguments in order: application name, id to replace (0 for a new one), icon, summary, empty
    // body, actions as id and label pairs, hints, and -1 for the server's own expiry.
    call << QStringLiteral("Corvalen") << uint(0) << QStringLiteral("corvalen")
         << QString(QStringLiteral("Corvalen: ") + summary) << QString() << actions << hints << qint32(-1);
    // Never waited for: a server that is slow to answer must not hold the window.
    auto *watcher = new QDBusPendingCallWatcher(bus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        // Only a valid reply replaces the id, so the actions of the most recent notification alone
        // are acted on.
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isValid())
            m_notification = reply.value();
        finished->deleteLater();
    });
}

void DesktopNotifier::onActionInvoked(uint id, const QString &action)
{
    // Id 0 would match the initial "none" value, so it is never taken as ours.
    if (id == 0 || id != m_notification)
        return;
    if (action == QLatin1String("default") || action == QLatin1String("show"))
        showWindow();
}

void DesktopNotifier::showWindow()
{
    if (!m_window)
        return;
    // Clears only the minimized flag, keeping a maximized or full-screen state.
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace Platform
