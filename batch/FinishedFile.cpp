/*
 * Counts each outcome into its tally and gives a tally's words, where converted always shows, even
 * at zero, and failed and skipped only when above zero.
 */
#include "FinishedFile.h"

#include "TerminalText.h"

void Tally::count(FileOutcome outcome)
{
    switch (outcome) {
    case FileOutcome::Converted:
        ++converted;
        break;
    case FileOutcome::Failed:
        ++failed;
        break;
    case FileOutcome::Skipped:
        ++skipped;
        break;
    }
}

QString TallyText(const Tally &tally)
{
    using TerminalText::GroupedNumber;
    QString text = GroupedNumber(tally.converted) + QStringLiteral(" converted");
    if (tally.failed > 0)
        text += QStringLiteral(", ") + GroupedNumber(tally.failed) + QStringLiteral(" failed");
    if (tally.skipped > 0)
        text += QStringLiteral(", ") + GroupedNumber(tally.skipped) + QStringLiteral(" skipped");
    return text;
}
