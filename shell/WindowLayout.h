#pragma once

#include <QSize>

class QFrame;

// How each page grows with the window: the lists take the room, the controls around them keep their places
// beside or below them, the About page keeps its drawing in the middle.
namespace WindowLayout {

// The window's smallest size, where every control stands at its designed place.
inline constexpr QSize Smallest(524, 370);

// Anchors the controls of the four pages (Files, Setting, Convert, About) to their page.
void AnchorPages(QFrame *files, QFrame *setting, QFrame *convert, QFrame *about);

} // namespace WindowLayout
