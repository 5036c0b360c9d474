#include "WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// How much of rect lies on screen, in square pixels.
qint64 Overlap(const QRect &rect, const QRect &screen)
{
    const QRect common = rect.intersected(screen);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

QSize Bounded(QSize size, QSize smallest, QSize screen)
{
    // A screen smaller than the smallest window cannot hold it whole; the smallest size wins then.
    return size.boundedTo(screen).expandedTo(smallest);
}

} // namespace

Placement Restore(const Saved &saved, QSize smallest, const QList<QRect> &screens)
{
    QSize size(saved.width.value_or(smallest.width()), saved.height.value_or(smallest.height()));
    size = size.expandedTo(smallest);
    if (screens.isEmpty())
        return {size, std::nullopt};

    if (!saved.left || !saved.top)
        return {Bounded(size, smallest, screens.constFirst().size()), std::nullopt};

    const QRect rect(QPoint(*saved.left, *saved.top), size);
    const auto best = std::max_element(screens.cbegin(), screens.cend(), [&rect](const QRect &a, const QRect &b) {
        return Overlap(rect, a) < Overlap(rect, b);
    });
    if (Overlap(rect, *best) == 0)
        return {Bounded(size, smallest, screens.constFirst().size()), std::nullopt};

    const QRect &screen = *best;
    size = Bounded(size, smallest, screen.size());
    // Right and bottom edges first, then left and top: where the window is larger than the screen, its top left
    // corner (the title bar) stays on it.
    QPoint topLeft = rect.topLeft();
    topLeft.setX(std::min(topLeft.x(), screen.left() + screen.width() - size.width()));
    topLeft.setY(std::min(topLeft.y(), screen.top() + screen.height() - size.height()));
    topLeft.setX(std::max(topLeft.x(), screen.left()));
    topLeft.setY(std::max(topLeft.y(), screen.top()));
    return {size, topLeft};
}

} // namespace WindowPlacement
