#pragma once

#include "RunAnnouncer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

class QWidget;

namespace Platform {

// The run on the session bus: its progress on the program's taskbar button through the
// com.canonical.Unity.LauncherEntry signal (which the task managers and docks of the common desktops read),
// and a notification when a long run ends while the window is in the background. Without a session bus or a
// notification server nothing happens and nothing is said: the run never depends on the desktop.
class DesktopNotifier final : public QObject, public RunAnnouncer
{
    Q_OBJECT

public:
    static constexpr qint64 LongRunMs = 10000;
    static constexpr int ProgressIntervalMs = 250; // at most four updates a second

    explicit DesktopNotifier(QObject *parent = nullptr);
    ~DesktopNotifier() override;

    // The window that "Show" raises; a run that ends while it is active needs no notification.
    void setWindow(QWidget *window);
    // How long a run lasts before its end is worth a notification.
    void setLongRunMs(qint64 ms) { m_longRunMs = ms; }

    void runStarted() override;
    void runProgress(double fraction) override;
    void runEnded(const QString &summary) override;

private slots:
    // QtDBus connects signals of the bus to slots by their signature only.
    void onActionInvoked(uint id, const QString &action);

private:
    void sendProgress();
    void sendLauncherUpdate(const QVariantMap &properties);
    void notify(const QString &summary);
    void showWindow();

    QPointer<QWidget> m_window;
    qint64 m_longRunMs = LongRunMs;
    QElapsedTimer m_runClock; // valid while a run goes
    double m_fraction = 0;
    double m_sentFraction = -1; // none shown
    QElapsedTimer m_sentClock;  // since the last update
    QTimer m_throttle;          // sends the latest fraction once the interval is over
    uint m_notification = 0;    // the server's id of the last notification, whose actions count; 0 for none
    bool m_listening = false;   // to the server's actions
};

} // namespace Platform
