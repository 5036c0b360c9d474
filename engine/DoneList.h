#pragma once

#include "DoneEntry.h"

#include <QList>
#include <QObject>

// The files of the run in progress, or of the last one, as they ended, in the order they ended. Shaped like
// the file list: each change is announced before and after, one notification a batch, so that a model can
// show it.
class DoneList : public QObject
{
    Q_OBJECT

public:
    explicit DoneList(QObject *parent = nullptr);

    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const DoneEntry &at(int row) const { return m_entries.at(row); }
    const QList<DoneEntry> &entries() const { return m_entries; }

    void append(const QList<DoneEntry> &entries);
    void append(const DoneEntry &entry) { append(QList<DoneEntry>{entry}); }
    void clear();

signals:
    void aboutToInsert(int first, int last);
    void inserted();
    void aboutToReset();
    void reset();

private:
    QList<DoneEntry> m_entries;
};
