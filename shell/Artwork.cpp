#include "Artwork.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QPainter>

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

QPixmap Artwork::grown(const QPixmap &picture, QSize size, QPoint stretch)
{
    const qreal ratio = picture.devicePixelRatio();
    const QSize original = picture.deviceIndependentSize().toSize();
    const QSize extra = (size - original).expandedTo(QSize(0, 0));
    if (extra.isEmpty())
        return picture;
    QPixmap result(original * ratio + extra * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // Three spans each way in logical pixels: before the repeated line, the line grown by extra, after it.
    const int columns[4] = {0, stretch.x(), stretch.x() + 1, original.width()};
    const int rows[4] = {0, stretch.y(), stretch.y() + 1, original.height()};
    const int columnGrowth[3] = {0, extra.width(), 0};
    const int rowGrowth[3] = {0, extra.height(), 0};
    int top = 0;
    for (int r = 0; r < 3; ++r) {
        const int height = rows[r + 1] - rows[r] + rowGrowth[r];
        int left = 0;
        for (int c = 0; c < 3; ++c) {
            const int width = columns[c + 1] - columns[c] + columnGrowth[c];
            const QRectF source(columns[c] * ratio, rows[r] * ratio, (columns[c + 1] - columns[c]) * ratio,
                                (rows[r + 1] - rows[r]) * ratio);
            if (width > 0 && height > 0 && !source.isEmpty())
                painter.drawPixmap(QRectF(left, top, width, height), picture, source);
            left += width;
        }
        top += height;
    }
    return result;
}
