// The window in German, French and Spanish: every text of the program has a finished translation in each
// .ts file, with its access key and placeholders, and under a German locale the window shows German captions
// that fit their controls.
#include "FrmVesk.h"
#include "RecordingDesktop.h"
#include "ScriptedDialogs.h"
#include "Settings.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// One <message> of a .ts file, together with the name of the context it sits in.
struct Message
{
    QString context;
    QString source;
    QString translation;
    QString type; // of the translation: empty when finished
};

// The messages of a .ts file as Qt Linguist keeps them (a carriage return is a <byte value="xd"/>).
QList<Message> ReadTs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // text points at the field being filled, source or translation, and is null between them, so
    // whitespace between elements is not collected.
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    QString *text = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"name")
                context = xml.readElementText();
            else if (name == u"message")
                message = Message{context, {}, {}, {}};
            else if (name == u"source")
                text = &message.source;
            else if (name == u"translation") {
                // Read from the start tag, before the translation text arrives.
                message.type = xml.attributes().value(u"type"_s).toString();
                text = &message.translation;
            } else if (name == u"byte" && text)
                text->append(QChar(xml.attributes().value(u"value"_s).mid(1).toInt(nullptr, 16)));
        } else if (xml.isCharacters() && text) {
            text->append(xml.text());
        } else if (xml.isEndElement()) {
            if (xml.name() == u"source" || xml.name() == u"translation")
                text = nullptr;
            else if (xml.name() == u"message")
                messages.append(message);
        }
    }
    // A malformed file yields an empty list, which the callers treat as a failure.
    return xml.hasError() ? QList<Message>{} : messages;
}

// The placeholders of a text, sorted: %1, %2, %n.
QStringList Placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression placeholder(u"%[0-9n]"_s);
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found.append(match.captured());
    // Sorting lets a translation reorder placeholders: "%2 of %1" and "%1 of %2" both give ["%1",
    // "%2"].
    found.sort();
    return found;
}

int AccessKeys(QString text)
{
    // "&&" is a literal ampersand, so it is removed first: "Save && &Quit" counts 1.
    text.remove(u"&&"_s);
    return int(text.count(u'&'));
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
    void theFilesHoldEveryTextOfTheProgram_data();
    void theFilesHoldEveryTextOfTheProgram();
    void windowSpeaksTheUsersLanguage();
};

void TestTranslations::everyTextIsTranslated_data()
{
    QTest::addColumn<QString>("file");
    for (const QString language : {u"de"_s, u"fr"_s, u"es"_s})
        QTest::newRow(qPrintable(language))
            << QStringLiteral(CORVALEN_SOURCE_DIR "/translations/corvalen_%1.ts").arg(language);
}

void TestTranslations::everyTextIsTranslated()
{
    QFETCH(QString, file);
    const QList<Message> messages = ReadTs(file);
    QVERIFY2(!messages.isEmpty(), qPrintable(file));
    QStringList faults;
    // Only the first fault found for each message is reported, in the order of these checks.
    for (const Message &m : messages) {
        const QString where = m.context + u": "_s + m.source;
        if (!m.type.isEmpty())
            faults << where + u" is "_s + m.type;
        else if (m.translation.isEmpty())
            faults << where + u" has no translation"_s;
        else if (Placeholders(m.translation) != Placeholders(m.source))
            faults << where + u" loses or adds a placeholder: "_s + m.translation;
        else if (AccessKeys(m.translation) != AccessKeys(m.source))
            faults << where + u" loses or adds an access key: "_s + m.translation;
        else if (m.source.endsWith(u'\n') != m.translation.endsWith(u'\n') ||
                 m.source.count(u'\r') != m.translation.count(u'\r'))
            faults << where + u" breaks its lines otherwise: "_s + m.translation;
    }
    if (!faults.isEmpty())
        qWarning().noquote() << faults.join(u'\n');
    QVERIFY(faults.isEmpty());
}

void TestTranslations::theFilesHoldEveryTextOfTheProgram_data()
{
    // The same three files as everyTextIsTranslated.
    everyTextIsTranslated_data();
}

void TestTranslations::theFilesHoldEveryTextOfTheProgram()
{
    // lupdate reads the program's sources again into a copy: a text that is new in the code comes out
    // unfinished, and one the code no longer has comes out vanished.
    QFETCH(QString, file);
    QTemporaryDir work;
    const QString copy = work.filePath(QFileInfo(file).fileName());
    QVERIFY(QFile::copy(file, copy));
    // Without locations, lupdate does not add source positions to the copy.
    QStringList arguments{u"-locations"_s, u"none"_s, u"-silent"_s};
    for (const char *folder : {"common", "engine", "input", "names", "options", "platform", "session", "shell"})
        arguments << QStringLiteral(CORVALEN_SOURCE_DIR "/%1").arg(QLatin1StringView(folder));
    arguments << u"-ts"_s << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(CORVALEN_LUPDATE), arguments);
    QVERIFY(lupdate.waitForFinished(120000));
    QCOMPARE(lupdate.exitCode(), 0);

    QStringList faults;
    for (const Message &m : ReadTs(copy)) {
        if (!m.type.isEmpty())
            faults << m.context + u": "_s + m.source + u" is "_s + m.type;
    }
    if (!faults.isEmpty())
        qWarning().noquote() << faults.join(u'\n');
    QVERIFY(faults.isEmpty());
    // An equal count shows that lupdate neither added nor dropped a message.
    QCOMPARE(ReadTs(copy).size(), ReadTs(file).size());
}

void TestTranslations::windowSpeaksTheUsersLanguage()
{
    // Run by CTest in the plain C locale and with LANG set to German, French and Spanish.
    struct Expected
    {
        QStringList steps; // Files, Setting, Convert, Help
        QString addFolder;
        QString start;
        QString count;
        QString yes; // Qt's own
    };
    const QHash<QLocale::Language, Expected> expectations{
        {QLocale::German,
         {{u"&Dateien"_s, u"&Einstellungen"_s, u"&Umwandeln"_s, u"&Hilfe"_s},
          u"&Ordner hinzufügen..."_s,
          u"S&tarten"_s,
          u"0 Dateien"_s,
          u"&Ja"_s}},
        {QLocale::French,
         {{u"&Fichiers"_s, u"&Réglages"_s, u"&Convertir"_s, u"Ai&de"_s},
          u"Ajouter un &dossier..."_s,
          u"&Démarrer"_s,
          u"0 fichiers"_s,
          u"&Oui"_s}},
        {QLocale::Spanish,
         {{u"&Archivos"_s, u"A&justes"_s, u"&Convertir"_s, u"Ay&uda"_s},
          u"Añadir &carpeta..."_s,
          u"&Iniciar"_s,
          u"0 archivos"_s,
          u"&Sí"_s}},
    };
    const Expected english{{u"&Files"_s, u"&Setting"_s, u"&Convert"_s, u"&Help"_s},
                           u"Add &Directory..."_s,
                           u"S&tart"_s,
                           u"0 files"_s,
                           u"&Yes"_s};
    // Any other language, the C locale included, expects the English texts and an untranslated
    // Translations.
    const bool translated = expectations.contains(QLocale().language());
    const Expected expected = expectations.value(QLocale().language(), english);
    const Translations translations(QStringLiteral(CORVALEN_BIN_DIR));
    QCOMPARE(translations.translated(), translated);

    QTemporaryDir config;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    Settings settings(config.path());
    Platform::Services services;
    services.dialogs = &dialogs;
    services.desktop = &desktop;
    services.applicationDirectory = config.path();
    services.settings = &settings;
    FrmVesk window(services);
    QVERIFY(window.load({}));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Step buttons 0, 1, 2 and 5 carry the Files, Setting, Convert and Help captions.
    const QStringList steps{window.stepButton(0)->text(), window.stepButton(1)->text(), window.stepButton(2)->text(),
                            window.stepButton(5)->text()};
    QCOMPARE(steps, expected.steps);
    const auto text = [&window](const char *name) {
        return window.findChild<QAbstractButton *>(QString::fromLatin1(name))->text();
    };
    QCOMPARE(text("CmdAddFolder"), expected.addFolder);
    QCOMPARE(text("CmdStart"), expected.start);
    QCOMPARE(window.findChild<QLabel *>(u"LblFileCount"_s)->text(), expected.count);
    // Qt's own texts too, such as a question's buttons.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), expected.yes);

    // Nothing is cut: every caption fits its control, on every page and in the Advanced Options panel.
    QStringList faults;
    // Only visible, named widgets are measured; labels with a picture or word wrap, and captions
    // spanning lines, are skipped.
    const auto check = [&faults](QWidget *view) {
        QList<QWidget *> widgets = view->findChildren<QWidget *>();
        widgets.append(view);
        for (QWidget *w : std::as_const(widgets)) {
            if (!w->isVisible() || w->objectName().isEmpty())
                continue;
            QString caption;
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                caption = button->text();
            else if (auto *label = qobject_cast<QLabel *>(w); label && label->pixmap().isNull() && !label->wordWrap())
                caption = label->text();
            caption.remove(u'&');
            caption = caption.trimmed();
            if (caption.isEmpty() || caption.contains(u'\n'))
                continue;
            // A check box needs its whole size hint, indicator included, and a push button 4 extra
            // pixels: an 80-pixel caption in an 82-pixel button needs 84 and is reported.
            int needed = w->fontMetrics().horizontalAdvance(caption);
            if (auto *check = qobject_cast<QCheckBox *>(w))
                needed = check->sizeHint().width();
            else if (qobject_cast<QPushButton *>(w))
                needed += 4;
            if (needed > w->width())
                faults
                    << u"%1 \"%2\" needs %3 pixels, has %4"_s.arg(w->objectName(), caption).arg(needed).arg(w->width());
        }
    };
    // Each page is shown in turn, because check skips widgets that are not visible.
    for (int k = 0; k < 4; ++k) {
        window.CmdStep_Click(k);
        check(window.page(Page(k)));
    }
    for (int i = 0; i < 6; ++i)
        check(window.stepButton(i));
    window.CmdStep_Click(1);
    window.findChild<QPushButton *>(u"CmdAdvOpt"_s)->click();
    // Polled until the Advanced Options panel is visible, since check would otherwise skip it.
    QTRY_VERIFY(window.findChild<QWidget *>(u"FraAdvOpt"_s)->isVisible());
    check(window.findChild<QWidget *>(u"FraAdvOpt"_s));
    if (!faults.isEmpty())
        qWarning().noquote() << faults.join(u'\n');
    QVERIFY(faults.isEmpty());
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
