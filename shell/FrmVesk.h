#pragma once

#include "EncoderLauncher.h"
#include "OptionsHolder.h"
#include "Page.h"
#include "RunSettings.h"
#include "Services.h"
#include "Session.h"
#include "WidgetDialogs.h"

#include <QByteArrayList>
#include <QPixmap>
#include <QWidget>

#include <array>
#include <memory>

class AboutPage;
class Anchors;
class ConvertPage;
class FilesPage;
class QFrame;
class QLabel;
class QPushButton;
class SettingPage;

// The main window: the button column, the page area with its four pages, start-up and the routing of page
// buttons. It makes the one Session of the program, and every page shows it.
class FrmVesk : public QWidget
{
    Q_OBJECT

public:
    explicit FrmVesk(const Platform::Services &services, QWidget *parent = nullptr);
    ~FrmVesk() override;

    // Start-up before the window is shown: loads the settings, then either hands the arguments to the
    // encoder, unloads and waits for the encoder (returns false: the program ends as the encoder ended) or
    // lays out the pages and installs the progress hook (returns true: show the window).
    bool load(const QByteArrayList &arguments);
    // Closing the window ends the program at once after the unload steps; tests keep their event loop.
    void setEndProcessOnUnload(bool end) { m_endProcessOnUnload = end; }
    void unload();
    bool passThroughFailed() const { return m_passThroughFailed; }
    // How the hand-off's encoder ended; load() returns once it has.
    HandOff::End handOffEnd() const { return m_handOffEnd; }

    // Files and folders handed over from outside (`corvalen --add`): added as a drop on the file list adds
    // them, converting nothing; the window comes to the front.
    void addFiles(const QStringList &paths);

    // The page button column; 0 to 3 switch pages, 4 is Feedback, 5 is Help.
    void CmdStep_Click(int index);
    void showPage(Page page);
    // What Start converts: the session's values and file list, as they are now.
    RunSettings runSettings() const { return m_session.runSettings(); }
    Session &session() { return m_session; }

    FilesPage *filesPage() const { return m_files; }
    SettingPage *settingPage() const { return m_setting; }
    // The options the Setting page shows and a run reads.
    OptionsHolder &options() { return m_session.options(); }
    ConvertPage *convertPage() const { return m_convert; }
    QFrame *page(Page page) const { return m_pages.at(size_t(page)); }
    QPushButton *stepButton(int index) const { return m_steps.at(index); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createBackground();
    void createButtonColumn();
    void layOutPages();
    // The place, size and maximised state of the last close, kept in [Window].
    void restorePlacement();
    void savePlacement();
    void passCommandLineThrough(const QByteArrayList &arguments);
    void openFeedback();
    void openHelp();
    void showRunButtons();

    Platform::Services m_services;
    // Every question of the session opens over this window.
    Platform::WindowDialogs m_windowDialogs;
    Session m_session;
    QLabel *m_background = nullptr; // Image1
    QPixmap m_backgroundPicture;    // at the designed size
    Anchors *m_pageAnchors = nullptr;
    QLabel *m_titlePrompt = nullptr; // LblTitlePrompt
    FilesPage *m_files = nullptr;
    SettingPage *m_setting = nullptr;
    ConvertPage *m_convert = nullptr;
    AboutPage *m_about = nullptr;
    std::array<QFrame *, 4> m_pages{};
    std::array<QPushButton *, 6> m_steps{};
    bool m_activated = false;
    bool m_placed = false; // opened where it last closed, not centred
    bool m_unloaded = false;
    bool m_endProcessOnUnload = false;
    bool m_passThroughFailed = false;
    std::unique_ptr<HandOff> m_handOff;
    HandOff::End m_handOffEnd;
};
