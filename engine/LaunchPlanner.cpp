#include "LaunchPlanner.h"

#include <QCoreApplication>

namespace LaunchPlanner {

Target TargetOf(const RunSettings &settings, qint32 index)
{
    const RunFile &file = settings.files.at(index);
    // Keep sub-folders: a file found by a folder search goes to the same place below the output directory.
    Target target;
    if (settings.keepFolders && !settings.outputDirectory.isEmpty())
        target.subFolder = Batch::KeptFolderOf(file.path, file.root);
    target.output = Batch::OutputPathOf(file.path, settings.outputDirectory + target.subFolder);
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
