#pragma once

#include <QFrame>

// The About page, FraWin(3): the logo and the version text.
class AboutPage : public QFrame
{
    Q_OBJECT

public:
    explicit AboutPage(QWidget *parent = nullptr);
};
