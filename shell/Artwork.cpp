#include "Artwork.h"

#include <QDirIterator>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

// The pictures live in a static library; make sure the linker keeps them.
static void initResources()
{
    Q_INIT_RESOURCE(corvalen);
}

namespace {

void ensureResources()
{
    static const bool initialised = (initResources(), true);
    Q_UNUSED(initialised);
}

} // namespace

QIcon Artwork::icon()
{
    ensureResources();
    QIcon icon;
    QDirIterator renderings(u":/corvalen/icons"_s, QDir::Files);
    while (renderings.hasNext())
        icon.addFile(renderings.next());
    return icon;
}

QPixmap Artwork::picture(const QString &name)
{
    ensureResources();
    // The screen of the highest scale decides: the picture then stays sharp on whichever screen the window
    // goes to, and where the scale is lower it is only drawn smaller.
    const bool sharp = qGuiApp->devicePixelRatio() > 1.0;
    QPixmap pixmap(u":/corvalen/%1%2.png"_s.arg(name, sharp ? u"@2x"_s : QString()));
    pixmap.setDevicePixelRatio(sharp ? 2.0 : 1.0);
    return pixmap;
}
