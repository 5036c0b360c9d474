#pragma once

#include "Dialogs.h"

#include <functional>

namespace Platform {

// Dialogs where no one can click: every message box is answered OK and the choosers give what was set
// beforehand, each on the next turn of the event loop. The messages are kept, and told to onMessage.
class AnsweringDialogs : public Dialogs
{
public:
    QStringList messages;
    QStringList files; // what the file chooser gives
    QString folder;    // what the folder chooser gives
    std::function<void(const QString &title, const QString &text)> onMessage;

    void ask(QWidget *parent, const QString &text, MessageStyle style, const QString &title, const QObject *context,
             AnswerHandler done) override;
    void chooseFiles(QWidget *parent, const QString &title, const QString &filter, const QObject *context,
                     FilesHandler done) override;
    void chooseFolder(QWidget *parent, const QString &title, const QObject *context, FolderHandler done) override;
};

} // namespace Platform
