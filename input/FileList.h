#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One entry of the file list.
struct FileEntry
{
    QString path;
    // The folder that "Add Directory..." or a dropped folder searched to find the file (not the sub-folder
    // it lies in), ending in a separator; empty for a file picked or dropped on its own.
    QString folder;

    bool operator==(const FileEntry &) const = default;
};

// The files to convert, in their order. The list never holds more than MaxFiles entries, whichever way
// they arrive (picker, folder search, drop): append takes what fits and says how much that was.
// Each change is announced before and after, so that a model can show the list.
class FileList : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxFiles = 30000;
    // What the person is told when files did not fit.
    static const QString TooManyFilesText;

    explicit FileList(QObject *parent = nullptr);

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const FileEntry &at(int row) const { return m_entries.at(row); }
    const QList<FileEntry> &entries() const { return m_entries; }
    // How many more entries fit.
    int room() const { return MaxFiles - count(); }
    bool isFull() const { return room() <= 0; }

    // Appends paths in their order, all found under folder (empty for files added on their own), as far
    // as they fit; returns how many were taken.
    qsizetype append(const QStringList &paths, const QString &folder = {});
    // Removes the entries of the given rows (any order, each once); the others keep their order.
    void remove(QList<int> rows);
    void clear();

signals:
    void aboutToInsert(int first, int last);
    void inserted();
    void aboutToRemove(int first, int last);
    void removed();
    void aboutToReset();
    void reset();

private:
    QList<FileEntry> m_entries;
};
