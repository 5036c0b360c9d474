#pragma once

#include "Dialogs.h"

#include <memory>

namespace Platform {

// Dialogs that belong to one window, for an asker that knows no window: every dialog opens over that
// window, whatever parent the asker gives.
class WindowDialogs final : public Dialogs
{
public:
    WindowDialogs(Dialogs &dialogs, QWidget *window);
    ~WindowDialogs() override;

    void ask(QWidget *parent, const QString &text, MessageStyle style, const QString &title, const QObject *context,
             AnswerHandler done) override;
    void chooseFiles(QWidget *parent, const QString &title, const QString &filter, const QObject *context,
                     FilesHandler done) override;
    void chooseFolder(QWidget *parent, const QString &title, const QObject *context, FolderHandler done) override;

private:
    QWidget *window() const;

    Dialogs &m_dialogs;
    struct Window;
    std::unique_ptr<Window> m_window;
};

// Dialogs of the running program: QMessageBox and QFileDialog, opened with open().
class WidgetDialogs final : public Dialogs
{
public:
    void ask(QWidget *parent, const QString &text, MessageStyle style, const QString &title, const QObject *context,
             AnswerHandler done) override;
    void chooseFiles(QWidget *parent, const QString &title, const QString &filter, const QObject *context,
                     FilesHandler done) override;
    void chooseFolder(QWidget *parent, const QString &title, const QObject *context, FolderHandler done) override;
};

} // namespace Platform
