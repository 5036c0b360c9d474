#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

// Where the window opens: the place and size it had when it last closed, kept on a screen that is there now.
namespace WindowPlacement {

// What the settings hold of the last close; an absent key is no number.
struct Saved
{
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> width;
    std::optional<int> height;
};

struct Placement
{
    QSize size;
    // Absent: the window opens centred on the screen.
    std::optional<QPoint> topLeft;

    bool operator==(const Placement &) const = default;
};

// The size is the saved one, never below smallest nor above the screen the window lands on; the place is the
// saved one moved just far enough to lie whole on the screen it overlaps most. A saved place on no screen of
// now (a monitor unplugged) or half saved opens centred. screens: the screens' available areas, the primary
// one first.
Placement Restore(const Saved &saved, QSize smallest, const QList<QRect> &screens);

} // namespace WindowPlacement
