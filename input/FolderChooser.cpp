#include "FolderChooser.h"

#include "Dialogs.h"

#include <QAbstractButton>
#include <QLineEdit>

QString BrowseForFolder(Platform::Dialogs &dialogs, QWidget *parent, const QString &title)
{
    return dialogs.existingDirectory(parent, title);
}

FolderChooser::FolderChooser(QAbstractButton *button, QLineEdit *box, Platform::Dialogs &dialogs, const QString &title)
    : QObject(button), m_box(box), m_dialogs(dialogs), m_title(title)
{
    connect(button, &QAbstractButton::clicked, this, &FolderChooser::choose);
}

void FolderChooser::choose()
{
    const QString folder = BrowseForFolder(m_dialogs, m_box->window(), m_title);
    if (!folder.isEmpty())
        m_box->setText(folder);
}
