#include "FrmVesk.h"

#include "AboutPage.h"
#include "ConvertPage.h"
#include "FilesPage.h"
#include "SettingPage.h"
#include "Twips.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

struct StepButton
{
    const char *caption;
    const char *toolTip;
};

constexpr std::array<StepButton, 6> StepButtons{{
    {"&Files", "File page"},
    {"&Setting", "Setting Page"},
    {"&Convert", "Convert Page"},
    {"&About", "About Corvalen"},
    {"Feed&back", "Give us feedback on bugs, feature suggestions or whatever is concerned with this product."},
    {"&Help", "Open the software manual."},
}};

} // namespace

FrmVesk::FrmVesk(const Platform::Services &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("FrmVesk"));
    setWindowTitle(QStringLiteral("Corvalen"));
    setFixedSize(TwipsToPixels(7860), TwipsToPixels(5550));

    m_files = new FilesPage(m_services, this);
    m_setting = new SettingPage(m_services, this);
    m_convert = new ConvertPage(m_services, *this, this);
    m_about = new AboutPage(this);
    m_pages = {m_files, m_setting, m_convert, m_about};
    for (QFrame *page : m_pages)
        page->setGeometry(TwipsRect(1820, 870, 5815, 4335));

    createButtonColumn();
    mirrorOutputDirectory();
}

FrmVesk::~FrmVesk() = default;

void FrmVesk::createButtonColumn()
{
    for (int i = 0; i < int(StepButtons.size()); ++i) {
        auto *button = new QPushButton(QString::fromLatin1(StepButtons[i].caption), this);
        button->setObjectName(QStringLiteral("CmdStep%1").arg(i));
        button->setToolTip(QString::fromLatin1(StepButtons[i].toolTip));
        button->setGeometry(TwipsRect(140, 1350 + 525 * i, 1365, 405));
        connect(button, &QPushButton::clicked, this, [this, i] { CmdStep_Click(i); });
        m_steps[i] = button;
    }
}

void FrmVesk::mirrorOutputDirectory()
{
    // Each box copies its text into the other; setText of an unchanged text emits nothing, so the echo stops.
    QLineEdit *settingBox = m_setting->outputDirectoryBox();
    QLineEdit *filesBox = m_files->outputDirectoryBox();
    connect(settingBox, &QLineEdit::textChanged, filesBox, [filesBox](const QString &text) {
        if (filesBox->text() != text)
            filesBox->setText(text);
    });
    connect(filesBox, &QLineEdit::textChanged, settingBox, [settingBox](const QString &text) {
        if (settingBox->text() != text)
            settingBox->setText(text);
    });
}

void FrmVesk::CmdStep_Click(int index)
{
    m_setting->hideAdvancedOptions();
    if (index >= 4)
        return; // Feedback and Help
    for (int k = 0; k < int(m_pages.size()); ++k)
        m_pages[k]->setVisible(k == index);
}

int FrmVesk::fileCount() const
{
    return m_files->fileCount();
}

QString FrmVesk::fileAt(int index) const
{
    return m_files->fileAt(index);
}

QString FrmVesk::outputDirectoryText() const
{
    return m_setting->outputDirectoryBox()->text();
}

bool FrmVesk::overwriteFiles() const
{
    return m_setting->overwriteFiles();
}

QString FrmVesk::optionString(const QString &baseName)
{
    return m_setting->getParams(baseName);
}

void FrmVesk::setPageButtonsEnabled(bool enabled)
{
    m_steps[0]->setEnabled(enabled);
    m_steps[1]->setEnabled(enabled);
}

void FrmVesk::browseFiles()
{
    m_files->CmdBrowse_Click();
}
