#include "DoneEntry.h"

#include "BatchBookkeeping.h"

QString DoneEntry::text() const
{
    switch (outcome) {
    case Outcome::Converted:
        break;
    case Outcome::Failed:
        return Batch::ErrorEntry(file);
    case Outcome::Skipped:
        return Batch::SkipEntry(file);
    }
    return file;
}

bool DoneEntry::opens() const
{
    return outcome == Outcome::Converted;
}
