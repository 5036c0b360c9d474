#include "OutputDirectory.h"

#include <QLineEdit>

void OutputDirectory::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed(m_text);
}

void ShowOutputDirectory(QLineEdit *box, OutputDirectory &directory)
{
    // The box's text at the time wins: it may already hold what start-up loaded.
    if (!box->text().isEmpty() || directory.text().isEmpty())
        directory.setText(box->text());
    else
        box->setText(directory.text());
    QObject::connect(box, &QLineEdit::textChanged, &directory, &OutputDirectory::setText);
    QObject::connect(&directory, &OutputDirectory::changed, box, [box](const QString &text) {
        if (box->text() != text)
            box->setText(text);
    });
}
