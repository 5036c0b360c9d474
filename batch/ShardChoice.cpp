/*
 * Chooses a file's shard by hashing a key with FNV-1a and taking the remainder by the shard count.
 * The key is the path below the search root, or the file name when the path has no root or lies
 * outside it.
 */
#include "ShardChoice.h"

namespace ShardChoice {

quint64 Fnv1a64(QByteArrayView bytes)
{
    quint64 hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= quint64(static_cast<unsigned char>(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

QByteArray Key(const QByteArray &path, const QByteArray &root)
{
    QByteArrayView folder(root);
    while (folder.endsWith('/'))
        folder.chop(1);
    // A root of "/" chops to nothing, and every absolute path lies below it.
    if (!root.isEmpty() && path.startsWith(folder) && path.sliced(folder.size()).startsWith('/')) {
        QByteArrayView below = QByteArrayView(path).sliced(folder.size());
        while (below.startsWith('/'))
            below = below.sliced(1);
        return below.toByteArray();
    }
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

quint32 ShardOf(QByteArrayView key, quint32 count)
{
    return count == 0 ? 0 : quint32(Fnv1a64(key) % count);
}

} // namespace ShardChoice
