/*
 * Formats the notes a source gives at its end: seconds as short text, a note for an input that
 * stops early, and the lines of a DamageLog. A decoder calls skipped() at each damaged place and
 * lost() when it learns what that place cost. notes() then gives one line for each of the first
 * three places and sums any further places into a single line that ends at the last place's time.
 */
#include "SourceNotes.h"

#include <cstdio>

namespace {

// Each place gets its own line up to this many; the rest are summed up in one, so that a file damaged all
// through does not flood the window.
constexpr std::size_t kPlacesTold = 3;

// A count of 0 or less means the decoder could not tell, so no number is given; 1 takes the
// singular: counted(1, "frame") gives "1 damaged frame".
std::string counted(std::int64_t count, const std::string &unit)
{
    if (count <= 0)
        return "damaged " + unit + "s";
    return std::to_string(count) + " damaged " + unit + (count == 1 ? "" : "s");
}

} // namespace

std::string secondsText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    std::string result = text;
    // Only the trailing ".0" goes: 60.0 gives "60", 0.0 gives "0", 2.84 gives "2.8".
    if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0)
        result.resize(result.size() - 2);
    return result;
}

std::string endsEarlyNote(double readSeconds, double promisedSeconds)
{
    // With the default promise of -1, or one no longer than what was read, the stream form is
    // used.
    if (promisedSeconds > readSeconds)
        return "input ends after " + secondsText(readSeconds) + " of " + secondsText(promisedSeconds) + " s";
    return "input ends after " + secondsText(readSeconds) + " s, before the end of its stream";
}

void DamageLog::skipped(std::int64_t atFrame, std::int64_t count)
{
    // A skip at the frame of the last place adds to it, so that skips with nothing decoded between
    // them make one place.
    if (!m_places.empty() && m_places.back().atFrame == atFrame) {
        m_places.back().count += count;
        return;
    }
    m_places.push_back({atFrame, count});
}

void DamageLog::lost(std::int64_t frames)
{
    // Without a place to charge, the loss is dropped; it always goes to the last place.
    if (!m_places.empty() && frames > 0)
        m_places.back().lostFrames += frames;
}

std::vector<std::string> DamageLog::notes(int rate) const
{
    std::vector<std::string> notes;
    // A rate of 0 or less divides by 1, so no division by zero is made.
    const auto at = [rate](std::int64_t frame) { return secondsText(double(frame) / double(rate > 0 ? rate : 1)); };
    for (std::size_t i = 0; i < m_places.size() && i < kPlacesTold; ++i) {
        const Place &place = m_places[i];
        notes.push_back(counted(place.count, m_unit) + " skipped at " + at(place.atFrame) + " s" +
                        (place.lostFrames > 0 ? " (" + at(place.lostFrames) + " s of audio lost)" : ""));
    }
    if (m_places.size() > kPlacesTold) {
        std::int64_t count = 0;
        bool known = true;
        for (std::size_t i = kPlacesTold; i < m_places.size(); ++i) {
            count += m_places[i].count;
            // A single unknown count makes the summed line give no number, since the sum would
            // undercount.
            known = known && m_places[i].count > 0;
        }
        notes.push_back(counted(known ? count : 0, m_unit) + " skipped at " +
                        std::to_string(m_places.size() - kPlacesTold) + " more places, up to " +
                        at(m_places.back().atFrame) + " s");
    }
    return notes;
}
