#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

#include <sys/types.h>

// Collects the exit of encoders by their process id, so that none stays behind as a zombie. A child is
// often not yet reapable when its pipes close, so the attempt is retried on a timer until it succeeds.
// Only the given ids are waited for: other children of the process are left to their owners.
class ChildReaper : public QObject
{
    Q_OBJECT

public:
    explicit ChildReaper(QObject *parent = nullptr);

    void reap(pid_t pid);
    int pendingCount() const { return int(m_pending.size()); }

private:
    void retry();

    QList<pid_t> m_pending;
    QTimer m_timer;
};
