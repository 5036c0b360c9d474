#pragma once

#include <QString>

// One line of the done list: how a file of the run ended, and the file the line names.
struct DoneEntry
{
    enum class Outcome {
        Converted,
        Failed,
        Skipped,
    };

    Outcome outcome = Outcome::Failed;
    QString file;   // the output of a converted file, the input otherwise
    QString reason; // why it failed; on a converted file, a note of the encoder's, if any

    static DoneEntry converted(const QString &output, const QString &note = {})
    {
        return {Outcome::Converted, output, note};
    }
    static DoneEntry failed(const QString &input, const QString &reason) { return {Outcome::Failed, input, reason}; }
    static DoneEntry skipped(const QString &input) { return {Outcome::Skipped, input, {}}; }

    // What the list shows: the output, "Skip:" or "Error:" and the input.
    QString text() const;
    // A double-click opens a converted file, whatever its name says ("Skip to My Lou.mp3").
    bool opens() const;

    bool operator==(const DoneEntry &) const = default;
};
