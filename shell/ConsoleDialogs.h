#pragma once

#include "Dialogs.h"

// Dialogs for a hand-off started where no window can be shown: messages go to standard error and are
// answered with OK, so nothing waits for a click that cannot come.
class ConsoleDialogs final : public Platform::Dialogs
{
public:
    void ask(QWidget *parent, const QString &text, Platform::MessageStyle style, const QString &title,
             const QObject *context, Platform::AnswerHandler done) override;
    void chooseFiles(QWidget *, const QString &, const QString &, const QObject *context,
                     Platform::FilesHandler done) override;
    void chooseFolder(QWidget *, const QString &, const QObject *context, Platform::FolderHandler done) override;
};
