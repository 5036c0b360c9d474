#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seconds with one decimal, without a trailing ".0": "2.8", "60".
std::string secondsText(double seconds);

// A source broken off before its end: "input ends after 17.7 of 30 s", or, when its full length is not known,
// "input ends after 17.7 s, before the end of its stream".
std::string endsEarlyNote(double readSeconds, double promisedSeconds = -1.0);

// The places where a decoder skipped damaged data, told once the end has been read: "3 damaged frames skipped
// at 12.4 s". Skips at the same place (nothing decoded between them) make one place.
class DamageLog
{
public:
    explicit DamageLog(std::string unit) : m_unit(std::move(unit)) {}

    // `count` units lost (0 when the decoder cannot tell) at `atFrame` of the source's time line.
    void skipped(std::int64_t atFrame, std::int64_t count);
    // The place last told turned out to have cost `frames` frames of audio.
    void lost(std::int64_t frames);
    bool empty() const { return m_places.empty(); }
    std::vector<std::string> notes(int rate) const;

private:
    struct Place
    {
        std::int64_t atFrame = 0;
        std::int64_t count = 0;
        std::int64_t lostFrames = 0;
    };
    std::string m_unit;
    std::vector<Place> m_places;
};
