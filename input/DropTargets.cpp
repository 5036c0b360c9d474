#include "DropTargets.h"

#include "DropQueue.h"
#include "DroppedFiles.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

namespace {

// Dropped files are copied into the list, never moved: a source that honours "move" would delete them.
void acceptAsCopy(QDropEvent *event)
{
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        event->setDropAction(event->proposedAction());
    event->accept();
}

} // namespace

DropTargets::DropTargets(DropQueue &queue, QObject *parent) : QObject(parent), m_queue(queue)
{
    // Every widget sees drag events through the application, also those that a page adds later and those
    // that take drops of their own (a text box would insert a dropped path or link as text).
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

DropTargets::~DropTargets()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void DropTargets::addTarget(QWidget *target, bool quickConversion)
{
    const auto take = [this, quickConversion](QWidget *widget) {
        widget->setAcceptDrops(true);
        m_targets.insert(widget, quickConversion);
        connect(widget, &QObject::destroyed, this, [this](QObject *gone) { m_targets.remove(gone); });
    };
    take(target);
    // A list takes drops on its entries (the viewport) and on its scroll bars.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
        take(area->viewport());
}

bool DropTargets::acceptsAt(QWidget *target, const QPoint &position) const
{
    // Everything inside a list (its scroll bars) is the list; drops that reach a window from a control in
    // front of it (a button, a page) are not the window's.
    if (qobject_cast<QAbstractScrollArea *>(target))
        return true;
    QWidget *front = target->childAt(position);
    return !front || m_targets.contains(front);
}

bool DropTargets::isInTargetWindow(const QWidget *widget) const
{
    const QWidget *window = widget->window();
    for (auto it = m_targets.keyBegin(); it != m_targets.keyEnd(); ++it) {
        if (static_cast<const QWidget *>(*it)->window() == window)
            return true;
    }
    return false;
}

bool DropTargets::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *target = static_cast<QWidget *>(watched);
    auto *drop = static_cast<QDropEvent *>(event);
    if (!m_targets.contains(target)) {
        // Only the window, its background picture and the file list take drops; other windows (a file
        // dialog) keep their own.
        if (!isInTargetWindow(target))
            return QObject::eventFilter(watched, event);
        drop->ignore();
        return true;
    }
    if (!acceptsAt(target, drop->position().toPoint())) {
        drop->ignore();
        return true;
    }
    acceptAsCopy(drop);
    // The data belongs to the drag and is gone once the event returns: take the paths now.
    if (type == QEvent::Drop)
        m_queue.handleDrop(DroppedFileList(*drop->mimeData()), m_targets.value(watched));
    return true;
}
