#pragma once

#include <QString>

// How a file of a run ended: what it was, what it gave (or would have given), why, and how long it took.
struct DoneEntry
{
    enum class Outcome {
        Converted,
        Failed,
        Skipped,
    };

    Outcome outcome = Outcome::Failed;
    QString input;
    QString output;     // the output written; for a file that was not converted, the one it would have been, if known
    QString reason;     // why it failed or was skipped; on a converted file, a note of the encoder's, if any
    double seconds = 0; // from its launch to its end; 0 for a file never launched

    static DoneEntry converted(const QString &input, const QString &output, const QString &note = {},
                               double seconds = 0)
    {
        return {Outcome::Converted, input, output, note, seconds};
    }
    static DoneEntry failed(const QString &input, const QString &reason, const QString &output = {}, double seconds = 0)
    {
        return {Outcome::Failed, input, output, reason, seconds};
    }
    static DoneEntry skipped(const QString &input, const QString &output = {}, const QString &reason = {})
    {
        return {Outcome::Skipped, input, output, reason, 0};
    }

    // The file the done list names: the output of a converted file, the input otherwise.
    const QString &file() const { return outcome == Outcome::Converted ? output : input; }
    // What the list shows: the output, "Skip:" or "Error:" and the input.
    QString text() const;
    // What the list shows when the pointer rests on the line: why it failed, or the encoder's note.
    QString toolTip() const;
    // A double-click opens a converted file, whatever its name says ("Skip to My Lou.mp3").
    bool opens() const;

    bool operator==(const DoneEntry &) const = default;
};
