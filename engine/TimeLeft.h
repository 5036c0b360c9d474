#pragma once

#include <QString>

#include <optional>

// The time a run still needs, estimated from the audio it has converted so far against the audio still
// to go (input sizes stand in for the audio seconds), and its words over the overall bar.
namespace TimeLeft {

// Seconds still to go when done of total took elapsedSeconds, at the same pace: nothing while nothing is
// done, no time has passed or the total is unknown.
std::optional<double> SecondsLeft(double done, double total, double elapsedSeconds);

// "less than a minute left", "about 2 min 10 s left" (to ten seconds below ten minutes), "about 25 min
// left", "about 1 h 5 min left".
QString Text(double secondsLeft);

// "Overall Progress", and with an estimate "Overall Progress – about 2 min 10 s left".
QString OverallTitle(std::optional<double> secondsLeft);

} // namespace TimeLeft
