/*
 * Builds the About frame by hand, placing the logo, an italic version line and a centred licence
 * line at fixed twips rectangles.
 */
#include "AboutPage.h"

#include "Artwork.h"
#include "Twips.h"

#include <QLabel>

AboutPage::AboutPage(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FraWin3"));

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ImgLogo"));
    logo->setGeometry(TwipsRect(210, 300, 5385, 2085));
    logo->setPixmap(Artwork::picture(QStringLiteral("logo")));
    logo->setScaledContents(true);

    auto *version = new QLabel(tr("Version 1.1.03"), this);
    version->setObjectName(QStringLiteral("Label28"));
    version->setGeometry(TwipsRect(3690, 2010, 1485, 255));
    QFont font = version->font();
    // The families are tried in order, ending with the label's own family.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), font.family()});
    font.setPointSize(9);
    font.setItalic(true);
    version->setFont(font);
    // The version rectangle lies inside the logo's (the logo spans 300 to 2385 twips down, the
    // version starts at 2010), so a translucent background lets the logo show around the text.
    version->setAttribute(Qt::WA_TranslucentBackground);

    auto *license = new QLabel(tr("Free software: GNU General Public License, version 3 or later"), this);
    license->setObjectName(QStringLiteral("LblLicense"));
    license->setGeometry(TwipsRect(210, 2640, 5385, 255));
    license->setAlignment(Qt::AlignCenter);
}
