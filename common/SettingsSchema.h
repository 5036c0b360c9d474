#pragma once

#include <QString>

// Every place the program keeps something in the settings store: application (file), section and key.
// Readers and writers take their names from here only.
namespace SettingsKeys {

// The options: QUENTARIS.ini, section [Setting].
inline const QString Application = QStringLiteral("QUENTARIS");
inline const QString Section = QStringLiteral("Setting");
inline const QString NormalCboCfg = QStringLiteral("NormalCboCfg");
inline const QString NormalChkCfg = QStringLiteral("NormalChkCfg");
inline const QString NormalTxtCfg = QStringLiteral("NormalTxtCfg");
inline const QString AdditionOption = QStringLiteral("AdditionOption");
inline const QString OutDir = QStringLiteral("OutDir");
inline const QString IncludeSubDir = QStringLiteral("includeSubDir");
inline const QString FeedbackAddress = QStringLiteral("FeedbackAddress");
inline const QString DefaultFeedbackAddress = QStringLiteral("feedback@corvalen.org");
// Simultaneous conversions: "1".."16", "0" for all cores.
inline const QString Jobs = QStringLiteral("Jobs");
// Keep sub-folders: "0" or "1".
inline const QString KeepFolders = QStringLiteral("KeepFolders");
// Also convert FLAC, AIFF, Ogg and Opus: "0" or "1".
inline const QString AllFormats = QStringLiteral("AllFormats");
// Skip files already converted: "0" or "1".
inline const QString SkipDone = QStringLiteral("SkipDone");
// Use the folder's cover picture: "1" (the default) or "0".
inline const QString FolderCover = QStringLiteral("FolderCover");

// The run trace: Corvalen.ini, section [DEBUG], keys Info001, Info002, ...
inline const QString TraceApplication = QStringLiteral("Corvalen");
inline const QString TraceSection = QStringLiteral("DEBUG");
inline const QString TraceKeyPrefix = QStringLiteral("Info"); // followed by the counter, three digits or more

} // namespace SettingsKeys
