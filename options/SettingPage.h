#pragma once

#include "EncoderOptions.h"

#include <QFrame>

#include <array>

class AdvancedOptionsPanel;
class OptionCheckBox;
class OptionFrame;
class OptionsHolder;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;
namespace Platform {
struct Services;
}

// The Setting page, FraWin(1): every encoder option, the output directory, the "Advanced Options" panel.
// The page holds no option: its controls show the values of an OptionsHolder, and an edit of a control is a
// change request to it, where the rules run.
class SettingPage : public QFrame
{
    Q_OBJECT

public:
    explicit SettingPage(Session &session, QWidget *parent = nullptr);

    // The option string for one input file's base name; runs the tag extraction when it is switched on.
    QString getParams(const QString &baseName);
    QLineEdit *outputDirectoryBox() const; // TxtOutDir
    // What the holder holds now.
    const EncoderOptions &options() const;
    bool overwriteFiles() const; // "Overwrite files." ticked
    // "Simultaneous conversions" as a number of encoders: 1 to 16, "All cores" as the processors this
    // process may use.
    int simultaneousConversions() const;
    bool keepFolders() const;   // "Keep sub-folders" ticked
    void hideAdvancedOptions(); // FraAdvOpt

    AdvancedOptionsPanel *advancedOptions() const { return m_advanced; }

    void CmdRsetOpt_Click();       // "&Defaults"
    void CmdSetDefault_Click();    // "&Save"
    void CmdAdvOpt_Click();        // "Ad&vanced"
    void CmdBrowserOutDir_Click(); // "Browse..."

protected:
    void changeEvent(QEvent *event) override;

private:
    void createFrames();
    void createBitrateControls();
    void createGeneralControls();
    void createId3Controls();
    void createButtons();
    void bindControls();
    void connectButtons();
    void layOutControls();
    void showEnabling(const Enabling &enabling);

    const Platform::Services &m_services;
    OptionsHolder &m_options;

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
    std::array<OptionCheckBox *, 1> m_genopt{}; // "Overwrite files."; "Add to *.wav context" is never shown
    OptionCheckBox *m_keepFolders = nullptr;    // "Keep sub-folders"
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
