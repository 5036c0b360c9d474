#include "DoneListModel.h"

#include "DoneList.h"

DoneListModel::DoneListModel(const DoneList &done, QObject *parent) : QAbstractListModel(parent), m_done(done)
{
    connect(&done, &DoneList::aboutToInsert, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&done, &DoneList::inserted, this, &DoneListModel::endInsertRows);
    connect(&done, &DoneList::aboutToReset, this, &DoneListModel::beginResetModel);
    connect(&done, &DoneList::reset, this, &DoneListModel::endResetModel);
}

int DoneListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_done.count();
}

QVariant DoneListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DoneEntry &entry = m_done.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.text();
    case Qt::ToolTipRole:
        return entry.toolTip();
    default:
        return {};
    }
}

Qt::ItemFlags DoneListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}
