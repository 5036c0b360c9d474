#pragma once

#include <QObject>

class QLineEdit;

// Keeps tabs and line breaks out of a text box however its text arrives (OneLine makes them blanks): an edit
// by a person (typed, pasted, dropped, an input method) is cleaned as it happens, and a text set by code is
// cleaned at once. With a typed limit, no edit by a person makes the text longer than that; a text set by
// code is kept whole, however long.
class OneLineBox : public QObject
{
    Q_OBJECT

public:
    explicit OneLineBox(QLineEdit *box, int typedLimit = 0);

private:
    void cleanTextSetByCode(const QString &text);

    QLineEdit *m_box;
};
