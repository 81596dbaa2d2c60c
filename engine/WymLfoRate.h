#pragma once

#include <cmath>

// The LFO's rate control, shared by the LFO generator (which runs at it) and
// the editor (which shows it), so the text always names the rate really used.
namespace WymLfoRate
{
constexpr double minimumFreeRateHz = 0.1;
constexpr double maximumFreeRateHz = 20.0;

// Free rate for the 0..1 rate control: exponential from 0.1 Hz at 0 to 20 Hz at 1.
inline double freeRateHz (double rateControl) noexcept
{
    return std::exp (std::log (minimumFreeRateHz)
                     + (std::log (maximumFreeRateHz) - std::log (minimumFreeRateHz)) * rateControl);
}

// The tempo-synchronised note lengths, by sync index 0..21.
constexpr int numSyncDivisions = 22;

constexpr const char* syncDivisionNames[numSyncDivisions] = {
    "8Bar", "6Bar", "4Bar", "3Bar", "2Bar", "1.5Bar", "1Bar", "1/2D", "1/2", "1/2T", "1/4D",
    "1/4", "1/4T", "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T"
};

// The sync index a rate control selects: the control times 21, truncated
// toward zero (so 1.0 selects the last entry). May lie outside 0..21 for a
// control outside 0..1.
inline int syncIndexForRate (double rateControl) noexcept
{
    return (int) (rateControl * 21.0);
}
} // namespace WymLfoRate
