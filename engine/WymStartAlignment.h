#pragma once

#include <cmath>

// Start of playback near a beat, for hosts that start a little early (the
// engine and the modulation processor each keep one, audio thread only).
//
// After a stop, the first playing block is accepted when its position lies
// less than 0.3 beat past a beat; until one is accepted, each later block
// when it lies less than 0.1 beat past a beat; once one is accepted, every
// block up to the next stop.
class WymStartAlignment
{
public:
    // firstBlockStarts: the very first playing block counts as a start after
    // a stop (true), or only blocks after a reported stop do (false).
    explicit WymStartAlignment (bool firstBlockStarts) noexcept : firstPlayingBlock (firstBlockStarts) {}

    // The host does not play (or reports no position).
    void hostStopped() noexcept { firstPlayingBlock = true; }

    // A playing block whose first sample lies at host position ppq (at least
    // 0): whether it runs.
    bool accept (double ppq) noexcept
    {
        const double fraction = ppq - std::floor (ppq);
        bool accepted = true;
        if (firstPlayingBlock)
        {
            firstPlayingBlock = false;
            startAligned = false;
            accepted = fraction < 0.3;
        }
        else if (! startAligned)
        {
            accepted = fraction < 0.1;
        }
        startAligned = startAligned || accepted;
        return accepted;
    }

private:
    bool firstPlayingBlock;
    bool startAligned = false;
};
