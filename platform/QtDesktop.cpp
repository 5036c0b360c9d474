/*
 * Hands the URL to QDesktopServices and reports whether the desktop opened it.
 */
#include "Desktop.h"

#include <QDesktopServices>

namespace Platform {

bool QtDesktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace Platform
