#include "DoneEntry.h"

#include "BatchBookkeeping.h"

QString DoneEntry::text() const
{
    switch (outcome) {
    case Outcome::Converted:
        break;
    case Outcome::Failed:
        return Batch::ErrorEntry(input);
    case Outcome::Skipped:
        return Batch::SkipEntry(input);
    }
    return output;
}

QString DoneEntry::toolTip() const
{
    // A skipped line names its file and nothing more, as it always has: the reason is for the terminal face.
    return outcome == Outcome::Skipped ? QString() : reason;
}

bool DoneEntry::opens() const
{
    return outcome == Outcome::Converted;
}
