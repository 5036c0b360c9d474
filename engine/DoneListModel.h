#pragma once

#include "DoneEntry.h"

#include <QAbstractTableModel>
#include <QVariant>

class DoneList;

// Shows a DoneList as a table: the file, how it ended and why. Each row also keeps the line the list always
// showed ("Skip:..." / "Error:...") and its old tool tip, for whoever reads the list as lines.
class DoneListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        FileColumn,
        ResultColumn,
        ReasonColumn,
        ColumnCount,
    };
    enum Role {
        LineRole = Qt::UserRole + 1, // DoneEntry::text()
        ReasonRole,                  // DoneEntry::toolTip()
        PathRole,                    // the output's path, else the input's
        OpensRole,                   // DoneEntry::opens()
    };

    explicit DoneListModel(const DoneList &done, QObject *parent = nullptr);

    // The pictures beside "Converted", "Failed" and "Skipped" (icons, handed in by whoever draws them).
    void setOutcomeDecorations(const QVariant &converted, const QVariant &failed, const QVariant &skipped);

    static QString outcomeText(DoneEntry::Outcome outcome);
    // The path a row stands for: its output where there is one, else its input.
    static QString pathOf(const DoneEntry &entry);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const DoneList &m_done;
    QVariant m_decorations[3];
};
