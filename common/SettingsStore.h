#pragma once

#include <QList>
#include <QString>

// Per-user settings: one INI file per application in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), the section as the INI group, the key as the key.
// Values are kept exactly (no trimming, tabs literal; backslashes and control characters escaped so no
// value can break the file). Every write re-reads the file when it changed on disk, writes a temporary
// file beside it and renames it into place: the value reaches the operating system before the caller
// goes on, so a crash keeps it. Only flush() also forces the file to the disk.
class SettingsStore
{
public:
    explicit SettingsStore(const QString &application, const QString &configDirectory = defaultConfigDirectory());

    static QString defaultConfigDirectory();
    QString filePath() const;

    // The stored text, or fallback when the key is absent or the file cannot be read.
    QString read(const QString &section, const QString &key, const QString &fallback = {}) const;
    bool contains(const QString &section, const QString &key) const;
    // False when the file could not be written; the previous file then stays as it was.
    bool write(const QString &section, const QString &key, const QString &value);
    // Removes a section with all its keys; false when it did not exist or the file could not be written.
    bool deleteSection(const QString &section);
    // Forces the file to the disk.
    bool flush();
    // Why the last failed write or flush failed, with the file's path; empty before any failure.
    QString lastError() const;

private:
    struct Entry
    {
        QString key;
        QString value;
        QByteArray line; // as written to the file; kept, so a write of one key serialises nothing else
    };
    struct Section
    {
        QString name;
        QList<Entry> entries;
    };
    struct FileStamp
    {
        bool exists = false;
        qint64 size = -1;
        qint64 modifiedNs = -1;
        quint64 inode = 0;
        bool operator==(const FileStamp &) const = default;
    };

    FileStamp stamp() const;
    void refresh() const;
    bool save();
    Section *findSection(const QString &name) const;
    static QByteArray entryLine(const QString &key, const QString &value);

    void fail(const QString &what, int error);

    QString m_path;
    QString m_lastError;
    mutable QList<Section> m_sections;
    mutable FileStamp m_loaded;
};
