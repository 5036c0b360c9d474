/*
 * Opens the platform folder dialog when the given button is clicked and writes the chosen folder
 * into the line edit.
 */
#include "FolderChooser.h"

#include "Dialogs.h"

#include <QAbstractButton>
#include <QLineEdit>

FolderChooser::FolderChooser(QAbstractButton *button, QLineEdit *box, Platform::Dialogs &dialogs, const QString &title)
    : QObject(button), m_box(box), m_dialogs(dialogs), m_title(title)
{
    // The chooser is a QObject child of the button, so it is deleted along with the button.
    connect(button, &QAbstractButton::clicked, this, &FolderChooser::choose);
}

void FolderChooser::choose()
{
    m_dialogs.chooseFolder(m_box->window(), m_title, m_box, [box = m_box](const QString &folder) {
        // An empty answer, such as after cancelling, leaves the box untouched.
        if (!folder.isEmpty())
            box->setText(folder);
    });
}
