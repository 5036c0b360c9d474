#pragma once

#include <QObject>
#include <QString>

class QAbstractButton;
class QLineEdit;
namespace Platform {
class Dialogs;
}

// A browse button beside an output-directory box: a chosen folder becomes the box's text; cancelling
// leaves the box as it was.
class FolderChooser : public QObject
{
    Q_OBJECT

public:
    FolderChooser(QAbstractButton *button, QLineEdit *box, Platform::Dialogs &dialogs, const QString &title);

    void choose();

private:
    QLineEdit *m_box;
    Platform::Dialogs &m_dialogs;
    QString m_title;
};
