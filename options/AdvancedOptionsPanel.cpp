#include "AdvancedOptionsPanel.h"

#include "Dialogs.h"
#include "EncoderOptions.h"
#include "OneLineBox.h"
#include "OptionBinding.h"
#include "OptionCheckBox.h"
#include "OptionsHolder.h"
#include "OutputNamePreview.h"
#include "PageWidgets.h"
#include "Services.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A box of one line: tabs and line breaks never get in, however they arrive.
QLineEdit *NamedBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    new OneLineBox(box);
    return box;
}

// A long text can be read in full by pointing at its box. It reads the box, not the signal's text: a text
// that OneLineBox cleans is announced twice, the cleaned one first.
void ShowTextAsToolTip(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { box->setToolTip(box->text()); });
}

} // namespace

AdvancedOptionsPanel::AdvancedOptionsPanel(const Platform::Services &services, OptionsHolder &options, QWidget *parent)
    : OptionFrame(tr("Advanced Options"), parent), m_services(services), m_options(options)
{
    setObjectName(u"FraAdvOpt"_s);
    setAutoFillBackground(true);
    PageWidgets::Fill(this, QPalette::Button, PageWidgets::PageColour); // buttons with the page's face
    createControls();
    bindControls();
    fitCheckBoxes();
    m_preview = new OutputNamePreview(services.applicationDirectory, options, services.fileSystems, this);
    connect(m_preview, &OutputNamePreview::changed, this, &AdvancedOptionsPanel::showNamePattern);
    showNamePattern();

    connect(m_extTest, &QPushButton::clicked, this, &AdvancedOptionsPanel::CmdExtTest_Click);
    connect(m_return, &QPushButton::clicked, this, &QWidget::hide);
    // "Return" is the window's default and cancel button while the panel shows: Enter and Esc press it.
    // Shortcuts of a hidden panel do not fire, so the other pages keep their keys.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, &AdvancedOptionsPanel::pressDefaultButton);
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_return, &QPushButton::click);
}

void AdvancedOptionsPanel::createControls()
{
    auto *extractFrame = new OptionFrame(tr("Extract the file name to ID Tags"), this);
    extractFrame->setObjectName(u"FraExtFn"_s);
    auto *sampleLabel = new QLabel(tr("Form file name sample(without extension name):"), extractFrame);
    m_sample = NamedBox(u"TxtformFilename"_s, extractFrame);
    auto *blockLabel = new QLabel(tr("Extract Param Block:"), extractFrame);
    m_block = NamedBox(u"TxtEPB"_s, extractFrame);
    m_extTest = new QPushButton(tr("Extract Test"), extractFrame);
    m_extTest->setObjectName(u"CmdExtTest"_s);
    m_extFn2IdTag = new OptionCheckBox(tr("Extract parts of the file name and place in ID tags"), extractFrame);
    m_extFn2IdTag->setObjectName(u"ChkExtFn2IDTag"_s);
    sampleLabel->setBuddy(m_sample);
    blockLabel->setBuddy(m_block);

    auto *extractGrid = new QGridLayout(extractFrame);
    extractGrid->setContentsMargins(6, 0, 6, 2);
    extractGrid->setVerticalSpacing(1);
    extractGrid->addWidget(sampleLabel, 0, 0, 1, 4);
    extractGrid->addWidget(m_sample, 1, 0, 1, 4);
    extractGrid->addWidget(blockLabel, 2, 0);
    extractGrid->addWidget(m_block, 2, 1);
    extractGrid->addWidget(m_extTest, 2, 3);
    extractGrid->addWidget(m_extFn2IdTag, 3, 0, 1, 4);
    extractGrid->setColumnStretch(2, 1);
    m_block->setMinimumWidth(fontMetrics().horizontalAdvance(u"YATLC"_s) * 2);

    auto *tagFrame = new OptionFrame(tr("To ID Tags:"), this);
    tagFrame->setObjectName(u"FraToIdTags"_s);
    auto *tagGrid = new QGridLayout(tagFrame);
    tagGrid->setContentsMargins(6, 0, 6, 2);
    tagGrid->setVerticalSpacing(1);
    const auto addResult = [&](const QString &name, const QString &caption, const QString &letter, int row, int column,
                               int span) {
        auto *label = new QLabel(caption, tagFrame);
        QLineEdit *box = NamedBox(name, tagFrame);
        box->setReadOnly(true);
        box->setToolTip(tr("Extract Param: ") + letter);
        label->setBuddy(box);
        tagGrid->addWidget(label, row, column);
        tagGrid->addWidget(box, row, column + 1, 1, span);
        ShowTextAsToolTip(box);
        return box;
    };
    // Two lines, so that the library switches below fit on the panel.
    m_title = addResult(u"TxtTagTitle"_s, tr("Title:"), u"T"_s, 0, 0, 3);
    m_year = addResult(u"TxtTagYear"_s, tr("Year:"), u"Y"_s, 0, 4, 1);
    m_artist = addResult(u"TxtTagArtist"_s, tr("Artist:"), u"A"_s, 1, 0, 1);
    m_album = addResult(u"TxtTagAlbum"_s, tr("Album:"), u"L"_s, 1, 2, 1);
    m_comment = addResult(u"TxtTagComment"_s, tr("Comment:"), u"C"_s, 1, 4, 1);
    m_year->setMaxLength(4); // filled only with a year's digits
    for (const int box : {1, 3, 5})
        tagGrid->setColumnStretch(box, 1);

    m_return = new QPushButton(tr("Return"), this);
    m_return->setObjectName(u"CmdAdvReturn"_s);
    m_return->setDefault(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 1);
    column->setSpacing(1);
    column->addWidget(extractFrame);
    column->addWidget(tagFrame);
    // A music library: what the file list takes in, and what a run may leave as it is. Saved by "&Save",
    // left alone by "&Defaults".
    m_allFormats = new OptionCheckBox(tr("Also convert FLAC, AIFF, Ogg and Opus"), this);
    m_allFormats->setObjectName(u"ChkAllFormats"_s);
    m_allFormats->setToolTip(tr("The file chooser, \"Add Directory...\" and drops take these formats too; "
                                "MP3 files are never found by \"Add Directory...\""));
    m_skipDone = new OptionCheckBox(tr("Skip files already converted"), this);
    m_skipDone->setObjectName(u"ChkSkipDone"_s);
    m_skipDone->setToolTip(tr("A file whose output is newer than it is neither converted nor asked about"));
    m_folderCover = new OptionCheckBox(tr("Use the folder's cover picture"), this);
    m_folderCover->setObjectName(u"ChkFolderCover"_s);
    m_folderCover->setToolTip(tr("A source without a picture gets cover, folder or front .jpg or .png of its folder"));
    auto *library = new QGridLayout;
    library->setSpacing(0);
    library->addWidget(m_allFormats, 0, 0, 1, 2);
    library->addWidget(m_skipDone, 1, 0);
    library->addWidget(m_folderCover, 1, 1);
    column->addLayout(library);

    // Output names: the pattern, the name it gives the first listed file under it, and portable names.
    auto *patternLabel = new QLabel(tr("Output names:"), this);
    patternLabel->setObjectName(u"LblNamePattern"_s);
    m_namePattern = NamedBox(u"TxtNamePattern"_s, this);
    m_namePattern->setPlaceholderText(u"{albumartist}/{album}/{track:02} - {title}"_s);
    patternLabel->setBuddy(m_namePattern);
    m_namePreview = new QLabel(this);
    m_namePreview->setObjectName(u"LblNamePreview"_s);
    m_namePreview->setTextFormat(Qt::PlainText);
    m_namePreview->setMinimumWidth(1); // a long name must not widen the panel: the tool tip shows it whole
    m_namePreview->installEventFilter(this);
    m_portableNames = new OptionCheckBox(tr("Names that work on every drive"), this);
    m_portableNames->setObjectName(u"ChkPortableNames"_s);
    m_portableNames->setToolTip(
        tr("Names that FAT, exFAT and NTFS take: no \\ / : * ? \" < > |, no device names, at most "
           "255 bytes; on such a drive always"));
    auto *names = new QGridLayout;
    names->setSpacing(0);
    names->setHorizontalSpacing(4);
    names->addWidget(patternLabel, 0, 0);
    names->addWidget(m_namePattern, 0, 1, 1, 2);
    names->addWidget(m_namePreview, 1, 1);
    names->addWidget(m_portableNames, 1, 2);
    names->setColumnStretch(1, 1);
    column->addLayout(names);
    column->addStretch(1);
    // Beside "Return": how many files convert at once. Saved by "&Save" with the options, left alone by
    // "&Defaults" like the rest of this panel.
    m_jobsLabel = new QLabel(tr("Simultaneous conversions"), this);
    m_jobsLabel->setObjectName(u"LblJobs"_s);
    m_jobs = new QComboBox(this);
    m_jobs->setObjectName(u"CboJobs"_s);
    m_jobs->setToolTip(tr("How many files are converted at the same time; \"All cores\" uses every processor core"));
    for (const ListEntry &entry : JobsList())
        m_jobs->addItem(ListEntryText(entry), entry.value);
    m_jobsLabel->setBuddy(m_jobs);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_jobsLabel);
    buttons->addWidget(m_jobs);
    buttons->addStretch(1);
    buttons->addWidget(m_return);
    column->addLayout(buttons);

    ShowTextAsToolTip(m_sample);
}

void AdvancedOptionsPanel::bindControls()
{
    BindText(m_sample, m_options, Option::TagSample);
    BindText(m_block, m_options, Option::TagBlock);
    BindCheck(m_extFn2IdTag, m_options, Option::ExtractTags);
    BindText(m_title, m_options, Option::ExtractedTitle);
    BindText(m_artist, m_options, Option::ExtractedArtist);
    BindText(m_album, m_options, Option::ExtractedAlbum);
    BindText(m_year, m_options, Option::ExtractedYear);
    BindText(m_comment, m_options, Option::ExtractedComment);
    BindJobs(m_jobs, m_options);
    BindCheck(m_allFormats, m_options, Option::AllFormats);
    BindCheck(m_skipDone, m_options, Option::SkipDone);
    BindCheck(m_folderCover, m_options, Option::FolderCover);
    BindText(m_namePattern, m_options, Option::NamePattern);
    BindCheck(m_portableNames, m_options, Option::PortableNames);
}

void AdvancedOptionsPanel::CmdExtTest_Click()
{
    if (m_options.extract())
        return;
    m_services.dialogs->tell(window(), tr("Please input filename and extract param block!"),
                             Platform::Icon::Critical | Platform::Buttons::Ok, tr("Error:"));
    // During a batch run the panel is hidden: the focus stays where it is, and the run goes on.
    QLineEdit *missing = m_options.extraction().sample.isEmpty() ? m_sample : m_block;
    if (missing->isVisible())
        missing->setFocus(Qt::OtherFocusReason);
}

void AdvancedOptionsPanel::setFirstListedFile(FirstListedFile *list)
{
    m_preview->setFirstListedFile(list);
}

void AdvancedOptionsPanel::showNamePattern()
{
    // A pattern that cannot be used is red where it is typed, with the reason; a run never uses it.
    const NamePattern &pattern = m_preview->pattern();
    const bool refused = !pattern.isValid();
    // An empty palette takes the panel's again.
    QPalette palette;
    QPalette previewPalette;
    if (refused) {
        const QColor red(0xC0, 0, 0);
        palette = m_namePattern->palette();
        palette.setColor(QPalette::Text, red);
        palette.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xE0));
        previewPalette = m_namePreview->palette();
        previewPalette.setColor(QPalette::WindowText, red);
    }
    m_namePattern->setPalette(palette);
    m_namePreview->setPalette(previewPalette);
    m_namePattern->setToolTip(refused ? pattern.error().reason
                                      : tr("Placeholders: {artist}, {albumartist}, {album}, {title}, {track}, {disc}, "
                                           "{year}, {genre}, {basename}, {folder}; \"/\" makes folders. Empty: each "
                                           "output is named after its input."));
    const QString text = m_preview->text();
    m_namePreview->setText(m_namePreview->fontMetrics().elidedText(text, Qt::ElideMiddle, m_namePreview->width()));
    m_namePreview->setToolTip(text);
}

void AdvancedOptionsPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        fitCheckBoxes();
    OptionFrame::changeEvent(event);
}

void AdvancedOptionsPanel::fitCheckBoxes()
{
    // The check boxes take the height of their text, no more: so the output names fit on the panel at its
    // smallest size.
    const int height = fontMetrics().height() + 2;
    for (OptionCheckBox *box : {m_extFn2IdTag, m_allFormats, m_skipDone, m_folderCover, m_portableNames})
        box->setMaximumHeight(std::max(height, box->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, box)));
}

bool AdvancedOptionsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The preview is cut to the width it has, which the layout gives it only now.
    if (watched == m_namePreview && event->type() == QEvent::Resize)
        showNamePattern();
    return OptionFrame::eventFilter(watched, event);
}

QComboBox *AdvancedOptionsPanel::jobsList() const
{
    return m_jobs;
}

TagTexts AdvancedOptionsPanel::results() const
{
    return m_options.extraction().results;
}

void AdvancedOptionsPanel::pressDefaultButton()
{
    // Enter presses the button that has the focus, else the default button "Return".
    auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if (focused && isAncestorOf(focused))
        focused->click();
    else
        m_return->click();
}
