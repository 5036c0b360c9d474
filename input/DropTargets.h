#pragma once

#include <QHash>
#include <QObject>

class DropQueue;
class QPoint;
class QWidget;

// The window's side of drag and drop: which controls take drops, and whether a drop there also converts.
// The drop event only takes the dropped paths and hands them to the queue, so the program that started the
// drag is not kept waiting.
class DropTargets : public QObject
{
    Q_OBJECT

public:
    explicit DropTargets(DropQueue &queue, QObject *parent = nullptr);
    ~DropTargets() override;

    // Drops on target are taken, with or without quick conversion; for a list, drops on its viewport. Where
    // another control stands in front of the target, its drops are refused, and so are drops on every other
    // control of the targets' window.
    void addTarget(QWidget *target, bool quickConversion);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool acceptsAt(QWidget *target, const QPoint &position) const;
    bool isInTargetWindow(const QWidget *widget) const;

    DropQueue &m_queue;
    QHash<QObject *, bool> m_targets; // watched widget: quick conversion
};
