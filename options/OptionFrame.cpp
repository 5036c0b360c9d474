/*
 * Paints the group box itself: an etched rectangle whose top edge runs through the middle of the
 * caption, with the caption cut into that line, and reports how far down the controls may start.
 */
#include "OptionFrame.h"

#include <QPainter>

OptionFrame::OptionFrame(const QString &caption, QWidget *parent) : QGroupBox(caption, parent) {}

int OptionFrame::contentTop() const
{
    return title().isEmpty() ? 4 : fontMetrics().height() + 1;
}

void OptionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics fm = fontMetrics();
    const QColor back = palette().color(QPalette::Window);
    const int lineY = title().isEmpty() ? 0 : fm.height() / 2;
    // The right and bottom edges come in by 2, so the light copy drawn one pixel down and right
    // still fits inside the widget.
    const QRect box = rect().adjusted(0, lineY, -2, -2);
    painter.setPen(back.darker(160));
    painter.drawRect(box);
    painter.setPen(back.lighter(135));
    painter.drawRect(box.translated(1, 1));
    if (title().isEmpty())
        return;
    const QRect caption(6, 0, fm.horizontalAdvance(title()) + 6, fm.height());
    // Filling the caption's box with the window colour erases the two lines behind the text.
    painter.fillRect(caption, back);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
}
