#pragma once

#include <QFrame>

#include <functional>

class QLineEdit;
class SettingsStore;
namespace Platform {
struct Services;
}

// The Setting page, FraWin(1): every encoder option, the output directory, the "Advanced Options" panel.
class SettingPage : public QFrame
{
    Q_OBJECT

public:
    SettingPage(const Platform::Services &services, QWidget *parent = nullptr);

    // The option string for one input file's base name; runs the tag extraction when it is switched on.
    QString getParams(const QString &baseName);
    QLineEdit *outputDirectoryBox() const; // TxtOutDir
    bool overwriteFiles() const;           // ChkGenopt(0) ticked
    void hideAdvancedOptions();            // FraAdvOpt

    // Start-up: every saved setting into the controls; applyIncludeSubDir gets the Files page's
    // "Include SubDirectory" state at its place in the order.
    void loadSettings(SettingsStore &store, const std::function<void(int state)> &applyIncludeSubDir);

private:
    const Platform::Services &m_services;
    QLineEdit *m_outDir = nullptr;
};
