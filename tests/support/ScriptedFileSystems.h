#pragma once

#include "FileSystems.h"

#include <QList>
#include <QPair>

// File systems as a test sets them: a folder at or below a given one is on its file system (the longest given
// folder counts); anything else on an ext4 that tells letter case apart.
class ScriptedFileSystems final : public FileSystems
{
public:
    void mount(const QString &folder, const QString &type, bool caseInsensitive)
    {
        m_mounts.append({folder, {type, caseInsensitive}});
    }

    FolderFileSystem of(const QString &folder) const override
    {
        FolderFileSystem found{QStringLiteral("ext4"), false};
        qsizetype longest = -1;
        for (const auto &[mount, fileSystem] : m_mounts) {
            const bool below = folder == mount || folder.startsWith(mount.endsWith(u'/') ? mount : mount + u'/');
            if (below && mount.size() > longest) {
                longest = mount.size();
                found = fileSystem;
            }
        }
        return found;
    }

private:
    QList<QPair<QString, FolderFileSystem>> m_mounts;
};
