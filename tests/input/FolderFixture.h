#pragma once

#include "DirectoryLister.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <unistd.h>

// A folder tree made on disk for one test: files are empty, links are real symbolic links.
class FolderTree
{
public:
    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.path() + u'/' + relative; }

    bool file(const QString &relative)
    {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile f(path(relative));
        return f.open(QIODevice::WriteOnly);
    }
    bool folder(const QString &relative) { return QDir().mkpath(path(relative)); }
    bool link(const QString &relative, const QString &target)
    {
        return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path(relative)).constData()) == 0;
    }

private:
    QTemporaryDir m_dir;
};

// The real listing with failures injected on chosen paths, and a look at every listing started.
class ScriptedLister final : public Platform::DirectoryLister
{
public:
    enum Operation { SubFolderListing, FileListing, Attributes };
    struct Failure
    {
        Operation operation;
        QString path; // as the search passes it
        int error;
        int times = 1;
    };

    QList<Failure> failures;
    // Runs before each listing starts: operation, folder.
    std::function<void(Operation, const QString &)> beforeListing;
    // Names handed out by file listings so far.
    int filesListed = 0;

    int startListing(const QString &directory, const QString &pattern, int mask) override
    {
        const Operation operation = (mask & Platform::AttributeDirectory) ? SubFolderListing : FileListing;
        if (beforeListing)
            beforeListing(operation, directory);
        m_failed = false;
        m_operation = operation;
        if (const int error = takeFailure(operation, directory)) {
            m_failed = true; // a failed start ends the previous listing too
            return error;
        }
        return m_real.startListing(directory, pattern, mask);
    }
    bool nextName(QString &name) override
    {
        const bool listed = !m_failed && m_real.nextName(name);
        if (listed && m_operation == FileListing)
            ++filesListed;
        return listed;
    }
    QList<Platform::UnlistedName> unlistedNames() const override
    {
        return m_failed ? QList<Platform::UnlistedName>{} : m_real.unlistedNames();
    }
    int attributes(const QString &path, int &attributes) override
    {
        if (const int error = takeFailure(Attributes, path))
            return error;
        return m_real.attributes(path, attributes);
    }
    bool folderIdentity(const QString &path, Platform::FolderIdentity &identity) override
    {
        return m_real.folderIdentity(path, identity);
    }

private:
    int takeFailure(Operation operation, const QString &path)
    {
        for (Failure &f : failures) {
            if (f.operation == operation && f.path == path && f.times > 0) {
                --f.times;
                return f.error;
            }
        }
        return 0;
    }

    Platform::PosixDirectoryLister m_real;
    Operation m_operation = FileListing;
    bool m_failed = false;
};
