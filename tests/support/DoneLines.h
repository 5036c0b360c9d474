#pragma once

#include "DoneListModel.h"

#include <QAbstractItemView>
#include <QStringList>
#include <QTreeView>

// The done list's entries as the lines they always were ("Skip:...", "Error:...", the output), top to bottom.
inline QStringList DoneLines(const QAbstractItemView *done)
{
    QStringList lines;
    const QAbstractItemModel *model = done->model();
    for (int i = 0; i < model->rowCount(); ++i)
        lines.append(model->index(i, 0).data(DoneListModel::LineRole).toString());
    return lines;
}

// Why an entry failed, or the encoder's note on a converted one: what the line's tool tip always said.
inline QString DoneReasonAt(const QAbstractItemView *done, int row)
{
    return done->model()->index(row, 0).data(DoneListModel::ReasonRole).toString();
}
