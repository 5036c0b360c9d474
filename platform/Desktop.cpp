#include "Desktop.h"

#include <QRegularExpression>

namespace Platform {

int ShellOpen(Desktop &desktop, const QString &target)
{
    // A target with a scheme ("mailto:") is a link; anything else is a path, taken literally so that
    // "#", "?" or "%" in a file name stay part of the name.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const QUrl url = scheme.match(target).hasMatch() ? QUrl(target) : QUrl::fromLocalFile(target);
    return desktop.openUrl(url) ? 0 : ShellOpenError;
}

} // namespace Platform
