/*
 * Checks the Setting page's geometry. Frames and buttons must sit at fixed rectangles given in
 * twips and converted with TwipsRect. Every visible control must lie inside its parent and be
 * large enough for its caption in the current font, and no two controls of a frame may overlap.
 * The Advanced panel is checked the same way. Each slot builds a fresh PageFixture in f; cleanup
 * destroys it and then requires that no top-level widget is left.
 */
#include "PageFixture.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace Qt::StringLiterals;

namespace {

// The "&" mnemonic markers are removed from a copy, so "Ad&vanced" is measured as "Advanced".
QString Caption(const QString &text)
{
    QString plain = text;
    return plain.remove(u'&');
}

// What a person must be able to read: the caption of every visible control fits in it.
void VerifyCaptionFits(QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    // A control without an object name is reported by its class name, so a failure still says
    // which kind of control is too small.
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (auto *label = qobject_cast<QLabel *>(w)) {
        QVERIFY2(label->width() >= fm.horizontalAdvance(label->text()), qPrintable(label->text()));
        QVERIFY2(label->height() >= fm.height(), qPrintable(label->text()));
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        // A check box is compared with its own size hint, which includes the indicator. Its height
        // must be at least the font height and never under 13 pixels.
        QVERIFY2(check->width() >= check->sizeHint().width(), qPrintable(name));
        QVERIFY2(check->height() >= std::max(fm.height(), 13), qPrintable(name));
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        // A button needs its caption width plus 8 pixels, and its font height plus 4.
        QVERIFY2(button->width() >= fm.horizontalAdvance(Caption(button->text())) + 8, qPrintable(name));
        QVERIFY2(button->height() >= fm.height() + 4, qPrintable(name));
    } else if (auto *list = qobject_cast<QComboBox *>(w)) {
        QVERIFY2(list->height() >= fm.height() + 4, qPrintable(name));
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(list->itemText(i)));
        // The style reports the edit field of the combo box without the arrow button, and that
        // field must hold the widest item text.
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        // The genre list is the one that shows its longest names only when open.
        if (name == u"CboOptGenre"_s)
            QVERIFY2(list->view()->minimumWidth() >= widest + 8, qPrintable(name));
        else
            QVERIFY2(field.width() >= widest,
                     qPrintable(name + u" "_s + QString::number(field.width()) + u" < "_s + QString::number(widest)));
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        QVERIFY2(edit->height() >= fm.height() + 4, qPrintable(name));
        // A line edit must hold three zeros plus 6 pixels, so even the short number boxes can show
        // three digits.
        QVERIFY2(edit->width() >= fm.horizontalAdvance(u"000"_s) + 6, qPrintable(name));
    } else if (auto *frame = qobject_cast<QGroupBox *>(w)) {
        // A group box must be as wide as its title plus 16 pixels.
        QVERIFY2(frame->width() >= fm.horizontalAdvance(frame->title()) + 16, qPrintable(name));
    }
}

// Every visible control of a frame lies inside it, below its caption, and no two of them overlap.
void VerifyFrameContent(QGroupBox *frame)
{
    // The frame is shrunk by one pixel on each side, so a child that touches the frame's border
    // line fails.
    const QRect inside = frame->rect().adjusted(1, 1, -1, -1);
    QList<QWidget *> controls;
    for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        QVERIFY2(inside.contains(child->geometry()), qPrintable(frame->objectName() + u" / "_s + child->objectName()));
        // When the frame has a caption, each child must begin below one font height, clear of the
        // title. A frame without a caption skips this check.
        if (!frame->title().isEmpty())
            QVERIFY2(child->y() > frame->fontMetrics().height(), qPrintable(child->objectName()));
        VerifyCaptionFits(child);
        // Each child is compared only with the children accepted before it, so every pair is
        // checked once.
        for (QWidget *other : std::as_const(controls)) {
            QVERIFY2(!other->geometry().intersects(child->geometry()),
                     qPrintable(other->objectName() + u" overlaps "_s + child->objectName()));
        }
        controls.append(child);
    }
}

} // namespace

class TestSettingLayout : public QObject
{
    Q_OBJECT

private slots:
    void framesInTheirPlaces_data();
    void framesInTheirPlaces();
    void controlsFitTheirFrames();
    void advancedPanelFits();
    void screenshots();
    void cleanup();

private:
    std::unique_ptr<PageFixture> f;
};

// Destroying the fixture must close every window the page opened. A top-level widget left over
// fails here, after the test itself has passed.
void TestSettingLayout::cleanup()
{
    f.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Rectangles are given in twips and compared exactly after conversion. Captions are kept with
// their "&", because they are compared with the raw widget text.
void TestSettingLayout::framesInTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Frame4") << u"Frame4"_s << QRect(150, 90, 3135, 555) << u"Fixed Bitrate"_s;
    // Frame1 has no caption. It begins at 510 twips, while Frame4 ends at 90 + 555 = 645, so the
    // two overlap by 135 twips; controlsFitTheirFrames checks that Frame4 lies on top.
    QTest::newRow("Frame1") << u"Frame1"_s << QRect(150, 510, 3135, 675) << QString();
    QTest::newRow("Frame6") << u"Frame6"_s << QRect(3240, 90, 2325, 1095) << u"Additional options"_s;
    QTest::newRow("Frame5") << u"Frame5"_s << QRect(180, 1260, 2835, 1665) << u"Variable Bitrate"_s;
    QTest::newRow("Frame7") << u"Frame7"_s << QRect(3060, 1260, 2505, 1665) << u"General"_s;
    QTest::newRow("Frame9") << u"Frame9"_s << QRect(180, 2940, 5385, 1035) << u"ID3-Tag"_s;
    QTest::newRow("CmdAdvOpt") << u"CmdAdvOpt"_s << QRect(180, 3990, 945, 285) << u"Ad&vanced"_s;
    QTest::newRow("CmdRsetOpt") << u"CmdRsetOpt"_s << QRect(3540, 3990, 945, 285) << u"&Defaults"_s;
    QTest::newRow("CmdSetDefault") << u"CmdSetDefault"_s << QRect(4620, 3990, 945, 285) << u"&Save"_s;
    QTest::newRow("FraAdvOpt") << u"FraAdvOpt"_s << QRect(0, 0, 5805, 4275) << u"Advanced Options"_s;
}

void TestSettingLayout::framesInTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    f = std::make_unique<PageFixture>();
    f->start();
    QWidget *w = f->find<QWidget>(name);
    // Each named widget must be a direct child of the page, not of another frame, so its geometry
    // is in page coordinates.
    QCOMPARE(w->parentWidget(), f->page.get());
    QCOMPARE(w->geometry(), TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // The rows name only group boxes and push buttons, so the caption is read either as a frame
    // title or as a button text.
    if (auto *frame = qobject_cast<QGroupBox *>(w))
        QCOMPARE(frame->title(), caption);
    else
        QCOMPARE(qobject_cast<QPushButton *>(w)->text(), caption);
}

void TestSettingLayout::controlsFitTheirFrames()
{
    f = std::make_unique<PageFixture>();
    SettingPage &page = f->start();
    // Every layout test uses this page rectangle, 5815 by 4335 twips, so widths are measured at
    // the same size.
    page.setGeometry(TwipsRect(1820, 870, 5815, 4335));
    page.show();
    // Waiting until the window is exposed lets the geometry settle before it is measured.
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QRect pageRect = page.rect();
    QList<QWidget *> placed;
    // Only the page's direct children are walked here, and VerifyFrameContent goes one level into
    // each frame.
    for (QWidget *child : page.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        QVERIFY2(pageRect.contains(child->geometry()), qPrintable(child->objectName()));
        VerifyCaptionFits(child);
        if (auto *frame = qobject_cast<QGroupBox *>(child))
            VerifyFrameContent(frame);
        placed.append(child);
    }
    // A change to the number of visible top-level controls must update this count and the
    // breakdown beside it.
    QCOMPARE(placed.size(), 10); // six frames, three buttons, "Keep sub-folders"
    // "Keep sub-folders" stands on the buttons' line, between "Ad&vanced" and "&Defaults", clear of everything.
    QWidget *keep = f->find<QWidget>(u"ChkKeepFolders"_s);
    for (QWidget *other : std::as_const(placed)) {
        if (other != keep)
            QVERIFY2(!other->geometry().intersects(keep->geometry()), qPrintable(other->objectName()));
    }
    // The centre lines may differ by one pixel, which allows for rounding when twips are converted
    // to pixels.
    QVERIFY(qAbs(keep->geometry().center().y() - f->button(u"CmdAdvOpt"_s)->geometry().center().y()) <= 1);
    QVERIFY(keep->x() > f->button(u"CmdAdvOpt"_s)->geometry().right());
    QVERIFY(keep->geometry().right() < f->button(u"CmdRsetOpt"_s)->x());

    // "Fixed Bitrate" overlaps the quality frame by design and lies on top; what the quality frame holds
    // shows below it.
    QWidget *frame4 = f->find<QWidget>(u"Frame4"_s);
    QWidget *frame1 = f->find<QWidget>(u"Frame1"_s);
    // Siblings later in children() are stacked above earlier ones, so Frame4 must come after
    // Frame1 to lie on top.
    QVERIFY(page.children().indexOf(frame4) > page.children().indexOf(frame1));
    for (const QString &name : {u"ChkOptHigh"_s, u"ChkOptFast"_s}) {
        QWidget *box = f->find<QWidget>(name);
        // The quality boxes' positions are mapped from Frame1 into page coordinates, and they must
        // start below Frame4's bottom edge so that Frame4 does not hide them.
        QVERIFY(frame1->mapTo(&page, box->geometry().topLeft()).y() > frame4->geometry().bottom());
    }
    // The two bitrate lists of the variable bitrate line up; all three lists end at one edge.
    QCOMPARE(f->list(u"Combo1"_s)->x(), f->list(u"CboOptMaxBit"_s)->x());
    // The VBR quality list, the minimum list and the maximum list share a right edge, and the two
    // bitrate lists also share a left edge.
    QCOMPARE(f->list(u"CboOptVBRq"_s)->geometry().right(), f->list(u"Combo1"_s)->geometry().right());
    QCOMPARE(f->list(u"CboOptMaxBit"_s)->geometry().right(), f->list(u"Combo1"_s)->geometry().right());
}

void TestSettingLayout::advancedPanelFits()
{
    f = std::make_unique<PageFixture>();
    SettingPage &page = f->start();
    page.setGeometry(TwipsRect(1820, 870, 5815, 4335));
    page.show();
    // The Advanced panel is opened directly through its click handler before the window is
    // exposed, so the panel is measured while visible.
    page.CmdAdvOpt_Click();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *panel = f->find<QGroupBox>(u"FraAdvOpt"_s);
    QVERIFY(panel->isVisible());
    VerifyFrameContent(panel);
    // Frames nested inside the panel get the same content checks as the panel itself.
    for (auto *frame : panel->findChildren<QGroupBox *>())
        VerifyFrameContent(frame);
    // "Simultaneous conversions" shares the line of "Return", to its left.
    QWidget *jobs = f->find<QWidget>(u"CboJobs"_s);
    QVERIFY(jobs->isVisible());
    QVERIFY(jobs->geometry().right() < f->button(u"CmdAdvReturn"_s)->x());
    // "Output names" with the line that names the first file under it, "Names that work on every drive" beside
    // that line.
    QWidget *pattern = f->box(u"TxtNamePattern"_s);
    QWidget *preview = f->find<QLabel>(u"LblNamePreview"_s);
    QWidget *portable = f->check(u"ChkPortableNames"_s);
    for (QWidget *control : {pattern, preview, portable})
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
    // The preview line starts on the pattern's left edge and lies below it, and the portable-names
    // box sits to the right of the preview on that line.
    QVERIFY(preview->y() >= pattern->geometry().bottom() && preview->x() == pattern->x());
    QVERIFY(portable->y() >= pattern->geometry().bottom() && portable->x() > preview->geometry().right());
    // Each control keeps the height it needs.
    for (auto *edit : panel->findChildren<QLineEdit *>())
        QVERIFY2(edit->height() >= edit->minimumSizeHint().height(), qPrintable(edit->objectName()));
}

void TestSettingLayout::screenshots()
{
    // Pictures to look at: CORVALEN_SCREENSHOTS=<folder> ctest -R tst_settinglayout
    const QString folder = qEnvironmentVariable("CORVALEN_SCREENSHOTS");
    // Without the environment variable the slot is skipped, so ordinary runs write no files.
    if (folder.isEmpty())
        QSKIP("set CORVALEN_SCREENSHOTS to a folder to save the pictures");
    f = std::make_unique<PageFixture>();
    SettingPage &page = f->start();
    page.setGeometry(TwipsRect(1820, 870, 5815, 4335));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Variable bitrate is ticked so that the picture shows its lists enabled.
    f->check(u"ChkOptVarBit"_s)->click();
    QVERIFY(page.grab().save(folder + u"/setting.png"_s));
    page.CmdAdvOpt_Click();
    QVERIFY(page.grab().save(folder + u"/setting-advanced.png"_s));
}

QTEST_MAIN(TestSettingLayout)
#include "tst_settinglayout.moc"
