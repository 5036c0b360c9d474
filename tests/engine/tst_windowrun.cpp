// The window during a run with two encoders: a drop on the background and the Files page's Convert
// button are refused as second starts (the list gains the dropped file, the done list empties), and the
// run in progress goes on with the files it was started with.
#include "BatchRun.h"
#include "ConvertPage.h"
#include "Desktop.h"
#include "DirectoryLister.h"
#include "EngineHarness.h"
#include "FilesPage.h"
#include "FrmVesk.h"
#include "RecordingDesktop.h"

#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

class TwoEncoderWindow final : public FrmVesk
{
public:
    using FrmVesk::FrmVesk;
    int simultaneousConversions() const override { return 2; }
};

void dropFiles(QWidget *target, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint at(5, 5);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

class TestWindowRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dropAndQuickConvertDuringAParallelRun_data();
    void dropAndQuickConvertDuringAParallelRun();

private:
    QStringList doneEntries() const;
    QString input(const QString &name) const { return m_inputs.filePath(name); }
    bool started(const QString &name) const { return m_encoder->marked(u"started-"_s + name); }

    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<ScriptedEncoder> m_encoder;
    QTemporaryDir m_inputs;
    ScriptedDialogs m_dialogs;
    RecordingDesktop m_desktop;
    Platform::PosixDirectoryLister m_lister;
    Platform::Services m_services;
    std::unique_ptr<TwoEncoderWindow> m_window;
};

void TestWindowRun::init()
{
    m_config = std::make_unique<QTemporaryDir>();
    m_encoder = std::make_unique<ScriptedEncoder>();
    m_encoder->setBehaviour(u"mark \"started-$name\"\nwaitfor \"go-$name\"\nreport -1 0\n"_s);
    m_dialogs = ScriptedDialogs();
    m_services = Platform::Services();
    m_services.dialogs = &m_dialogs;
    m_services.desktop = &m_desktop;
    m_services.lister = &m_lister;
    m_services.applicationDirectory = m_encoder->applicationDirectory();
    m_services.configDirectory = m_config->path();
    m_window = std::make_unique<TwoEncoderWindow>(m_services);
    QVERIFY(m_window->load({}));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWindowRun::cleanup()
{
    m_window.reset();
    m_encoder.reset();
    QCOMPARE(m_dialogs.unansweredMessages, 0);
}

QStringList TestWindowRun::doneEntries() const
{
    QStringList entries;
    QListWidget *done = m_window->convertPage()->doneList();
    for (int i = 0; i < done->count(); ++i)
        entries.append(done->item(i)->text());
    return entries;
}

void TestWindowRun::dropAndQuickConvertDuringAParallelRun_data()
{
    QTest::addColumn<bool>("drop");
    QTest::newRow("a drop on the background") << true;
    QTest::newRow("the Files page's Convert") << false;
}

void TestWindowRun::dropAndQuickConvertDuringAParallelRun()
{
    QFETCH(bool, drop);
    for (const QString &name : {u"a.wav"_s, u"b.wav"_s, u"c.wav"_s})
        QVERIFY(WriteSineWav(input(name), 1, 8000, 1));
    QListWidget *files = m_window->filesPage()->fileList();
    files->addItems({input(u"a.wav"_s), input(u"b.wav"_s)});
    QPushButton *quickStart = m_window->filesPage()->findChild<QPushButton *>(u"CmdQStart"_s);
    quickStart->click();
    BatchRun &run = m_window->convertPage()->run();
    QTRY_VERIFY(started(u"a.wav"_s) && started(u"b.wav"_s));
    QVERIFY(run.isRunning());
    m_window->convertPage()->doneList()->addItem(u"shown before"_s);

    if (drop) {
        dropFiles(m_window->findChild<QWidget *>(u"Image1"_s), {input(u"c.wav"_s)});
        QTRY_COMPARE(files->count(), 3);
    } else {
        m_window->CmdStep_Click(0); // the Files page on view, as a drop leaves it
        quickStart->click();
    }
    // The second start showed the Convert page and emptied the done list, and was refused.
    QTRY_VERIFY(doneEntries().isEmpty());
    QVERIFY(m_window->page(2)->isVisible());
    QVERIFY(run.isRunning());
    QCOMPARE(run.busyEncoders(), 2);

    m_encoder->release(u"go-b.wav"_s);
    QTRY_COMPARE(doneEntries(), QStringList{input(u"b.mp3"_s)});
    m_encoder->release(u"go-a.wav"_s);
    QTRY_VERIFY(!run.isRunning());
    QCOMPARE(doneEntries(), (QStringList{input(u"b.mp3"_s), input(u"a.mp3"_s)}));
    QStringList calls = m_encoder->calls();
    calls.sort();
    QCOMPARE(calls, (QStringList{u"a.wav"_s, u"b.wav"_s}));
    QVERIFY(m_window->convertPage()->startButton()->isEnabled());
    QVERIFY(m_window->stepButton(0)->isEnabled() && m_window->stepButton(1)->isEnabled());
}

QTEST_MAIN(TestWindowRun)
#include "tst_windowrun.moc"
