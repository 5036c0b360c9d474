#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// The window in the user's language: the program's own texts (translations/corvalen_LANG.qm beside the program)
// and Qt's (its dialog buttons), installed for as long as this object lives. A language without a translation
// keeps the English texts.
class Translations
{
public:
    explicit Translations(const QString &applicationDirectory, const QLocale &locale = QLocale());
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    // Whether the program's own texts are in the locale's language.
    bool translated() const { return m_ownLoaded; }

private:
    QTranslator m_qt;
    QTranslator m_own;
    bool m_qtLoaded = false;
    bool m_ownLoaded = false;
};
