/*
 * Builds page controls with their object name, caption and, when given, a tool tip and a fixed
 * place; Fill tints one palette role. Each widget is made under the given parent, which deletes it
 * with itself.
 */
#include "PageWidgets.h"

#include <QLabel>
#include <QPushButton>

namespace PageWidgets {

void Fill(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    // Copying the widget's own palette keeps every other role as it was; only the one role
    // changes.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

QPushButton *Button(const QString &name, const QString &caption, QWidget *parent, const QRect &place,
                    const QString &toolTip, const QColor &face)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    if (!place.isNull())
        button->setGeometry(place);
    Fill(button, QPalette::Button, face);
    return button;
}

QLabel *Label(const QString &name, const QString &caption, QWidget *parent, const QRect &place)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    if (!place.isNull())
        label->setGeometry(place);
    return label;
}

} // namespace PageWidgets
