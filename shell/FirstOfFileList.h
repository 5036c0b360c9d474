#pragma once

#include "FirstListedFile.h"

class FileList;

// The Files page's list as the "Output names" preview sees it: its first file, and a word when that changes.
class FirstOfFileList final : public FirstListedFile
{
    Q_OBJECT

public:
    explicit FirstOfFileList(const FileList &list, QObject *parent = nullptr);

    std::optional<ListedFile> firstListedFile() const override { return m_first; }

private:
    void follow();

    const FileList &m_list;
    std::optional<ListedFile> m_first;
};
