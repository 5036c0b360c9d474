#pragma once

#include "UniqueFd.h"

#include <QByteArray>
#include <QString>

// The file work of the settings store, on plain paths and bytes: it reads only what is safe to read, and it
// replaces a file so that its path holds the old or the new complete file at every moment.
namespace SettingsFile {

// A settings file is a few kilobytes; anything past this is no settings file, and is neither read nor replaced.
inline constexpr qint64 MaximumSize = 4 * 1024 * 1024;

// What tells that a file changed on the disk (through symbolic links).
struct Stamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = -1;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Stamp &) const = default;
};
Stamp StampOf(const QByteArray &path);
// The same of an open file: after a write through fd it tells what the next look at the path will see.
Stamp StampOf(int fd);

struct ReadResult
{
    enum class State { Absent, Read, Unreadable };
    State state = State::Absent;
    QByteArray data;
    QString reason; // for Unreadable: why, with the path
};
// Reads a regular file of at most MaximumSize bytes. A FIFO, a device, a folder or a larger file is
// Unreadable without being read, so that nothing can block or exhaust the program.
ReadResult Read(const QByteArray &path);

enum class Durability {
    Durable, // the new file and its folder reach the disk before the call returns: old or new after a power loss
    Fast,    // the new file reaches the operating system: old or new after a crash of the program
    // As Fast, but a changed line is written over its old bytes where it fits (one write of its own size), so
    // that a frequent writer pays for its line, not for the file. Only the store knows the lines: Replace
    // treats it as Fast.
    InPlace,
};

// Writes data to a new file in the folder of the file that path names (through symbolic links, which stay),
// with that file's mode and owner where it exists, and puts it in place of that file. A read-only file, or
// something that is no regular file, is left as it is. Returns the reason of a failure, empty on success.
QString Replace(const QByteArray &path, const QByteArray &data, Durability durability);

// The file that path names opened for writing in place, under the rules Replace follows: a regular file that
// is not read-only. An invalid descriptor when it may not be written; reason then says why.
UniqueFd OpenForUpdate(const QByteArray &path, QString &reason);
// Writes all of data at offset with one call where the system allows. Returns the reason of a failure.
QString WriteAt(int fd, qint64 offset, const QByteArray &data, const QByteArray &path);

// Forces the file that path names and its folder to the disk. Returns the reason of a failure.
QString Sync(const QByteArray &path);

} // namespace SettingsFile
