/*
 * Keeps ended files in order, wrapping each non-empty append or clear in one pair of signals that
 * a model turns into rows.
 */
#include "DoneList.h"

DoneList::DoneList(QObject *parent) : QObject(parent) {}

void DoneList::append(const QList<DoneEntry> &entries)
{
    if (entries.isEmpty())
        return;
    const int first = count();
    emit aboutToInsert(first, first + int(entries.size()) - 1);
    m_entries.append(entries);
    emit inserted();
}

void DoneList::clear()
{
    if (m_entries.isEmpty())
        return;
    emit aboutToReset();
    m_entries.clear();
    emit reset();
}
