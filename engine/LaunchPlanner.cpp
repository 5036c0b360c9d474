#include "LaunchPlanner.h"

#include "FileSystem.h"
#include "NamedOutput.h"

#include <QCoreApplication>

namespace LaunchPlanner {

Target TargetOf(const RunSettings &settings, qint32 index)
{
    const RunFile &file = settings.files.at(index);
    const NamePattern pattern = NamePattern::parse(settings.namePattern);
    const bool patterned = !pattern.isEmpty() && pattern.isValid();
    const bool portable = settings.portableNames ||
                          (settings.fileSystems &&
                           Batch::PortableNamesFor(file.path, settings.outputDirectory, false, *settings.fileSystems));
    Target target;
    if (!patterned && !portable) {
        // Keep sub-folders: a file found by a folder search goes to the same place below the output directory.
        if (settings.keepFolders && !settings.outputDirectory.isEmpty())
            target.subFolder = Batch::KeptFolderOf(file.path, file.root);
        target.output = Batch::OutputPathOf(file.path, settings.outputDirectory + target.subFolder);
        return target;
    }
    Batch::NamingRequest request;
    request.input = file.path;
    request.root = file.root;
    request.outputDirectory = settings.outputDirectory;
    request.keepFolders = settings.keepFolders;
    request.pattern = patterned ? pattern : NamePattern();
    request.tags = file.tags;
    request.portable = portable;
    target.output = Batch::NamedOutputPath(request);
    // The folders between the output directory and the name are made at the launch, below an output directory
    // only: beside the input a pattern's folders are made below the input's folder.
    const QString base = settings.outputDirectory.isEmpty()
                             ? Batch::FolderOf(file.path)
                             : FileSystem::WithTrailingSeparator(settings.outputDirectory);
    const QString folder = Batch::FolderOf(target.output.path);
    if (folder.startsWith(base) && folder.size() > base.size())
        target.subFolder = folder.mid(base.size());
    return target;
}

Plan PlanLaunch(const Batch::OutputSituation &situation, std::optional<Platform::Answer> answerForAll,
                const QString &output)
{
    switch (Batch::DecideOutput(situation)) {
    case Batch::OutputVerdict::Launch:
        return {Step::Launch, {}};
    case Batch::OutputVerdict::IsAnInput:
        return {Step::Fail, Batch::OutputIsAnInputReason(output)};
    case Batch::OutputVerdict::Skip:
        return {Step::Skip, ConvertedAlreadyReason()};
    case Batch::OutputVerdict::Ask:
        break;
    }
    // Yes to All and No to All hold for the rest of this run.
    if (answerForAll == Platform::Answer::YesToAll)
        return {Step::Launch, {}};
    if (answerForAll == Platform::Answer::NoToAll)
        return {Step::Skip, OutputExistsReason()};
    return {Step::Ask, {}};
}

QString ConvertedAlreadyReason()
{
    return QCoreApplication::translate("LaunchPlanner", "converted already");
}

QString OutputExistsReason()
{
    return QCoreApplication::translate("LaunchPlanner", "the output exists");
}

} // namespace LaunchPlanner
