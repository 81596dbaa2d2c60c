#pragma once

#include "engine/WymSeqTypes.h"

// Plays a chain of up to 16 pattern snapshots one after the other: while it is
// on, the units play the snapshot of the current chain step instead of their
// own. The chain step follows the clock's chain counter.
//
// The setters run on any thread; patternForCounter runs on the audio thread
// and publishes the chain step through an atomic that the engine's
// message-thread timer copies into the chain position Value.
class PatternChainer
{
public:
    static constexpr int maxSteps = 16;

    PatternChainer();

    void setEnabled (float value);           // "chainer_onoff"
    void setSize (float value);              // "chainer_size": size := int(value) + 1
    void setStep (int index, float value);   // "chainer_step1".."chainer_step16" as 0..15

    // The snapshot to play for a chain counter, or -1 when the chainer is off.
    int patternForCounter (int counter) noexcept;

    // Forgets the last reported chain step.
    void resetChain() noexcept { currentIndex = -1; }

    bool isEnabled() const noexcept { return enabled.get(); }
    int getSize() const noexcept { return size.get(); }
    int getStep (int index) const noexcept;

    // The chain step to show (0 while off); read by the message thread.
    int getPublishedPosition() const noexcept { return publishedPosition.load (std::memory_order_relaxed); }

private:
    RelaxedAtomic<bool> enabled { false };
    RelaxedAtomic<int> size { 4 };
    std::array<RelaxedAtomic<int>, maxSteps> steps {};
    int currentIndex = -1; // audio thread
    std::atomic<int> publishedPosition { 0 };
    std::atomic<bool> switchedOff { false };
};
