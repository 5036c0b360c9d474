// The program's own message boxes: opened without a loop of their own, answered through the handler.
#include "WidgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using Platform::Answer;

class TestWidgetDialogs : public QObject
{
    Q_OBJECT

private slots:
    void askReturnsAtOnceAndAnswersLater_data();
    void askReturnsAtOnceAndAnswersLater();
    void noAnswerOnceTheAskerIsGone();

private:
    // First visible message box among the top-level widgets, or null once every box is closed.
    static QMessageBox *openBox();
};

QMessageBox *TestWidgetDialogs::openBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

void TestWidgetDialogs::askReturnsAtOnceAndAnswersLater_data()
{
    // style combines a Buttons and an Icon value; the other columns give the buttons and default
    // button the box should show, the button to press and the Answer expected.
    QTest::addColumn<Platform::MessageStyle>("style");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");
    QTest::addColumn<QMessageBox::StandardButton>("pressed");
    QTest::addColumn<int>("answer");
    using B = QMessageBox;
    QTest::newRow("yes/no, no") << (Platform::Buttons::YesNo | Platform::Icon::Information)
                                << B::StandardButtons(B::Yes | B::No) << B::Yes << B::No << int(Answer::No);
    QTest::newRow("abort/retry/ignore, retry")
        << (Platform::Buttons::AbortRetryIgnore | Platform::Icon::Exclamation)
        << B::StandardButtons(B::Abort | B::Retry | B::Ignore) << B::Abort << B::Retry << int(Answer::Retry);
    QTest::newRow("yes to all") << (Platform::Buttons::YesAllNoAllCancel | Platform::Icon::Question)
                                << B::StandardButtons(B::Yes | B::YesToAll | B::No | B::NoToAll | B::Cancel) << B::Yes
                                << B::YesToAll << int(Answer::YesToAll);
    QTest::newRow("ok") << (Platform::Buttons::Ok | Platform::Icon::Critical) << B::StandardButtons(B::Ok) << B::Ok
                        << B::Ok << int(Answer::Ok);
}

void TestWidgetDialogs::askReturnsAtOnceAndAnswersLater()
{
    QFETCH(Platform::MessageStyle, style);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, defaultButton);
    QFETCH(QMessageBox::StandardButton, pressed);
    QFETCH(int, answer);
    QWidget window;
    window.show();
    Platform::WidgetDialogs dialogs;
    std::optional<Answer> given;
    // An empty title is passed, so the box should use ApplicationTitle, and the window also serves
    // as the context object that must outlive the answer.
    dialogs.ask(&window, u"Overwrite?"_s, style, {}, &window, [&given](Answer a) { given = a; });
    // ask has returned but no answer exists yet, so it did not wait for a click.
    QVERIFY(!given); // returned without waiting for a click
    QMessageBox *box = openBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), Platform::ApplicationTitle);
    QCOMPARE(box->text(), u"Overwrite?"_s);
    QCOMPARE(box->standardButtons(), buttons);
    QCOMPARE(box->standardButton(box->defaultButton()), defaultButton);
    // Window modality blocks input to the parent window without running a nested event loop.
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    box->button(pressed)->click();
    // The answer is delivered through the event loop after the click, hence QTRY rather than an
    // immediate check.
    QTRY_VERIFY(given.has_value());
    QCOMPARE(int(*given), answer);
    QTRY_VERIFY(!openBox());
}

// The asker is destroyed while its box is open: the click must still close the box but must never
// call the handler.
void TestWidgetDialogs::noAnswerOnceTheAskerIsGone()
{
    Platform::WidgetDialogs dialogs;
    auto asker = std::make_unique<QObject>();
    bool answered = false;
    // With no parent window and an explicit title, the box shows "Title" instead of
    // ApplicationTitle.
    dialogs.ask(nullptr, u"Still there?"_s, Platform::Buttons::YesNo | Platform::Icon::Question, u"Title"_s,
                asker.get(), [&answered](Answer) { answered = true; });
    QMessageBox *box = openBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), u"Title"_s);
    asker.reset();
    box->button(QMessageBox::Yes)->click();
    QTRY_VERIFY(!openBox());
    QVERIFY(!answered);
}

// QTEST_MAIN here creates a QApplication, which message boxes need.
QTEST_MAIN(TestWidgetDialogs)
#include "tst_widgetdialogs.moc"
