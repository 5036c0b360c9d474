#pragma once

#include "SettingsFile.h"
#include "SettingsStore.h"
#include "SettingsTable.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The program's settings: one object, made once at start-up and handed to whoever reads or writes a key. Keys
// are the typed rows of SettingsTable.h: value() gives an absent key's default from the table, setValue() and
// write() store through the table's format and announce each key whose stored text changed. The options file
// reaches the disk as the maker chose (the program: Durable); files that could not be read are remembered here,
// so that no store of this object writes to them while it lives.
class Settings : public QObject
{
    Q_OBJECT

public:
    explicit Settings(const QString &configDirectory = {},
                      SettingsFile::Durability durability = SettingsFile::Durability::Durable,
                      QObject *parent = nullptr);

    // The folder of the settings files, never empty.
    QString configDirectory() const { return m_configDirectory; }
    // Another application's file in the same folder, with its own durability, sharing the memory of
    // unreadable files.
    std::unique_ptr<SettingsStore> openStore(const QString &application, SettingsFile::Durability durability) const;

    template<typename T> T value(const SettingKey<T> &key) const
    {
        QString text;
        return storedText(key.row, text) ? key.parse(text) : key.fallback;
    }
    // The stored value of a key; none when the key is absent.
    template<typename T> std::optional<T> storedValue(const SettingKey<T> &key) const
    {
        QString text;
        return storedText(key.row, text) ? std::optional<T>(key.parse(text)) : std::nullopt;
    }
    // False when the file could not be written; the file then stays as it was.
    template<typename T> bool setValue(const SettingKey<T> &key, const T &value) { return write({Stored(key, value)}); }
    // Several keys in one change of the file, in this order: all of them are written, or none. A key that is
    // not in the table is refused, and nothing is written.
    bool write(const QList<SettingValue> &values);

    QString filePath() const { return m_options.filePath(); }
    // Why the last write failed, with the file's path; why the file could not be read, empty when it was.
    QString lastError() const { return m_lastError.isEmpty() ? m_options.lastError() : m_lastError; }
    QString readError() const { return m_options.readError(); }

signals:
    // A key's stored text changed through this object.
    void changed(Setting key);

private:
    // The stored text of a key; false when it is absent.
    bool storedText(const SettingRow &row, QString &text) const;

    QString m_configDirectory;
    std::shared_ptr<UnreadableFiles> m_unreadable;
    SettingsStore m_options;
    QString m_lastError;
};
