#pragma once

#include "SettingsStore.h"

#include <QString>

#include <memory>

class Settings;

// The trail a batch run leaves in the settings store (application "Corvalen", section "DEBUG"), so that
// after an abnormal end its last steps can be read there. Every checkpoint is its own write, unbuffered:
// a crash right after it keeps it. The keys form a ring, Info000 to Info1000. Its store writes in place: a
// checkpoint costs one write call of its own line, not the whole ring.
class RunTrace
{
public:
    explicit RunTrace(const QString &configDirectory = {});
    // In the folder of settings, sharing its memory of unreadable files.
    explicit RunTrace(const Settings &settings);

    static const QString Application;
    static const QString Section;

    // The counter's next value: above 999 it starts again at 0.
    static qint32 NextCounter(qint32 counter);
    // "Info" and the counter with at least three digits.
    static QString KeyOf(qint32 counter);

    // TraceCheckpoint: advances the counter and writes text under the new key. A write the store refuses
    // is dropped: the trail must never stop a conversion.
    void checkpoint(const QString &text);
    // Deletes the whole trail; a missing section is no failure.
    void deleteTrail();

    qint32 counter() const { return m_counter; }
    QString filePath() const { return m_store->filePath(); }

private:
    std::unique_ptr<SettingsStore> m_store;
    qint32 m_counter = 0;
};

// The texts of the checkpoints, in the order the run writes them.
namespace Checkpoint {

QString Boolean(bool value);

QString ApplicationDirectory(const QString &directory);        // step 1
QString OutputDirectory(const QString &directory);             // step 3
QString LastIndex(qint32 last);                                // step 6
QString OverallShape(qint32 shapeKind, qint32 i, qint32 last); // step 8
QString OverallScale(qint32 i, qint32 last);                   // step 8, when last > 0
QString CurrentFile(const QString &input);                     // step 9
QString Encoding();                                            // step 9
QString CaptionToolTip(const QString &toolTip);                // step 9
QString SwitchTextComing();                                    // step 10
QString SwitchText(const QString &switchText);                 // step 10
QString OutputPathComing();                                    // step 11
QString OutputDirectoryPathComing();                           // step 11, with an output directory
QString OutputDirectoryPath(const QString &withoutExtension);
QString InputFolderPathComing(); // step 11, without one
QString InputFolderPath(const QString &withoutExtension);
QString ExtensionComing();                                                     // step 11
QString WavOutput(const QString &output);                                      // step 11, MP3 input
QString Mp3Output(const QString &output);                                      // step 11, any other input
QString ExistingOutputLookup();                                                // step 12
QString OverwriteAnswer(int answer);                                           // step 12, after Yes
QString LaunchOutput(const QString &output);                                   // step 13
QString LaunchResult(int result);                                              // step 13
QString WaitComing();                                                          // step 14
QString WaitOver(bool cancelRequested, bool abortRequested, bool encoderBusy); // step 14
QString RunEnd();                                                              // step 16

} // namespace Checkpoint
