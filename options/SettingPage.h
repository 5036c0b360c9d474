#pragma once

#include "EncoderOptions.h"

#include <QFrame>

#include <array>
#include <functional>

class AdvancedOptionsPanel;
class OptionCheckBox;
class OptionFrame;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Settings;
struct StoredValue;
namespace Platform {
struct Services;
}

// The Setting page, FraWin(1): every encoder option, the output directory, the "Advanced Options" panel.
// The controls hold the option values; the rules run as values change, whether a person or the code
// changed them, and only when they really change.
class SettingPage : public QFrame
{
    Q_OBJECT

public:
    SettingPage(const Platform::Services &services, QWidget *parent = nullptr);

    // The option string for one input file's base name; runs the tag extraction when it is switched on.
    QString getParams(const QString &baseName);
    QLineEdit *outputDirectoryBox() const; // TxtOutDir
    bool overwriteFiles() const;           // ChkGenopt(0) ticked
    // "Simultaneous conversions" as a number of encoders: 1 to 16, "All cores" as the processors this
    // process may use.
    int simultaneousConversions() const;
    bool keepFolders() const;   // "Keep sub-folders" ticked
    bool allFormats() const;    // "Also convert FLAC, AIFF, Ogg and Opus" ticked
    bool skipDone() const;      // "Skip files already converted" ticked
    bool folderCover() const;   // "Use the folder's cover picture" ticked
    void hideAdvancedOptions(); // FraAdvOpt

    // Start-up: every saved setting into the controls; applyIncludeSubDir gets the Files page's
    // "Include SubDirectory" state at its place in the order.
    void loadSettings(const Settings &settings, const std::function<void(int state)> &applyIncludeSubDir);

    // The option values as the controls hold them now.
    EncoderOptions options() const;
    AdvancedOptionsPanel *advancedOptions() const { return m_advanced; }

    void CmdRsetOpt_Click();       // "&Defaults"
    void CmdSetDefault_Click();    // "&Save"
    void CmdAdvOpt_Click();        // "Ad&vanced"
    void CmdBrowserOutDir_Click(); // "Browse..."

signals:
    // "Also convert FLAC, AIFF, Ogg and Opus" changed, by a click or by loading.
    void allFormatsChanged(bool allFormats);

protected:
    void changeEvent(QEvent *event) override;

private:
    void createFrames();
    void createBitrateControls();
    void createGeneralControls();
    void createId3Controls();
    void createButtons();
    void connectRules();
    void layOutControls();
    void applyStored(const StoredValue &value);

    void CboOptFixBit_Click();
    void Combo1_Click();
    void CboOptMaxBit_Click();
    void ChkOptVarBit_Click();
    void ChkOptEnforce_Click();
    void ChkOptHigh_Click();
    void ChkOptFast_Click();

    const Platform::Services &m_services;

    OptionFrame *m_frame4 = nullptr; // "Fixed Bitrate"
    OptionFrame *m_frame1 = nullptr; // quality
    OptionFrame *m_frame6 = nullptr; // "Additional options"
    OptionFrame *m_frame5 = nullptr; // "Variable Bitrate"
    OptionFrame *m_frame7 = nullptr; // "General"
    OptionFrame *m_frame9 = nullptr; // "ID3-Tag"

    QLabel *m_fixBitLabel = nullptr;
    QComboBox *m_fixBit = nullptr; // CboOptFixBit
    OptionCheckBox *m_high = nullptr;
    OptionCheckBox *m_fast = nullptr;
    QLabel *m_outDirLabel = nullptr;
    QLineEdit *m_outDir = nullptr; // TxtOutDir
    QPushButton *m_browseOutDir = nullptr;
    std::array<OptionCheckBox *, 1> m_genopt{}; // "Overwrite files."
    // "Add to *.wav context": loaded and saved with the options, never shown and never changed here.
    int m_addToWavContext = 0;
    OptionCheckBox *m_keepFolders = nullptr; // "Keep sub-folders"
    OptionCheckBox *m_varBit = nullptr;
    OptionCheckBox *m_enforce = nullptr;
    QLabel *m_vbrQualityLabel = nullptr;
    QComboBox *m_vbrQuality = nullptr; // CboOptVBRq
    QLabel *m_minBitLabel = nullptr;
    QComboBox *m_minBit = nullptr; // Combo1
    QLabel *m_maxBitLabel = nullptr;
    QComboBox *m_maxBit = nullptr; // CboOptMaxBit
    QLabel *m_modeLabel = nullptr;
    QComboBox *m_mode = nullptr; // CboOptMode
    OptionCheckBox *m_disfilter = nullptr;
    OptionCheckBox *m_copyright = nullptr;
    OptionCheckBox *m_nonOriginal = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLineEdit *m_title = nullptr;
    QLabel *m_artistLabel = nullptr;
    QLineEdit *m_artist = nullptr;
    QLabel *m_albumLabel = nullptr;
    QLineEdit *m_album = nullptr;
    QLabel *m_commentLabel = nullptr;
    QLineEdit *m_comment = nullptr;
    QLabel *m_yearLabel = nullptr;
    QLineEdit *m_year = nullptr;
    QLabel *m_trackLabel = nullptr;
    QLineEdit *m_track = nullptr;
    QLabel *m_genreLabel = nullptr;
    QComboBox *m_genre = nullptr; // CboOptGenre
    QPushButton *m_advancedButton = nullptr;
    QPushButton *m_defaultsButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    AdvancedOptionsPanel *m_advanced = nullptr;
};
