// The output directory: the two choosers with their titles, the two boxes that always show the same text,
// typing in either box.
#include "FrmVesk.h"
#include "RecordingDesktop.h"
#include "ScriptedDialogs.h"
#include "Services.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Each test function gets a fresh FrmVesk on scripted dialogs, a recording desktop and settings in
// a temporary folder, so no row sees state left by another.
class TestOutputDirectory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chooser_data();
    void chooser();
    void typingInEitherBox_data();
    void typingInEitherBox();

private:
    QLineEdit *box(const QString &name) const { return m_window->findChild<QLineEdit *>(name); }
    QPushButton *button(const QString &name) const { return m_window->findChild<QPushButton *>(name); }

    std::unique_ptr<QTemporaryDir> m_config;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    Platform::Services m_services;
    std::unique_ptr<Settings> m_settings;
    // Declared last, so it is destroyed before the dialogs, desktop, services and settings it was
    // built with.
    std::unique_ptr<FrmVesk> m_window;
};

void TestOutputDirectory::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    // Fresh dialogs and services drop folders queued and titles recorded by the previous row.
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_settings = std::make_unique<Settings>(m_config->path());
    m_services.settings = m_settings.get();
    m_window = std::make_unique<FrmVesk>(m_services);
    QVERIFY(m_window->load({}));
}

void TestOutputDirectory::cleanup()
{
    // The window is destroyed before the checks, so its closing is included; a row fails if any
    // message went unanswered or stays recorded, even when its own comparisons passed.
    m_window.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
    QVERIFY(m_dialogs.messages.isEmpty());
}

void TestOutputDirectory::chooser_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");

    // An empty answer is a cancelled chooser: the earlier text stays.
    for (const auto &[name, title] : {std::pair{"CmdSelectOutDir", "Select Directory:"},
                                      std::pair{"CmdBrowserOutDir", "Select Output Directory:"}}) {
        QTest::addRow("%s folder", name) << name << title << "/music/Out"
                                         << "/music/Out";
        QTest::addRow("%s root", name) << name << title << "/"
                                       << "/";
        // A quote, a blank and a non-ASCII letter must reach the box unchanged.
        QTest::addRow("%s odd name", name) << name << title << "/tmp/a\"b c/ü"
                                           << "/tmp/a\"b c/ü";
        QTest::addRow("%s cancelled", name) << name << title << ""
                                            << "/earlier";
    }
}

void TestOutputDirectory::chooser()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, chosen);
    QFETCH(QString, shown);

    box(u"TxtOutDir"_s)->setText(u"/earlier"_s);
    // Queuing nothing is how the cancelled row scripts an empty answer, so "/earlier" must survive
    // the click.
    if (!chosen.isEmpty())
        m_dialogs.folders.enqueue(chosen);
    QTest::mouseClick(this->button(button), Qt::LeftButton);
    // Each click opens exactly one chooser, titled as in its row.
    QCOMPARE(m_dialogs.fileDialogTitles, QStringList{title});
    // QTRY_COMPARE processes events until the text arrives; the second box is then compared at
    // once, so it must already mirror the first.
    QTRY_COMPARE(box(u"TxtOutDir"_s)->text(), shown);
    QCOMPARE(box(u"TxtQOutDir"_s)->text(), shown);
}

void TestOutputDirectory::typingInEitherBox_data()
{
    QTest::addColumn<QString>("typedInto");
    QTest::addColumn<QString>("mirror");
    QTest::newRow("Files page") << "TxtQOutDir"
                                << "TxtOutDir";
    QTest::newRow("Setting page") << "TxtOutDir"
                                  << "TxtQOutDir";
}

void TestOutputDirectory::typingInEitherBox()
{
    QFETCH(QString, typedInto);
    QFETCH(QString, mirror);

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QLineEdit *typed = box(typedInto);
    // setText leaves the cursor at the end, so each key appends: after "/" the mirror reads "/x/",
    // after "o" "/x/o", up to "/x/out".
    typed->setText(u"/x"_s);
    const QString text = u"/out"_s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QTest::keyClick(typed, text.at(i).toLatin1());
        QCOMPARE(box(mirror)->text(), u"/x"_s + text.left(i + 1));
    }
    // Backspace must give "/x/ou" in the mirror, and clearing must empty the mirror too.
    QTest::keyClick(typed, Qt::Key_Backspace);
    QCOMPARE(box(mirror)->text(), u"/x/ou"_s);
    typed->clear();
    QCOMPARE(box(mirror)->text(), QString());
}

QTEST_MAIN(TestOutputDirectory)
#include "Settings.h"
#include "tst_outputdirectory.moc"
