/*
 * Exposes a FileList to Qt views as a flat list model. The list's insert, remove and reset signals
 * are forwarded to the matching begin and end calls, so attached views stay in step with it. data
 * splits each entry's path at its last '/' into a name role and a folder role for the delegate.
 */
#include "FileListModel.h"

#include "FileList.h"

FileListModel::FileListModel(const FileList &files, QObject *parent) : QAbstractListModel(parent), m_files(files)
{
    // The list must send each about-to signal before it changes and the matching done signal
    // after, in pairs, because begin and end must bracket the change; first and last are inclusive
    // rows.
    connect(&files, &FileList::aboutToInsert, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&files, &FileList::inserted, this, &FileListModel::endInsertRows);
    connect(&files, &FileList::aboutToRemove, this,
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(&files, &FileList::removed, this, &FileListModel::endRemoveRows);
    connect(&files, &FileList::aboutToReset, this, &FileListModel::beginResetModel);
    connect(&files, &FileList::reset, this, &FileListModel::endResetModel);
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_files.count();
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes of other models, out-of-range rows and child indexes before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileEntry &entry = m_files.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return entry.path;
    case FileNameRole:
        // With no '/', lastIndexOf gives -1 and mid(0) returns the whole path; "/a/b.txt" gives
        // "b.txt".
        return entry.path.mid(entry.path.lastIndexOf(u'/') + 1);
    case FolderRole: {
        const qsizetype slash = entry.path.lastIndexOf(u'/');
        // For "/a/b.txt" slash is 2 and the folder is "/a"; for "/b.txt" slash is 0 and the root
        // stays "/"; a path without '/' has no folder.
        return slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : entry.path.left(slash);
    }
    default:
        return {};
    }
}

Qt::ItemFlags FileListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows can be selected for Remove, but have no editable or drag flags.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
