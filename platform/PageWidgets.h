#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The look every page shares, and the small builders that give a control its name, caption and place.
namespace PageWidgets {

// The pages, their frames and their button faces.
inline const QColor PageColour(192, 192, 255);
// The quick "Convert" button of the Files page stands out a little.
inline const QColor QuickStartColour(128, 128, 255);
// The filled part of both progress bars.
inline const QColor BarColour(0, 0, 192);

// Sets one colour of the widget's palette.
void Fill(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// A button with its object name (the control's name), caption, tool tip and face; place in pixels, empty
// when a layout of the page places it later.
QPushButton *Button(const QString &name, const QString &caption, QWidget *parent, const QRect &place = {},
                    const QString &toolTip = {}, const QColor &face = PageColour);

// A transparent label with its object name and caption.
QLabel *Label(const QString &name, const QString &caption, QWidget *parent, const QRect &place = {});

} // namespace PageWidgets
