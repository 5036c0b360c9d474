#pragma once

#include "BatchCommandLine.h"

#include <QByteArray>
#include <QByteArrayView>

// Which machine converts a file when N share one library (--shard K/N). The choice rests on the file's path
// below the folder it was searched in, never on the machine, the order of the files or where the library is
// mounted, so that N machines with shards 0 to N-1 convert every file exactly once.
namespace ShardChoice {

// FNV-1a, 64 bits: a fixed hash, the same on every machine and in every later version.
quint64 Fnv1a64(QByteArrayView bytes);

// The bytes the hash is taken of: the path below root, without a leading separator, for a file a folder
// search found; for a file named on its own (no root) its file name.
QByteArray Key(const QByteArray &path, const QByteArray &root);

// The shard that key falls into of count shards.
quint32 ShardOf(QByteArrayView key, quint32 count);

inline bool Belongs(const QByteArray &path, const QByteArray &root, const Shard &shard)
{
    return ShardOf(Key(path, root), shard.count) == shard.index;
}

} // namespace ShardChoice
