#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// The output directory as typed: one value, which the Setting page's and the Files page's boxes both show.
class OutputDirectory : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QString &text() const { return m_text; }
    // Announced only when the text really changes.
    void setText(const QString &text);

signals:
    void changed(const QString &text);

private:
    QString m_text;
};

// The box shows the value and edits it: typing in it, or setting its text, changes the value, and a change of
// the value from elsewhere shows in the box.
void ShowOutputDirectory(QLineEdit *box, OutputDirectory &directory);
