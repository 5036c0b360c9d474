#pragma once

#include <QAbstractListModel>

class FileList;

// Shows a FileList: one row per entry, its path as the text.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit FileListModel(const FileList &files, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const FileList &m_files;
};
