/*
 * Follows a FileList's first entry as a path and folder. It reads the entry again on every insert,
 * removal or reset, and signals only when the entry differs from the one last kept.
 */
#include "FirstOfFileList.h"

#include "FileList.h"

FirstOfFileList::FirstOfFileList(const FileList &list, QObject *parent) : FirstListedFile(parent), m_list(list)
{
    connect(&list, &FileList::inserted, this, &FirstOfFileList::follow);
    connect(&list, &FileList::removed, this, &FirstOfFileList::follow);
    connect(&list, &FileList::reset, this, &FirstOfFileList::follow);
    // Reads the list once here, so that m_first holds its first file before any change arrives.
    follow();
}

void FirstOfFileList::follow()
{
    // Files added behind the first one change nothing the preview shows.
    std::optional<ListedFile> first;
    if (!m_list.isEmpty())
        first = ListedFile{m_list.at(0).path, m_list.at(0).folder};
    // An empty list gives no value, and two empty lists count as equal, so no signal is sent.
    if (first == m_first)
        return;
    m_first = first;
    emit firstListedFileChanged();
}
