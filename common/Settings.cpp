#include "Settings.h"

#include "SettingsSchema.h"

using namespace SettingsKeys;

Settings::Settings(const QString &configDirectory, SettingsFile::Durability durability)
    : m_configDirectory(configDirectory.isEmpty() ? SettingsStore::defaultConfigDirectory() : configDirectory),
      m_unreadable(std::make_shared<UnreadableFiles>()),
      m_options(Application, m_configDirectory, durability, m_unreadable)
{}

std::unique_ptr<SettingsStore> Settings::openStore(const QString &application,
                                                   SettingsFile::Durability durability) const
{
    return std::make_unique<SettingsStore>(application, m_configDirectory, durability, m_unreadable);
}

QString Settings::value(const QString &key, const QString &fallback) const
{
    return m_options.read(Section, key, fallback);
}

bool Settings::set(const QString &key, const QString &value)
{
    return m_options.write(Section, key, value);
}

QString Settings::normalCboCfg() const
{
    return value(NormalCboCfg);
}

QString Settings::normalChkCfg() const
{
    return value(NormalChkCfg);
}

QString Settings::normalTxtCfg() const
{
    return value(NormalTxtCfg);
}

QString Settings::additionOption() const
{
    return value(AdditionOption);
}

QString Settings::outDir() const
{
    return value(OutDir);
}

QString Settings::includeSubDir() const
{
    return value(IncludeSubDir);
}

QString Settings::feedbackAddress() const
{
    return value(FeedbackAddress, SettingsKeys::DefaultFeedbackAddress);
}

QString Settings::jobs() const
{
    return value(Jobs);
}

QString Settings::keepFolders() const
{
    return value(KeepFolders);
}

QString Settings::allFormats() const
{
    return value(AllFormats);
}

QString Settings::skipDone() const
{
    return value(SkipDone);
}

QString Settings::folderCover() const
{
    return value(FolderCover, QStringLiteral("1"));
}

bool Settings::setNormalCboCfg(const QString &value)
{
    return set(NormalCboCfg, value);
}

bool Settings::setNormalChkCfg(const QString &value)
{
    return set(NormalChkCfg, value);
}

bool Settings::setNormalTxtCfg(const QString &value)
{
    return set(NormalTxtCfg, value);
}

bool Settings::setAdditionOption(const QString &value)
{
    return set(AdditionOption, value);
}

bool Settings::setOutDir(const QString &value)
{
    return set(OutDir, value);
}

bool Settings::setIncludeSubDir(int state)
{
    return set(IncludeSubDir, QString::number(state));
}

bool Settings::setFeedbackAddress(const QString &value)
{
    return set(FeedbackAddress, value);
}

bool Settings::setJobs(const QString &value)
{
    return set(Jobs, value);
}

bool Settings::setKeepFolders(const QString &value)
{
    return set(KeepFolders, value);
}

bool Settings::write(const QList<std::pair<QString, QString>> &values)
{
    return m_options.write(Section, values);
}
