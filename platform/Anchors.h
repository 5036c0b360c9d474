#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Keeps the children of a container where they stand at the container's smallest size, and hands out what the
// container has grown beyond it: each child moves and stretches by its own share of the growth.
class Anchors : public QObject
{

public:
    // Shares of the growth, 0 to 1: how far the child moves right and down, and how much wider and taller it gets.
    struct Share
    {
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
    };
    static constexpr Share Stay{0, 0, 0, 0};
    static constexpr Share Grow{0, 0, 1, 1};
    static constexpr Share Wider{0, 0, 1, 0};
    static constexpr Share Right{1, 0, 0, 0};
    static constexpr Share Down{0, 1, 0, 0};
    static constexpr Share DownWider{0, 1, 1, 0};
    static constexpr Share DownRight{1, 1, 0, 0};
    static constexpr Share RightTaller{1, 0, 0, 1};
    static constexpr Share Centre{0.5, 0.5, 0, 0};

    // smallest: the container's size where every child stands at the place it has when added.
    Anchors(QWidget *container, QSize smallest);

    // The child's place now is its place at the smallest size.
    void add(QWidget *child, Share share);
    // Places every child for the container's size now.
    void apply();
    // What the container has grown beyond its smallest size, never below nothing.
    QSize growth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Anchor
    {
        QPointer<QWidget> child;
        QRect base;
        Share share;
    };

    QWidget *m_container;
    QSize m_smallest;
    QList<Anchor> m_anchors;
};
