#include "AboutPage.h"

#include "Twips.h"

#include <QLabel>

AboutPage::AboutPage(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FraWin3"));
    auto *version = new QLabel(QStringLiteral("Version 1.1.03"), this);
    version->setObjectName(QStringLiteral("Label28"));
    version->setGeometry(TwipsRect(3690, 2010, 1485, 255));
}
