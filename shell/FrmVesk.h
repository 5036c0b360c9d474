#pragma once

#include "BatchHost.h"
#include "Services.h"

#include <QWidget>

#include <array>

class AboutPage;
class ConvertPage;
class FilesPage;
class QFrame;
class QPushButton;
class SettingPage;

// The main window: the button column, the page area with its four pages, and the wiring between them.
class FrmVesk : public QWidget, public BatchHost
{
    Q_OBJECT

public:
    explicit FrmVesk(const Platform::Services &services, QWidget *parent = nullptr);
    ~FrmVesk() override;

    // The page button column; indices 0 to 3 switch pages, 4 is Feedback, 5 is Help.
    void CmdStep_Click(int index);

    FilesPage *filesPage() const { return m_files; }
    SettingPage *settingPage() const { return m_setting; }
    ConvertPage *convertPage() const { return m_convert; }
    QFrame *page(int index) const { return m_pages.at(index); }
    QPushButton *stepButton(int index) const { return m_steps.at(index); }

    // BatchHost
    int fileCount() const override;
    QString fileAt(int index) const override;
    QString outputDirectoryText() const override;
    bool overwriteFiles() const override;
    QString optionString(const QString &baseName) override;
    void setPageButtonsEnabled(bool enabled) override;
    void browseFiles() override;

private:
    void createButtonColumn();
    void mirrorOutputDirectory();

    Platform::Services m_services;
    FilesPage *m_files = nullptr;
    SettingPage *m_setting = nullptr;
    ConvertPage *m_convert = nullptr;
    AboutPage *m_about = nullptr;
    std::array<QFrame *, 4> m_pages{};
    std::array<QPushButton *, 6> m_steps{};
};
