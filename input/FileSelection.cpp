/*
 * Splits the result buffer of a one-string multi-select file dialog into the folder and the names
 * picked there.
 */
#include "FileSelection.h"

FileSelection ParseMultiSelect(const QString &result, const QString &currentDirectory, QChar separator)
{
    if (result.size() < currentDirectory.size())
        return {};
    QString text = result.mid(currentDirectory.size());
    // Two NULs in a row end the names; e.g. "\0a\0b\0\0junk" after the folder is cut to "\0a\0b".
    const qsizetype end = text.indexOf(QString(2, QChar(u'\0')));
    if (end < 0)
        return {};
    text.truncate(end);
    if (text.isEmpty())
        return {}; // no name at all: nothing to take

    FileSelection selection;
    // No leading NUL means a single full path, whose rest after the folder is one name, possibly
    // led by a separator.
    if (text.front() != QChar(u'\0')) {
        if (text.startsWith(separator))
            text.remove(0, 1);
        selection.names.append(text);
    } else {
        // Each NUL opens a new name. The text starts with a NUL, so names.last() exists whenever a
        // character is appended; "\0a\0b" gives "a" and "b".
        for (const QChar c : std::as_const(text)) {
            if (c == QChar(u'\0'))
                selection.names.append(QString());
            else
                selection.names.last().append(c);
        }
    }
    selection.directory = FileSystem::WithTrailingSeparator(currentDirectory, separator);
    return selection;
}
