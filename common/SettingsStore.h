#pragma once

#include "SettingsFile.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// Files that exist but could not be read, with the reason. The object that owns the program's stores keeps
// one and gives it to each of them: no store writes to such a file until that object goes, so that the
// settings a person cannot see now are not destroyed.
class UnreadableFiles
{
public:
    QString reasonFor(const QString &path) const { return m_reasons.value(path); }
    void remember(const QString &path, const QString &reason) { m_reasons.insert(path, reason); }

private:
    QHash<QString, QString> m_reasons;
};

// Per-user settings: one INI file per application in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), the section as the INI group, the key as the key.
// Values are kept exactly (no trimming, tabs literal; backslashes and control characters escaped so no
// value can break the file). A write changes the line of its key and nothing else: every other byte of the
// file stays as it was, invalid UTF-8 and lines of other programs included, and a write of the value a key
// already holds writes nothing. Each write re-reads the file when it changed on disk and replaces it whole
// (SettingsFile::Replace): through a symbolic link, with its mode, never when it is read-only. How far a
// write reaches is the caller's choice (SettingsFile::Durability). An InPlace store writes a changed line over
// its old bytes when it fits the room the line had: each line of the section it writes is followed by a
// comment line of blanks that keeps room for a longer value, and the file is replaced only when a line
// outgrows its room (every line of that section then gets more), or a key is new and its section is not the
// last one. A write of one line is one write call, so the file is whole at every moment.
// A file that exists but cannot be read (no permission, no regular file, too large) is left alone by the
// stores that share its UnreadableFiles: the program then runs on the defaults without destroying it.
class SettingsStore
{
public:
    // Without unreadable, the store remembers unreadable files for itself.
    explicit SettingsStore(const QString &application, const QString &configDirectory = defaultConfigDirectory(),
                           SettingsFile::Durability durability = SettingsFile::Durability::Durable,
                           std::shared_ptr<UnreadableFiles> unreadable = {});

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
        qint64 offset = 0; // where it starts in the file
    };
    // The lines from one section line (or the start of the file) to the next.
    struct Block
    {
        bool hasName = false;
        QString name;
        QList<Line> lines; // the section line first, when there is one
    };
    struct Position
    {
        Block *block = nullptr;
        qsizetype line = -1;
    };

    void refresh() const;
    void parse(const QByteArray &data) const;
    bool save();
    Position find(const QString &section, const QString &key) const;
    Line *findLine(const QString &section, const QString &key) const;
    bool change(const QString &section, const QString &key, const QString &text);
    static QByteArray entryLine(const QString &key, const QString &value);
    // InPlace: the write done without replacing the file, or nothing when the file must be replaced.
    std::optional<bool> writeInPlace(const QString &section, const QString &key, const QString &value);
    bool writeRecord(qint64 offset, const QByteArray &record);
    void makeRoom(const QString &section);
    void noteLineSize(qsizetype size);

    // Where each key's line is, by section and key: the last line of a key, as find() tells it.
    using Index = QHash<std::pair<QString, QString>, std::pair<qsizetype, qsizetype>>;
    mutable Index m_index;
    mutable bool m_indexed = false;

    QString m_path;
    QByteArray m_encodedPath;
    SettingsFile::Durability m_durability;
    std::shared_ptr<UnreadableFiles> m_unreadable;
    QString m_lastError;
    mutable QString m_readError;
    mutable QList<Block> m_blocks;
    mutable SettingsFile::Stamp m_loaded;
    mutable bool m_everLoaded = false;
    // InPlace: the file open for writing, and the room each line of a section gets when it is laid out.
    UniqueFd m_file;
    SettingsFile::Stamp m_fileStamp;
    qsizetype m_room = 0;
};
