// The saved option blocks through the real loading of the Setting page and its rules, and back through "&Save".
//
// Fields (see FuzzInput.h): the values of NormalCboCfg, NormalChkCfg, NormalTxtCfg, AdditionOption,
// includeSubDir, Jobs, KeepFolders and OutDir; a key whose field the input lacks is absent from the file.
// What must hold: whatever the blocks, the loaded page holds a state it can hold (every list position within
// its list, the minimum bitrate equal to the fixed one, the maximum neither "none" nor below the fixed
// bitrate, check values 0 to 2 with high and low quality never both ticked, ID3 texts of one line) and
// its option string splits into the words its options give; saving that state and loading it into a new
// page gives the same state and the same option string.
#include "AdvancedOptionsPanel.h"
#include "AnsweringDialogs.h"
#include "BatchBookkeeping.h"
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "OptionRules.h"
#include "OptionWords.h"
#include "OptionsHolder.h"
#include "Services.h"
#include "Session.h"
#include "SettingPage.h"
#include "Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

struct World
{
    QString folder;
    Platform::AnsweringDialogs dialogs; // "&Save" reports its outcome in a message box
    std::unique_ptr<Settings> settings;
    Platform::Services services;
};

World &TheWorld()
{
    static World *world = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_saved_options";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv); // for the life of the process, as in the program
        auto *w = new World;
        QByteArray pattern =
            QDir(QStringLiteral("/dev/shm")).exists() ? "/dev/shm/corvalen-fuzz-XXXXXX" : "/tmp/corvalen-fuzz-XXXXXX";
        FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
        w->folder = QFile::decodeName(pattern);
        w->services.dialogs = &w->dialogs;
        // Nothing of this needs to reach a disk: the same file bytes without a flush per input.
        w->settings = std::make_unique<Settings>(w->folder, SettingsFile::Durability::Fast);
        w->services.settings = w->settings.get();
        std::atexit([] { QDir(TheWorld().folder).removeRecursively(); });
        return w;
    }();
    return *world;
}

// What a loaded page holds: its options and the settings outside them.
struct Loaded
{
    EncoderOptions options;
    QString optionString;
    QList<int> includeSubDir; // each state the page handed over
    int jobs = -1;
    bool keepFolders = false;
    bool operator==(const Loaded &) const = default;
};

// A page on a session of its own, loaded as start-up loads it.
struct LoadedPage
{
    std::unique_ptr<Session> session;
    std::unique_ptr<SettingPage> page;
};

Loaded Load(LoadedPage &p)
{
    World &world = TheWorld();
    p.session = std::make_unique<Session>(world.services);
    p.page = std::make_unique<SettingPage>(*p.session);
    Loaded loaded;
    p.session->options().load(*world.settings);
    loaded.includeSubDir.append(world.settings->value(SettingKeys::IncludeSubDir));
    loaded.options = p.page->options();
    loaded.optionString = p.page->getParams(QStringLiteral("sample"));
    loaded.jobs = p.page->advancedOptions()->jobsList()->currentIndex();
    loaded.keepFolders = p.page->keepFolders();
    return loaded;
}

bool Within(int index, const QList<ListEntry> &list)
{
    return index >= 0 && index < list.size();
}

bool IsCheckValue(int value)
{
    return value >= CheckValue::Clear && value <= CheckValue::Grayed;
}

bool IsOneLine(const QString &text)
{
    return OneLine(text) == text;
}

void CheckHoldable(const Loaded &loaded)
{
    const EncoderOptions &o = loaded.options;
    FUZZ_CHECK(Within(o.bitrate, BitrateList()));
    FUZZ_CHECK(o.minimumBitrate == o.bitrate);
    FUZZ_CHECK(Within(o.vbrQuality, VbrQualityList()));
    FUZZ_CHECK(Within(o.maximumBitrate, MaximumBitrateList()));
    FUZZ_CHECK(o.maximumBitrate != ListIndex::MaximumNone);
    FUZZ_CHECK(!MaximumBelowFixed(o.bitrate, o.maximumBitrate));
    FUZZ_CHECK(Within(o.mode, ModeList()));
    FUZZ_CHECK(Within(o.genre, GenreList()));
    for (const int check : {o.variableBitrate, o.enforceMinimum, o.disableFilters, o.copyright, o.notOriginal,
                            o.highQuality, o.lowQuality})
        FUZZ_CHECK(IsCheckValue(check));
    // Both clear stays both clear, and a grayed box stays grayed when the other was ticked already (the rules
    // run only on a change); but the rules never leave both ticked.
    FUZZ_CHECK(!(o.highQuality == CheckValue::Ticked && o.lowQuality == CheckValue::Ticked));
    for (const QString *text : {&o.title, &o.artist, &o.album, &o.year, &o.comment, &o.track})
        FUZZ_CHECK(IsOneLine(*text));
    FUZZ_CHECK(loaded.includeSubDir.size() == 1 && IsCheckValue(loaded.includeSubDir.front()));
    FUZZ_CHECK(Within(loaded.jobs, JobsList()));
    // The extraction is off at start-up: the option string holds the options alone.
    FUZZ_CHECK(Batch::SplitOptionString(loaded.optionString) == Fuzz::ExpectedWords(o, TagTexts{}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    World &world = TheWorld();
    const Fuzz::Fields fields(data, size);
    using namespace SettingKeys;
    const SettingRow keys[] = {NormalCboCfg.row,  NormalChkCfg.row, NormalTxtCfg.row, AdditionOption.row,
                               IncludeSubDir.row, Jobs.row,         KeepFolders.row,  OutDir.row};
    QList<SettingValue> values;
    for (qsizetype i = 0; i < qsizetype(std::size(keys)) && i < fields.count(); ++i)
        values.append({keys[i].key.toString(), fields.text(i)});
    QFile::remove(world.settings->filePath());
    FUZZ_CHECK(values.isEmpty() || world.settings->write(values));

    auto first = std::make_unique<LoadedPage>();
    const Loaded loaded = Load(*first);
    CheckHoldable(loaded);

    world.dialogs.messages.clear();
    first->page->CmdSetDefault_Click();
    FUZZ_CHECK(world.dialogs.messages == QStringList{QStringLiteral("Settings saved successfully.")});
    auto second = std::make_unique<LoadedPage>();
    const Loaded again = Load(*second);
    FUZZ_CHECK(again == loaded);

    first->page.reset();
    second->page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
