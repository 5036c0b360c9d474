#pragma once

#include <QFrame>

// The About page, FraWin(3): the logo, the version text and the licence.
class AboutPage : public QFrame
{
    Q_OBJECT

public:
    explicit AboutPage(QWidget *parent = nullptr);
};
