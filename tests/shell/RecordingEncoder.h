/*
 * Writes a shell script named mp3enc into a folder. When run, the script records its working
 * directory and then each argument, each followed by a NUL, in a .tmp file and renames that onto
 * recordPath, so a reader finds either no record or a whole one. ReadRecord splits the record back
 * into parts.
 */
#pragma once

#include <QByteArrayList>
#include <QFile>
#include <QTest>

// A stand-in encoder in directory that records its working directory and arguments, NUL-separated, in
// recordPath.
inline void WriteRecordingEncoder(const QString &directory, const QString &recordPath)
{
    QFile script(directory + QStringLiteral("/mp3enc"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\0' \"$PWD\" \"$@\" > '" + QFile::encodeName(recordPath) + ".tmp'\nmv '" +
                 QFile::encodeName(recordPath) + ".tmp' '" + QFile::encodeName(recordPath) + "'\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

inline QByteArrayList ReadRecord(const QString &recordPath)
{
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList parts = file.readAll().split('\0');
    // The NUL after the final part leaves one empty piece at the end; only that piece is dropped,
    // so an empty argument earlier in the list still shows.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}
