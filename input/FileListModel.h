#pragma once

#include <QAbstractListModel>

class FileList;

// Shows a FileList: one row per entry, its path as the text and the tool tip; the file's name and its folder
// apart, for a view that shows the name first.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        FileNameRole = Qt::UserRole, // the name after the last separator
        FolderRole,                  // the rest, without its last separator ("/" for a file in the root)
    };

    explicit FileListModel(const FileList &files, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const FileList &m_files;
};
