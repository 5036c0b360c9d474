#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures, rendered from their SVG sources by the build: each for scale 1 and 2, the icon at
// every size a window asks for.
namespace Artwork {

// The program's icon, for the window and the taskbar.
QIcon icon();

// The picture `name` ("background", "logo") at the size of the control that shows it: the rendering for
// scale 2 wherever a screen has a scale above 1, marked with its ratio so that its logical size stays.
QPixmap picture(const QString &name);

// The picture made larger without distorting anything drawn on it: the column at stretch.x() and the row at
// stretch.y() (logical pixels, where the drawing is plain) are repeated until it has the size asked for; the
// rest keeps its size. A size below the picture's gives the picture itself.
QPixmap grown(const QPixmap &picture, QSize size, QPoint stretch);

} // namespace Artwork
