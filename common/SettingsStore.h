#pragma once

#include "SettingsFile.h"

#include <QList>
#include <QString>

#include <utility>

// Per-user settings: one INI file per application in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), the section as the INI group, the key as the key.
// Values are kept exactly (no trimming, tabs literal; backslashes and control characters escaped so no
// value can break the file). A write changes the line of its key and nothing else: every other byte of the
// file stays as it was, invalid UTF-8 and lines of other programs included, and a write of the value a key
// already holds writes nothing. Each write re-reads the file when it changed on disk and replaces it whole
// (SettingsFile::Replace): through a symbolic link, with its mode, never when it is read-only. The options
// file reaches the disk at every write; the run trace's file only the operating system, which is enough for
// a trail that must survive a crash of the program and must cost little.
// A file that exists but cannot be read (no permission, no regular file, too large) is left alone by every
// store of this program until it ends: the program then runs on the defaults without destroying it.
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
    // Several keys of one section in one change of the file: all of them are written, or none.
    bool write(const QString &section, const QList<std::pair<QString, QString>> &values);
    // Removes a section with all its keys; false when it did not exist or the file could not be written.
    bool deleteSection(const QString &section);
    // Forces the file to the disk.
    bool flush();
    // Why the last failed write or flush failed, with the file's path; empty before any failure.
    QString lastError() const;
    // Why the existing file could not be read, with its path; empty when it was read or does not exist.
    QString readError() const;

private:
    // One line of the file as it was read or written, with its line end.
    struct Line
    {
        QByteArray bytes;
        QString key; // empty for a line that holds no key
        QString value;
    };
    // The lines from one section line (or the start of the file) to the next.
    struct Block
    {
        bool hasName = false;
        QString name;
        QList<Line> lines; // the section line first, when there is one
    };

    void refresh() const;
    void parse(const QByteArray &data) const;
    bool save();
    Line *findLine(const QString &section, const QString &key) const;
    bool change(const QString &section, const QString &key, const QString &text);
    static QByteArray entryLine(const QString &key, const QString &value);

    QString m_path;
    QByteArray m_encodedPath;
    SettingsFile::Durability m_durability;
    QString m_lastError;
    mutable QString m_readError;
    mutable QList<Block> m_blocks;
    mutable SettingsFile::Stamp m_loaded;
    mutable bool m_everLoaded = false;
};
