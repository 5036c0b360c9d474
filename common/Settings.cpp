/*
 * Wraps one SettingsStore for the options file and checks each write against SettingsTable: every
 * key must be a row of the table and all keys of one write must share a section, so that a single
 * store call writes them. Reads go through storedText, which tells an absent key from an empty
 * one. changed is emitted only after the store write succeeds, and only for keys whose text
 * differed.
 */
#include "Settings.h"

#include <algorithm>

Settings::Settings(const QString &configDirectory, SettingsFile::Durability durability, QObject *parent)
    : QObject(parent),
      m_configDirectory(configDirectory.isEmpty() ? SettingsStore::defaultConfigDirectory() : configDirectory),
      m_unreadable(std::make_shared<UnreadableFiles>()),
      m_options(SettingKeys::Options.toString(), m_configDirectory, durability, m_unreadable)
{}

std::unique_ptr<SettingsStore> Settings::openStore(const QString &application,
                                                   SettingsFile::Durability durability) const
{
    return std::make_unique<SettingsStore>(application, m_configDirectory, durability, m_unreadable);
}

bool Settings::storedText(const SettingRow &row, QString &text) const
{
    const QString section = row.section.toString();
    const QString key = row.key.toString();
    if (!m_options.contains(section, key))
        return false;
    text = m_options.read(section, key);
    return true;
}

bool Settings::write(const QList<SettingValue> &values)
{
    // Cleared first so that lastError falls back to the store's own error when the failure happens
    // there.
    m_lastError.clear();
    // One change of the file writes one section: the keys written together lie in the same section.
    QList<std::pair<QString, QString>> lines;
    QList<Setting> changedKeys;
    QStringView section;
    for (const SettingValue &value : values) {
        const auto row = std::find_if(SettingsTable().cbegin(), SettingsTable().cend(),
                                      [&value](const SettingRow &r) { return r.key == value.key; });
        if (row == SettingsTable().cend()) {
            m_lastError = QStringLiteral("%1 is no setting of %2").arg(value.key, filePath());
            return false;
        }
        if (!section.isNull() && row->section != section) {
            m_lastError = QStringLiteral("%1 and %2 lie in different sections of %3")
                              .arg(lines.constFirst().first, value.key, filePath());
            return false;
        }
        section = row->section;
        QString before;
        // An absent key counts as changed even when it is written with empty text.
        if (!storedText(*row, before) || before != value.value)
            changedKeys.append(row->id);
        lines.append({value.key, value.value});
    }
    // An empty list writes nothing and reports success.
    if (lines.isEmpty())
        return true;
    if (!m_options.write(section.toString(), lines))
        return false;
    for (const Setting key : changedKeys)
        emit changed(key);
    return true;
}
