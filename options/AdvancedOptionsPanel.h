#pragma once

#include "OptionFrame.h"
#include "TagExtraction.h"

class FirstListedFile;
class OptionCheckBox;
class OptionsHolder;
class OutputNamePreview;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace Platform {
struct Services;
}

// FraAdvOpt, the "Advanced Options" panel over the Setting page: tries out and switches on the cutting of
// tag texts out of file names; every start begins with the sample and block "YAT", none of which is saved.
// It also shows "Simultaneous conversions", the library switches and the output names, which "&Save" keeps. Every
// control shows a value of the OptionsHolder.
class AdvancedOptionsPanel : public OptionFrame
{
    Q_OBJECT

public:
    AdvancedOptionsPanel(const Platform::Services &services, OptionsHolder &options, QWidget *parent = nullptr);

    // "Extract Test": cuts the sample by the block into the five result boxes, or refuses with a message.
    void CmdExtTest_Click();

    QComboBox *jobsList() const; // "Simultaneous conversions"
    // The list whose first file the line under "Output names" names; null: none is listed.
    void setFirstListedFile(FirstListedFile *list);
    // What the last extraction cut out, as the five result boxes show it.
    TagTexts results() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void bindControls();
    void pressDefaultButton();
    void showNamePattern();
    void fitCheckBoxes();

    const Platform::Services &m_services;
    OptionsHolder &m_options;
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
    QLineEdit *m_namePattern = nullptr;
    QLabel *m_namePreview = nullptr;
    OptionCheckBox *m_portableNames = nullptr;
    OutputNamePreview *m_preview = nullptr;
};
