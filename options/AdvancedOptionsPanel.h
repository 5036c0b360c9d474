#pragma once

#include "OptionFrame.h"
#include "TagExtraction.h"

class OptionCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Platform {
struct Services;
}

// FraAdvOpt, the "Advanced Options" panel over the Setting page: tries out and switches on the cutting of
// tag texts out of file names; every start begins with the sample and block "YAT", none of which is saved.
// It also holds "Simultaneous conversions", which the Setting page saves and loads.
class AdvancedOptionsPanel : public OptionFrame
{
    Q_OBJECT

public:
    explicit AdvancedOptionsPanel(const Platform::Services &services, QWidget *parent = nullptr);

    // "Extract Test": cuts the sample by the block into the five result boxes, or refuses with a message.
    void CmdExtTest_Click();

    bool extractionSwitchedOn() const;                               // ChkExtFn2IDTag ticked
    QString paramBlock() const;                                      // TxtEPB
    QComboBox *jobsList() const;                                     // "Simultaneous conversions"
    OptionCheckBox *allFormatsBox() const { return m_allFormats; }   // ChkAllFormats
    OptionCheckBox *skipDoneBox() const { return m_skipDone; }       // ChkSkipDone
    OptionCheckBox *folderCoverBox() const { return m_folderCover; } // ChkFolderCover
    void setSample(const QString &sample);
    TagTexts results() const;
    // What a run's extraction cut out of a file name: the sample and the five result boxes show it.
    void showExtraction(const QString &sample, const TagTexts &tags);

private:
    void createControls();
    void setResults(const TagTexts &tags);
    void pressDefaultButton();

    const Platform::Services &m_services;
    QLineEdit *m_sample = nullptr;
    QLineEdit *m_block = nullptr;
    QPushButton *m_extTest = nullptr;
    OptionCheckBox *m_extFn2IdTag = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_artist = nullptr;
    QLineEdit *m_album = nullptr;
    QLineEdit *m_year = nullptr;
    QLineEdit *m_comment = nullptr;
    QPushButton *m_return = nullptr;
    QLabel *m_jobsLabel = nullptr;
    QComboBox *m_jobs = nullptr;
    OptionCheckBox *m_allFormats = nullptr;
    OptionCheckBox *m_skipDone = nullptr;
    OptionCheckBox *m_folderCover = nullptr;
};
