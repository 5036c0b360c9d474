#pragma once

#include "SettingsFile.h"
#include "SettingsStore.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

// The program's settings: one object, made once at start-up and handed to whoever reads or writes a key.
// Every key of SettingsSchema has its reader, which gives the documented default for an absent key, and its
// writer. The options file reaches the disk as the maker chose (the program: Durable); files that could not be
// read are remembered here, so that no store of this object writes to them while it lives.
class Settings
{
public:
    explicit Settings(const QString &configDirectory = {},
                      SettingsFile::Durability durability = SettingsFile::Durability::Durable);

    // The folder of the settings files, never empty.
    QString configDirectory() const { return m_configDirectory; }
    // Another application's file in the same folder, with its own durability, sharing the memory of
    // unreadable files.
    std::unique_ptr<SettingsStore> openStore(const QString &application, SettingsFile::Durability durability) const;

    // The tab-ended lists of the Setting page; empty when absent (all options reset).
    QString normalCboCfg() const;
    QString normalChkCfg() const;
    QString normalTxtCfg() const;
    QString additionOption() const; // empty: both boxes clear
    QString outDir() const;         // empty: each result beside its input
    QString includeSubDir() const;  // empty: the box ticked
    QString feedbackAddress() const;
    QString jobs() const;        // empty: one at a time
    QString keepFolders() const; // empty: clear
    QString allFormats() const;  // empty: WAV only
    QString skipDone() const;    // empty: clear
    QString folderCover() const; // "1" when absent

    bool setNormalCboCfg(const QString &value);
    bool setNormalChkCfg(const QString &value);
    bool setNormalTxtCfg(const QString &value);
    bool setAdditionOption(const QString &value);
    bool setOutDir(const QString &value);
    bool setIncludeSubDir(int state);
    bool setFeedbackAddress(const QString &value);
    bool setJobs(const QString &value);
    bool setKeepFolders(const QString &value);
    // Several keys in one change of the file, in this order: all of them are written, or none.
    bool write(const QList<std::pair<QString, QString>> &values);

    QString filePath() const { return m_options.filePath(); }
    // Why the last write failed, with the file's path; why the file could not be read, empty when it was.
    QString lastError() const { return m_options.lastError(); }
    QString readError() const { return m_options.readError(); }

private:
    QString value(const QString &key, const QString &fallback = {}) const;
    bool set(const QString &key, const QString &value);

    QString m_configDirectory;
    std::shared_ptr<UnreadableFiles> m_unreadable;
    SettingsStore m_options;
};
