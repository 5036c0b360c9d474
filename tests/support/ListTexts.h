#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QStringList>

// The texts of a list's rows, top to bottom: what the file, folder and done lists show.
inline QStringList ListTexts(const QAbstractItemView *list)
{
    QStringList texts;
    const QAbstractItemModel *model = list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        texts.append(model->index(i, 0).data(Qt::DisplayRole).toString());
    return texts;
}

inline int RowCount(const QAbstractItemView *list)
{
    return list->model()->rowCount();
}

// What a row shows when the pointer rests on it.
inline QString ToolTipAt(const QAbstractItemView *list, int row)
{
    return list->model()->index(row, 0).data(Qt::ToolTipRole).toString();
}
