#pragma once

#include "BatchBookkeeping.h"
#include "Dialogs.h"
#include "OutputGuard.h"
#include "RunSettings.h"

#include <QString>

#include <optional>

// What the run does with a file before it launches anything: where the output goes, and whether the file is
// launched, asked about, skipped or refused. Pure functions of the run's settings and of what is at the
// output path, so that the window, corvalen-batch and its dry run decide alike.
namespace LaunchPlanner {

// Where file index of the run writes.
struct Target
{
    QString subFolder;        // below the output directory, kept from the searched folder; empty otherwise
    Batch::OutputPath output; // the output directory (or the input's folder), the sub-folder and the stem
};
// The one place where a file's output path is made.
Target TargetOf(const RunSettings &settings, qint32 index);

enum class Step {
    Launch,
    Ask,  // the overwrite question, whose answer decides
    Skip, // left as it is, with the reason
    Fail, // refused, with the reason: converting would destroy another input
};

struct Plan
{
    Step step = Step::Launch;
    QString reason; // for Skip and Fail
    bool operator==(const Plan &) const = default;
};

// The plan of a file whose output path is output, given what is there and the answer "Yes to All" or "No to
// All" this run got, if any.
Plan PlanLaunch(const Batch::OutputSituation &situation, std::optional<Platform::Answer> answerForAll,
                const QString &output);

// The reasons of a skipped file.
QString ConvertedAlreadyReason();
QString OutputExistsReason();

} // namespace LaunchPlanner
