/*
 * Lays out a container's children by offsetting each one from the geometry it had when added, in
 * proportion to how far the container exceeds its smallest size. The container's resize events,
 * caught by this object's event filter, run apply, which places every child again; add applies at
 * once as well, so children belong added while the container is at its smallest size.
 */
#include "Anchors.h"

#include <QEvent>
#include <QWidget>
#include <QtMath>

Anchors::Anchors(QWidget *container, QSize smallest) : QObject(container), m_container(container), m_smallest(smallest)
{
    // Without this filter apply would run only from add; the object is also a child of the
    // container, so it goes away with it.
    container->installEventFilter(this);
}

void Anchors::add(QWidget *child, Share share)
{
    if (!child)
        return;
    // The geometry now becomes the base; if the container is already grown, apply adds the growth
    // on top of it.
    m_anchors.append({child, child->geometry(), share});
    apply();
}

QSize Anchors::growth() const
{
    // A container below its smallest size gives zero growth on that axis, so children keep their
    // base and never shrink below it.
    return (m_container->size() - m_smallest).expandedTo(QSize(0, 0));
}

void Anchors::apply()
{
    const QSize grown = growth();
    for (const Anchor &anchor : std::as_const(m_anchors)) {
        // The QPointer turns null when the child is destroyed; its entry stays in the list and is
        // skipped.
        if (!anchor.child)
            continue;
        // Rounded per edge, so that two children that meet at the smallest size still meet when grown.
        const int left = anchor.base.left() + qRound(grown.width() * anchor.share.left);
        const int top = anchor.base.top() + qRound(grown.height() * anchor.share.top);
        // Example: base left 10, width 100, growth width 40, share Wider gives left 10, right 150,
        // width 140; share Centre gives left 30, width 100.
        const int right =
            anchor.base.left() + anchor.base.width() + qRound(grown.width() * (anchor.share.left + anchor.share.width));
        const int bottom = anchor.base.top() + anchor.base.height() +
                           qRound(grown.height() * (anchor.share.top + anchor.share.height));
        anchor.child->setGeometry(left, top, right - left, bottom - top);
    }
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}
