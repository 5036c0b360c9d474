/*
 * Keeps the output-name preview text current. Each change of a name-affecting option or of the
 * first listed file runs update(), which parses the pattern again only when its text changed,
 * starts or cancels a tag read for the first file, and rebuilds the text from what is known. A tag
 * read is keyed by the file path and the switches it was started with. tagsRead() takes only the
 * answer for that key and runs update() again, so an answer for a file that is no longer first is
 * dropped. changed() is emitted only when the text differs.
 */
#include "OutputNamePreview.h"

#include "AudioFiles.h"
#include "BatchBookkeeping.h"
#include "FileSystem.h"
#include "FileSystems.h"
#include "NamePreview.h"
#include "NamedOutput.h"
#include "OptionString.h"
#include "OptionsHolder.h"
#include "TagExtraction.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

// The options that change a name: the pattern, the output folder, and what decides the tags mp3enc writes.
bool NamesDependOn(Option option)
{
    // Only these options run update(); a change of any other option leaves the preview as it was.
    switch (option) {
    case Option::NamePattern:
    case Option::PortableNames:
    case Option::OutputDirectory:
    case Option::KeepFolders:
    case Option::Album:
    case Option::Artist:
    case Option::Comment:
    case Option::Title:
    case Option::Track:
    case Option::Year:
    case Option::Genre:
    case Option::ExtractTags:
    case Option::TagBlock:
        return true;
    default:
        return false;
    }
}

} // namespace

OutputNamePreview::OutputNamePreview(const QString &applicationDirectory, const OptionsHolder &options,
                                     const FileSystems *fileSystems, QObject *parent)
    : QObject(parent), m_options(options), m_fileSystems(fileSystems), m_reader(applicationDirectory)
{
    // With no file systems given, the preview owns the system's, and m_ownFileSystems keeps them
    // alive for as long as m_fileSystems points at them.
    if (!m_fileSystems) {
        m_ownFileSystems = std::make_unique<SystemFileSystems>();
        m_fileSystems = m_ownFileSystems.get();
    }
    // One file at a time: a file that mp3enc cannot answer for is given up soon.
    TagReader::Limits limits = m_reader.limits();
    limits.filesPerBatch = 1;
    limits.processes = 1;
    limits.silenceMs = 10000;
    m_reader.setLimits(limits);
    // The request number is ignored: tagsRead() matches an answer by its input path.
    connect(&m_reader, &TagReader::tagsRead, this,
            [this](qint64, const QByteArray &input, const InputTags &tags) { tagsRead(input, tags); });
    connect(&options, &OptionsHolder::changed, this, [this](Option option) {
        if (NamesDependOn(option))
            update();
    });
    // The text is set before anyone asks for it; setFirstListedFile() updates it again.
    update();
}

OutputNamePreview::~OutputNamePreview() = default;

void OutputNamePreview::setFirstListedFile(FirstListedFile *list)
{
    // The old list is disconnected first, so its changes no longer reach this preview. m_list is a
    // QPointer, so a destroyed list reads as null, which counts as no file listed.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (m_list)
        connect(m_list, &FirstListedFile::firstListedFileChanged, this, &OutputNamePreview::update);
    update();
}

QStringList OutputNamePreview::tagSwitches(const QString &path) const
{
    // What a conversion of the file is started with, so that mp3enc tells the tags that conversion writes.
    TagTexts extracted;
    const TagExtraction &extraction = m_options.extraction();
    // When extraction gives nothing for this stem, the tag texts stay empty, and the switches are
    // those the options alone make.
    if (extraction.enabled)
        extracted = ExtractTags(extraction.block, Batch::FileStemOf(path)).value_or(TagTexts{});
    return Batch::SplitOptionString(Batch::OptionPart(path, BuildOptionString(m_options.options(), extracted)));
}

void OutputNamePreview::update()
{
    const RunOptions &run = m_options.run();
    // Comparing the text spares a parse on each option change. A refused pattern is kept as well,
    // so the preview can give its reason.
    if (run.namePattern != m_pattern.text())
        m_pattern = NamePattern::parse(run.namePattern);

    const std::optional<ListedFile> first = m_list ? m_list->firstListedFile() : std::nullopt;
    // Tags are read only when a file is listed and a valid pattern uses them. Otherwise any read
    // under way is cancelled and the known tags are forgotten.
    const bool readsTags = first && m_pattern.isValid() && m_pattern.usesTags();
    const QStringList switches = readsTags ? tagSwitches(first->path) : QStringList();
    if (!readsTags) {
        m_reader.cancel();
        m_tagsPath.clear();
        m_tagsSwitches.clear();
        m_tagsKnown = false;
        m_tags = {};
    } else if (first->path != m_tagsPath || switches != m_tagsSwitches) {
        m_reader.cancel();
        m_tagsPath = first->path;
        m_tagsSwitches = switches;
        m_tagsKnown = false;
        m_tags = {};
        m_reader.read(QList<QByteArray>{QFile::encodeName(first->path)}, switches);
    }

    std::optional<PreviewFile> file;
    bool portable = false;
    if (first) {
        // The output folder as a run takes it: one still to be made counts as there.
        const QString typed = m_options.options().outputDirectory;
        QString outputDirectory = Batch::OutputDirectoryOf(typed);
        // A folder still to be made gets a trailing separator, so it has the same form as a folder
        // that exists.
        if (outputDirectory.isEmpty() && !Batch::MissingOutputDirectoryOf(typed).isEmpty())
            outputDirectory = FileSystem::WithTrailingSeparator(Batch::MissingOutputDirectoryOf(typed));
        portable = Batch::PortableNamesFor(first->path, outputDirectory, run.portableNames, *m_fileSystems);
        const QString kept = Batch::KeptFolderOf(first->path, first->root);
        PreviewFile preview;
        // The source's folder loses its trailing slash while keptFolder keeps it: a kept
        // "Rock/Live/" gives "Rock/Live" as the source's folder.
        preview.source = {m_tags, Batch::FileStemOf(first->path), kept.endsWith(u'/') ? kept.chopped(1) : kept};
        // An mp3 input is decoded to .wav; any other input is encoded to .mp3.
        preview.extension = AudioFiles::IsMp3(first->path) ? u".wav"_s : u".mp3"_s;
        // Kept folders apply only with an output folder, so an output written beside its input
        // gets no subfolder.
        preview.keptFolder = run.keepFolders && !outputDirectory.isEmpty() ? kept : QString();
        preview.tagsKnown = m_tagsKnown;
        file = preview;
    }
    const QString text = NamePreview(m_pattern, file, portable);
    // Equal text emits nothing, so a listener redraws only on a real change.
    if (text != m_text) {
        m_text = text;
        emit changed();
    }
}

void OutputNamePreview::tagsRead(const QByteArray &input, const InputTags &tags)
{
    // An answer for any other path belongs to a cancelled read and is ignored.
    if (QFile::decodeName(input) != m_tagsPath)
        return;
    // A file mp3enc cannot read is named from what is known without its tags.
    m_tagsKnown = true;
    m_tags = tags.outcome == InputTags::Outcome::Read ? tags.tags : FileTags{};
    // Path and switches are unchanged here, so this update starts no new read; it only rebuilds
    // the text with the tags.
    update();
}
