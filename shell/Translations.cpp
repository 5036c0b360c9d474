/*
 * Loads Qt's own qtbase catalogue from Qt's translations folder and the program's catalogue from
 * the translations folder beside the program, both for the given locale, and installs each one
 * that loaded. The destructor removes them again.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

Translations::Translations(const QString &applicationDirectory, const QLocale &locale)
{
    // The && short-circuits: a catalogue that failed to load is never installed, and its flag
    // stays false, so the destructor has nothing to remove for it.
    m_qtLoaded = m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                 QCoreApplication::installTranslator(&m_qt);
    m_ownLoaded = m_own.load(locale, QStringLiteral("corvalen"), QStringLiteral("_"),
                             QDir(applicationDirectory).filePath(QStringLiteral("translations"))) &&
                  QCoreApplication::installTranslator(&m_own);
}

Translations::~Translations()
{
    if (m_ownLoaded)
        QCoreApplication::removeTranslator(&m_own);
    if (m_qtLoaded)
        QCoreApplication::removeTranslator(&m_qt);
}
