#pragma once

#include "OptionCheckBox.h"
#include "OptionsHolder.h"
#include "ScriptedDialogs.h"
#include "Services.h"
#include "Session.h"
#include "SettingPage.h"
#include "Settings.h"
#include "SettingsStore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A Setting page as the window builds it (8-point font) on options of its own, with scripted dialogs and its own
// settings folder.
struct PageFixture
{
    ScriptedDialogs dialogs;
    QTemporaryDir configDir;
    Settings settings{configDir.path()};
    Platform::Services services;
    std::unique_ptr<Session> session;
    OptionsHolder *options = nullptr;
    std::unique_ptr<SettingPage> page;
    QList<int> includeSubDirStates;

    PageFixture()
    {
        services.dialogs = &dialogs;
        services.settings = &settings;
    }

    SettingsStore store() const { return SettingsStore(QStringLiteral("QUENTARIS"), configDir.path()); }

    // A new page on new options, loaded from the settings folder as start-up loads them.
    SettingPage &start()
    {
        page.reset();
        session = std::make_unique<Session>(services);
        options = &session->options();
        page = std::make_unique<SettingPage>(*session);
        QFont font = page->font();
        font.setPointSize(8);
        page->setFont(font);
        options->load(settings);
        includeSubDirStates.append(settings.value(SettingKeys::IncludeSubDir));
        return *page;
    }

    void writeSetting(const QString &key, const QString &value) const
    {
        SettingsStore written = store();
        QVERIFY(written.write(QStringLiteral("Setting"), key, value));
    }

    // Shown and active, so that keys and the focus reach it (the offscreen platform and a bare X server alike).
    bool showActive() const
    {
        page->show();
        page->activateWindow();
        return QTest::qWaitForWindowActive(page.get());
    }

    template<typename W> W *find(const QString &name) const
    {
        W *w = page->findChild<W *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QComboBox *list(const QString &name) const { return find<QComboBox>(name); }
    OptionCheckBox *check(const QString &name) const { return find<OptionCheckBox>(name); }
    QLineEdit *box(const QString &name) const { return find<QLineEdit>(name); }
    QPushButton *button(const QString &name) const { return find<QPushButton>(name); }
    QString text(const QString &listName) const { return list(listName)->currentText(); }
    void choose(const QString &listName, const QString &entry) const
    {
        QComboBox *l = list(listName);
        const int index = l->findText(entry);
        if (index < 0)
            qFatal("no entry %s", qPrintable(entry));
        l->setCurrentIndex(index);
    }
};
