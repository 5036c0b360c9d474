#pragma once

#include <QAbstractListModel>

class DoneList;

// Shows a DoneList: one row per entry, its line as the text and its reason as the tool tip.
class DoneListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit DoneListModel(const DoneList &done, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const DoneList &m_done;
};
