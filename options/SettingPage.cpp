/*
 * Builds the encoder options page: six frames at fixed twip positions, the controls inside them,
 * and a line of buttons along the bottom. The constructor runs one fixed sequence. First it
 * creates the frames, then the controls as children of those frames, then the hidden advanced
 * panel. After that it binds every control to an option of the shared OptionsHolder, connects the
 * buttons, and places the controls by the current font. The holder's enablingChanged signal turns
 * the variable bitrate lists on and off. A font change places the controls again. The getters read
 * the holder, and "&Save" hands the holder the Settings store.
 */
#include "SettingPage.h"

#include "AdvancedOptionsPanel.h"
#include "Dialogs.h"
#include "Id3BoxGuard.h"
#include "OptionBinding.h"
#include "OptionCheckBox.h"
#include "OptionFrame.h"
#include "OptionRules.h"
#include "OptionString.h"
#include "OptionsHolder.h"
#include "PageWidgets.h"
#include "Services.h"
#include "Session.h"
#include "Settings.h"
#include "SettingsFormat.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace PageWidgets;

namespace {

// Returns the pointer it was given with its own type, so a widget can be created, named and stored
// in a typed member in one expression.
template<typename W> W *Named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A drop-down list that takes only its own entries.
QComboBox *OptionList(const QString &name, const QList<ListEntry> &entries, QWidget *parent)
{
    // Each item's data is its entry's value, and its index is its position in entries. The
    // "NormalCboCfg" fields are checked against these same lists when they are loaded.
    auto *list = Named(new QComboBox(parent), name);
    for (const ListEntry &entry : entries)
        list->addItem(ListEntryText(entry), entry.value);
    return list;
}

OptionFrame *Frame(const QString &name, const QString &caption, QRect twips, QWidget *parent)
{
    auto *frame = Named(new OptionFrame(caption, parent), name);
    // The rectangle is in twips and TwipsRect turns it into a widget geometry. A font change
    // leaves frames where they are and places only their contents again.
    frame->setGeometry(TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    frame->setAutoFillBackground(true); // frames have the page colour and hide what lies behind them
    return frame;
}

} // namespace

SettingPage::SettingPage(Session &session, QWidget *parent)
    : QFrame(parent), m_services(session.services()), m_options(session.options())
{
    setObjectName(u"FraWin1"_s);
    Fill(this, QPalette::Window, PageColour);

    // Frames come first because the controls are created as their children. bindControls and
    // layOutControls come last because they touch every control.
    createFrames();
    createBitrateControls();
    createGeneralControls();
    createId3Controls();
    createButtons();
    // The panel is created after the buttons, so it sits above them among the page's children. Its
    // 4275-twip height is the buttons' top, 3990, plus their height, 285, so when shown it covers
    // the whole page down to the bottom of the buttons.
    m_advanced = new AdvancedOptionsPanel(m_services, m_options, this);
    m_advanced->setGeometry(TwipsRect(0, 0, 5805, 4275));
    m_advanced->hide();

    bindControls();
    connectButtons();
    layOutControls();
}

void SettingPage::createFrames()
{
    // Created in the order of the keyboard; "Fixed Bitrate" overlaps the quality frame and lies on top of it.
    m_frame4 = Frame(u"Frame4"_s, tr("Fixed Bitrate"), {150, 90, 3135, 555}, this);
    m_frame4->setToolTip(tr("Specify the constant bitrate used for mp3 encoding"));
    m_frame1 = Frame(u"Frame1"_s, {}, {150, 510, 3135, 675}, this);
    m_frame6 = Frame(u"Frame6"_s, tr("Additional options"), {3240, 90, 2325, 1095}, this);
    m_frame5 = Frame(u"Frame5"_s, tr("Variable Bitrate"), {180, 1260, 2835, 1665}, this);
    m_frame7 = Frame(u"Frame7"_s, tr("General"), {3060, 1260, 2505, 1665}, this);
    m_frame9 = Frame(u"Frame9"_s, tr("ID3-Tag"), {180, 2940, 5385, 1035}, this);
    m_frame4->raise();
}

void SettingPage::createBitrateControls()
{
    m_fixBitLabel = new QLabel(tr("Bitrate (-b) "), m_frame4);
    m_fixBit = OptionList(u"CboOptFixBit"_s, BitrateList(), m_frame4);
    m_fixBit->setToolTip(
        tr("If the bitrate is higher, the encoded mp3 file will have better quality and larger file size"));

    // The quality frame has no caption; its two boxes share one line.
    m_high = Named(new OptionCheckBox(tr("High quality"), m_frame1), u"ChkOptHigh"_s);
    m_high->setToolTip(tr("recommended option, good quality, ok speed"));
    m_fast = Named(new OptionCheckBox(tr("Low quality"), m_frame1), u"ChkOptFast"_s);
    m_fast->setToolTip(tr("faster encoding, relatively lower quality"));

    m_outDirLabel = new QLabel(tr("Output Directory:"), m_frame6);
    m_browseOutDir = Button(u"CmdBrowserOutDir"_s, tr("Browse..."), m_frame6);
    m_outDir = Named(new QLineEdit(m_frame6), u"TxtOutDir"_s);
    m_outDirLabel->setBuddy(m_outDir);
    // Index 0 is the box number that "AdditionOption" uses for "Overwrite files."
    m_genopt[0] = Named(new OptionCheckBox(tr("Overwrite files."), m_frame6), u"ChkGenopt0"_s);

    m_varBit = Named(new OptionCheckBox(tr("Variable bitrate (-v)"), m_frame5), u"ChkOptVarBit"_s);
    m_vbrQualityLabel = new QLabel(tr("VBR quality"), m_frame5);
    m_vbrQuality = OptionList(u"CboOptVBRq"_s, VbrQualityList(), m_frame5);
    m_minBitLabel = new QLabel(tr("Minimum bitrate"), m_frame5);
    // The minimum bitrate list has the same entries as the fixed bitrate list; the maximum has its
    // own list.
    m_minBit = OptionList(u"Combo1"_s, BitrateList(), m_frame5);
    m_maxBitLabel = new QLabel(tr("Maximum bitrate"), m_frame5);
    m_maxBit = OptionList(u"CboOptMaxBit"_s, MaximumBitrateList(), m_frame5);
    m_enforce = Named(new OptionCheckBox(tr("Enforce min. bitrate"), m_frame5), u"ChkOptEnforce"_s);
}

void SettingPage::createGeneralControls()
{
    m_modeLabel = new QLabel(tr("Mode "), m_frame7);
    m_mode = OptionList(u"CboOptMode"_s, ModeList(), m_frame7);
    m_disfilter = Named(new OptionCheckBox(tr("Disable all filters"), m_frame7), u"ChkOptDisfilter"_s);
    m_copyright = Named(new OptionCheckBox(tr("Copyrighted (-c)"), m_frame7), u"ChkOptCprt"_s);
    m_nonOriginal = Named(new OptionCheckBox(tr("Non-original (-o)"), m_frame7), u"ChkOptNonOrg"_s);
}

void SettingPage::createId3Controls()
{
    // Creates a caption and its text box in the ID3 frame and makes the caption the box's buddy.
    // The label pointer is taken by reference, so the member is set too, and the box is returned
    // for its own member.
    const auto box = [this](QLabel *&label, const QString &caption, const QString &name, const QString &toolTip) {
        label = new QLabel(caption, m_frame9);
        auto *edit = Named(new QLineEdit(m_frame9), name);
        edit->setToolTip(toolTip);
        label->setBuddy(edit);
        return edit;
    };
    // In the order of the two rows, so that Tab follows what the eye sees.
    m_title = box(m_titleLabel, tr("Title:"), u"TxtOptID3Title"_s, tr("audio/song title"));
    m_artist = box(m_artistLabel, tr("Artist:"), u"TxtOptID3artist"_s, tr("audio/song artist"));
    m_year = box(m_yearLabel, tr("Year:"), u"TxtOptID3year"_s, tr("audio/song year of issue (1 to 9999)"));
    m_track = box(m_trackLabel, tr("Track:"), u"TxtOptID3track"_s, tr("audio/song track number (1 to 255)"));
    m_album = box(m_albumLabel, tr("Album:"), u"TxtOptID3album"_s, tr("audio/song album"));
    m_comment = box(m_commentLabel, tr("Comment:"), u"TxtOptID3comment"_s, tr("user-defined text"));
    m_genreLabel = new QLabel(tr("Genre:"), m_frame9);
    m_genre = OptionList(u"CboOptGenre"_s, GenreList(), m_frame9);
    m_genre->setToolTip(tr("audio/song genre"));
    m_genreLabel->setBuddy(m_genre);

    // Each guard is constructed on its box with a kind and a length limit and is kept in no
    // member. Title, artist and album share TitleLimit.
    new Id3BoxGuard(m_title, Id3Box::Text, TitleLimit);
    new Id3BoxGuard(m_artist, Id3Box::Text, TitleLimit);
    new Id3BoxGuard(m_album, Id3Box::Text, TitleLimit);
    new Id3BoxGuard(m_comment, Id3Box::Text, CommentLimit);
    new Id3BoxGuard(m_year, Id3Box::Digits, YearLimit);
    new Id3BoxGuard(m_track, Id3Box::Digits, TrackLimit, true);
}

void SettingPage::createButtons()
{
    m_advancedButton = Button(u"CmdAdvOpt"_s, tr("Ad&vanced"), this);
    m_defaultsButton =
        Button(u"CmdRsetOpt"_s, tr("&Defaults"), this, {}, tr("Restore all options to the default setting"));
    m_saveButton = Button(u"CmdSetDefault"_s, tr("&Save"), this, {}, tr("Save the options for use in later sessions"));
    // Between the buttons, the one place on the page with room for it; "&Defaults" leaves it alone.
    m_keepFolders = Named(new OptionCheckBox(tr("Keep sub-folders"), this), u"ChkKeepFolders"_s);
    // The box is created after all three buttons, so without these two calls Tab would reach it
    // after "&Save".
    setTabOrder(m_advancedButton, m_keepFolders); // in the order of the line
    setTabOrder(m_keepFolders, m_defaultsButton);
    m_keepFolders->setToolTip(tr("With an output directory, files found by \"Add Directory...\" or in a dropped "
                                 "folder keep their sub-folders below it"));
    // "Ad&vanced" ends at 1125 twips and "&Defaults" starts at 3540; layOutControls puts "Keep
    // sub-folders" in that space.
    m_advancedButton->setGeometry(TwipsRect(180, 3990, 945, 285));
    m_defaultsButton->setGeometry(TwipsRect(3540, 3990, 945, 285));
    m_saveButton->setGeometry(TwipsRect(4620, 3990, 945, 285));
}

void SettingPage::bindControls()
{
    // Each call ties one control to one option of the holder; the controls keep no values of their
    // own.
    BindList(m_fixBit, m_options, Option::Bitrate);
    BindList(m_minBit, m_options, Option::MinimumBitrate);
    BindList(m_maxBit, m_options, Option::MaximumBitrate);
    BindList(m_vbrQuality, m_options, Option::VbrQuality);
    BindList(m_mode, m_options, Option::Mode);
    BindList(m_genre, m_options, Option::Genre);
    BindCheck(m_varBit, m_options, Option::VariableBitrate);
    BindCheck(m_enforce, m_options, Option::EnforceMinimum);
    BindCheck(m_high, m_options, Option::HighQuality);
    BindCheck(m_fast, m_options, Option::LowQuality);
    BindCheck(m_disfilter, m_options, Option::DisableFilters);
    BindCheck(m_copyright, m_options, Option::Copyright);
    BindCheck(m_nonOriginal, m_options, Option::NotOriginal);
    BindCheck(m_genopt[0], m_options, Option::Overwrite);
    BindCheck(m_keepFolders, m_options, Option::KeepFolders);
    BindText(m_title, m_options, Option::Title);
    BindText(m_artist, m_options, Option::Artist);
    BindText(m_album, m_options, Option::Album);
    BindText(m_comment, m_options, Option::Comment);
    BindText(m_year, m_options, Option::Year);
    BindText(m_track, m_options, Option::Track);
    BindText(m_outDir, m_options, Option::OutputDirectory);
    // The first call gives the controls the holder's current state. The connection keeps them in
    // step after that.
    showEnabling(m_options.enabling());
    connect(&m_options, &OptionsHolder::enablingChanged, this, &SettingPage::showEnabling);
}

void SettingPage::showEnabling(const Enabling &enabling)
{
    // Enforce, VBR quality and minimum bitrate follow one flag. The maximum bitrate follows its
    // own, so it can be on while the others are off. The variable bitrate box itself is never
    // disabled here.
    for (QWidget *w : std::initializer_list<QWidget *>{m_enforce, m_vbrQuality, m_minBit})
        w->setEnabled(enabling.variableControls);
    m_maxBit->setEnabled(enabling.maximumBitrate);
}

void SettingPage::connectButtons()
{
    connect(m_defaultsButton, &QPushButton::clicked, this, &SettingPage::CmdRsetOpt_Click);
    connect(m_saveButton, &QPushButton::clicked, this, &SettingPage::CmdSetDefault_Click);
    connect(m_advancedButton, &QPushButton::clicked, this, &SettingPage::CmdAdvOpt_Click);
    connect(m_browseOutDir, &QPushButton::clicked, this, &SettingPage::CmdBrowserOutDir_Click);
}

// ---- layout: the frames keep their places; the controls are placed inside them by the font's size ----

namespace {

// One label and its control on a row; a control width of 0 takes a share of what the row leaves over.
struct RowItem
{
    // The caption, which PlaceRow measures by its text.
    QLabel *label;
    QWidget *control;
    // In pixels when above 0; 0 gives an equal share of the spare width.
    int controlWidth;
};

// All three are pixels, as used directly in setGeometry.
constexpr int Margin = 6;   // between a frame's border and its controls
constexpr int LabelGap = 3; // between a label and its control
constexpr int ItemGap = 7;  // between the pairs of a row

int TextWidth(const QWidget *w, const QString &text)
{
    // Two pixels wider than the text's advance in the widget's own font.
    return w->fontMetrics().horizontalAdvance(text) + 2;
}

int CheckBoxWidth(const QCheckBox *box)
{
    return box->sizeHint().width();
}

void PlaceRow(const QWidget *frame, int y, int height, const QList<RowItem> &items)
{
    // fixed adds up every label, every label gap and every fixed control width; spare is what is
    // left for the stretching controls. Example: a 200-pixel frame with one label 50 wide and one
    // stretching list gives fixed 53 and spare 200 − 12 − 53 = 135. The list then sits at x 59 and
    // ends at 194, one margin from the right border.
    int fixed = 0;
    int stretching = 0;
    for (const RowItem &item : items) {
        fixed += TextWidth(item.label, item.label->text()) + LabelGap + item.controlWidth;
        stretching += item.controlWidth == 0 ? 1 : 0;
    }
    // A row of n pairs has n − 1 gaps between them.
    const int spare = frame->width() - 2 * Margin - fixed - ItemGap * int(items.size() - 1);
    int x = Margin;
    for (const RowItem &item : items) {
        const int labelWidth = TextWidth(item.label, item.label->text());
        const int labelHeight = item.label->fontMetrics().height();
        // The label is centred vertically in the row, so a caption lines up with a taller list or
        // box.
        item.label->setGeometry(x, y + (height - labelHeight) / 2, labelWidth, labelHeight);
        x += labelWidth + LabelGap;
        // Integer division: with two stretching controls and 135 spare, each gets 67, and the last
        // pixel stays empty at the right.
        const int width = item.controlWidth > 0 ? item.controlWidth : spare / std::max(stretching, 1);
        item.control->setGeometry(x, y, width, height);
        x += width + ItemGap;
    }
}

// Rows spread evenly between the caption and the bottom border.
QList<int> SpreadRows(const QWidget *frame, int top, const QList<int> &heights)
{
    // Example: a frame 100 high, top 20, heights 16, 22 and 16. used is 54, bottom is 97, and gap
    // is (97 − 20 − 54) / 2 = 11, which gives tops 20, 47 and 80. A single row gets gap 0 and sits
    // at top.
    int used = 0;
    for (const int h : heights)
        used += h;
    // Keeps three pixels clear above the bottom border.
    const int bottom = frame->height() - 3;
    // When the rows do not fit, the gap stays at 1, so rows never touch even if the last one runs
    // past the bottom.
    const int gap = heights.size() > 1 ? std::max(1, (bottom - top - used) / int(heights.size() - 1)) : 0;
    QList<int> tops;
    int y = top;
    for (const int h : heights) {
        tops.append(y);
        y += h + gap;
    }
    return tops;
}

} // namespace

void SettingPage::layOutControls()
{
    const QFontMetrics fm = fontMetrics();
    // Heights come from the page's own font, so a font change alters every row.
    const int row = fm.height() + 6;                 // lists, text boxes and buttons
    // Never less than 16 pixels, even with a small font.
    const int check = std::max(fm.height(), 13) + 3; // check boxes
    // One value taken from the first frame serves every captioned frame.
    const int top = m_frame4->contentTop();          // first row below a frame's caption

    // "Fixed Bitrate": label and list.
    PlaceRow(m_frame4, top, row, {{m_fixBitLabel, m_fixBit, 0}});

    // Quality: the part below "Fixed Bitrate", both boxes on one line.
    const int hidden = m_frame4->geometry().bottom() + 1 - m_frame1->y();
    const int qualityY = hidden + (m_frame1->height() - hidden - check) / 2;
    m_high->setGeometry(Margin, qualityY, CheckBoxWidth(m_high), check);
    // The second box always starts at the middle of the frame, whatever width the first one has.
    m_fast->setGeometry(m_frame1->width() / 2, qualityY, CheckBoxWidth(m_fast), check);

    // "Additional options": the label, the folder with "Browse...", "Overwrite files.".
    const QList<int> additional = SpreadRows(m_frame6, top, {fm.height(), row, check});
    // Ten pixels beyond the caption's width. The folder box takes the frame's width less both
    // margins, the button and the label gap.
    const int browseWidth = TextWidth(m_browseOutDir, m_browseOutDir->text()) + 10;
    m_outDirLabel->setGeometry(Margin, additional[0], TextWidth(m_outDirLabel, m_outDirLabel->text()), fm.height());
    m_outDir->setGeometry(Margin, additional[1], m_frame6->width() - 2 * Margin - browseWidth - LabelGap, row);
    m_browseOutDir->setGeometry(m_frame6->width() - Margin - browseWidth, additional[1], browseWidth, row);
    m_genopt[0]->setGeometry(Margin, additional[2], CheckBoxWidth(m_genopt[0]), check);

    // "Variable Bitrate": the switch, three lists with their labels aligned, the enforce box.
    const QList<int> variable = SpreadRows(m_frame5, top, {check, row, row, row, check});
    m_varBit->setGeometry(Margin, variable[0], CheckBoxWidth(m_varBit), check);
    // VBR quality has the widest entries; the two bitrate lists line up below each other.
    PlaceRow(m_frame5, variable[1], row, {{m_vbrQualityLabel, m_vbrQuality, 0}});
    // The wider of the two captions fixes one column, so both bitrate lists start at the same x
    // and run to the right margin. The VBR quality row is placed by PlaceRow with its own caption
    // width.
    const int labelColumn =
        std::max(TextWidth(m_minBitLabel, m_minBitLabel->text()), TextWidth(m_maxBitLabel, m_maxBitLabel->text()));
    const int listX = Margin + labelColumn + LabelGap;
    const int listWidth = m_frame5->width() - Margin - listX;
    m_minBitLabel->setGeometry(Margin, variable[2] + (row - fm.height()) / 2, labelColumn, fm.height());
    m_minBit->setGeometry(listX, variable[2], listWidth, row);
    m_maxBitLabel->setGeometry(Margin, variable[3] + (row - fm.height()) / 2, labelColumn, fm.height());
    m_maxBit->setGeometry(listX, variable[3], listWidth, row);
    m_enforce->setGeometry(Margin, variable[4], CheckBoxWidth(m_enforce), check);

    // "General": mode, then the three switches.
    const QList<int> general = SpreadRows(m_frame7, top, {row, check, check, check});
    PlaceRow(m_frame7, general[0], row, {{m_modeLabel, m_mode, 0}});
    m_disfilter->setGeometry(Margin, general[1], CheckBoxWidth(m_disfilter), check);
    m_copyright->setGeometry(Margin, general[2], CheckBoxWidth(m_copyright), check);
    m_nonOriginal->setGeometry(Margin, general[3], CheckBoxWidth(m_nonOriginal), check);

    // "ID3-Tag": two rows; the year and track boxes are as wide as their digits.
    const QList<int> tags = SpreadRows(m_frame9, top, {row, row});
    // Room for four and three digits plus 10 pixels, measured in the current font.
    const int yearWidth = fm.horizontalAdvance(u"0000"_s) + 10;
    const int trackWidth = fm.horizontalAdvance(u"000"_s) + 10;
    PlaceRow(m_frame9, tags[0], row,
             {{m_titleLabel, m_title, 0},
              {m_artistLabel, m_artist, 0},
              {m_yearLabel, m_year, yearWidth},
              {m_trackLabel, m_track, trackWidth}});
    PlaceRow(m_frame9, tags[1], row,
             {{m_albumLabel, m_album, 0}, {m_commentLabel, m_comment, 0}, {m_genreLabel, m_genre, 0}});
    // "Keep sub-folders": after "Ad&vanced", on the buttons' line.
    const QRect advanced = m_advancedButton->geometry();
    // Fourteen pixels past the right edge of "Ad&vanced", and centred on the button's height.
    m_keepFolders->setGeometry(advanced.right() + 1 + 2 * ItemGap, advanced.y() + (advanced.height() - check) / 2,
                               CheckBoxWidth(m_keepFolders), check);

    // The open list is as wide as its longest genre, whatever room the closed list has.
    m_genre->view()->setMinimumWidth(m_genre->minimumSizeHint().width());
}

void SettingPage::changeEvent(QEvent *event)
{
    // The base class handles the event first. Only a font change places the controls again; frame
    // geometry is left alone.
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        layOutControls();
}

void SettingPage::CmdRsetOpt_Click()
{
    m_options.reset();
}

void SettingPage::CmdAdvOpt_Click()
{
    // raise puts the panel above every sibling, including anything raised since it was created.
    m_advanced->show();
    m_advanced->raise();
}

void SettingPage::hideAdvancedOptions()
{
    m_advanced->hide();
}

void SettingPage::CmdBrowserOutDir_Click()
{
    // The folder comes back through the callback. An empty result leaves the directory as it was;
    // any other goes to the holder as an option change.
    m_services.dialogs->chooseFolder(window(), tr("Select Output Directory:"), this, [this](const QString &folder) {
        if (!folder.isEmpty())
            m_options.setText(Option::OutputDirectory, folder);
    });
}

// ---- values ----

const EncoderOptions &SettingPage::options() const
{
    return m_options.options();
}

QString SettingPage::getParams(const QString &baseName)
{
    // The order matters. The base name becomes the tag sample, and the advanced panel's test runs
    // before BuildOptionString reads extraction().results. With extraction off or its block empty,
    // the results are used as they stand.
    if (m_options.extraction().enabled && !m_options.extraction().block.isEmpty()) {
        m_options.setText(Option::TagSample, baseName);
        m_advanced->CmdExtTest_Click();
    }
    return BuildOptionString(m_options.options(), m_options.extraction().results);
}

QLineEdit *SettingPage::outputDirectoryBox() const
{
    return m_outDir;
}

bool SettingPage::overwriteFiles() const
{
    return m_options.options().overwrite;
}

int SettingPage::simultaneousConversions() const
{
    // A "Jobs" value of 0 becomes the number of processors this process may use, at least 1.
    return SimultaneousConversions(m_options.run().jobs);
}

bool SettingPage::keepFolders() const
{
    return m_options.run().keepFolders;
}

// ---- settings ----

void SettingPage::CmdSetDefault_Click()
{
    Settings &store = *m_services.settings;
    // One change of the file, which reaches the disk before the message says so.
    if (m_options.save(store)) {
        m_services.dialogs->tell(window(), tr("Settings saved successfully."),
                                 Platform::Icon::Information | Platform::Buttons::Ok, u"O.K."_s);
        return;
    }
    // The failure message ends with the store's own error text.
    m_services.dialogs->tell(window(), tr("The options could not be saved.\n\n") + store.lastError(),
                             Platform::Icon::Critical | Platform::Buttons::Ok, {});
}
