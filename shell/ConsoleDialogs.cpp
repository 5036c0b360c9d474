#include "ConsoleDialogs.h"

#include <cstdio>

Platform::Answer ConsoleDialogs::messageBox(QWidget *, const QString &text, Platform::MessageStyle,
                                            const QString &title)
{
    QString line = (title.isEmpty() ? Platform::ApplicationTitle : title) + u' ' + text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fprintf(stderr, "corvalen: %s\n", line.toLocal8Bit().constData());
    return Platform::Answer::Ok;
}
