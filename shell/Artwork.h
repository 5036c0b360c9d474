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

} // namespace Artwork
