#include "FileList.h"

#include <algorithm>
#include <functional>

const QString FileList::TooManyFilesText = QStringLiteral("TOO MANY FILES!(MAX=%1)").arg(MaxFiles);

FileList::FileList(QObject *parent) : QObject(parent) {}

qsizetype FileList::append(const QStringList &paths, const QString &folder)
{
    const qsizetype taken = std::min(paths.size(), qsizetype(std::max(room(), 0)));
    if (taken == 0)
        return 0;
    // One announcement for the whole batch: a view lays itself out once, not once per file.
    emit aboutToInsert(count(), count() + int(taken) - 1);
    m_entries.reserve(m_entries.size() + taken);
    for (qsizetype i = 0; i < taken; ++i) {
        const QString &path = paths.at(i);
        m_entries.append({path, folder});
    }
    emit inserted();
    return taken;
}

void FileList::remove(QList<int> rows)
{
    // From the bottom up, a run of neighbouring rows at a time, so the rows still to remove keep their
    // numbers and a whole selection goes in one step.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (qsizetype i = 0; i < rows.size();) {
        const int last = rows.at(i);
        int first = last;
        while (++i < rows.size() && rows.at(i) == first - 1)
            first = rows.at(i);
        if (first < 0 || last >= count())
            continue;
        emit aboutToRemove(first, last);
        m_entries.remove(first, last - first + 1);
        emit removed();
    }
}

void FileList::clear()
{
    emit aboutToReset();
    m_entries.clear();
    emit reset();
}
