/*
 * Polls the packed step and the chainer's position, writing each to its Value only on a
 * difference.
 */
#include "engine/Orvanta_EngineDisplay.h"

Orvanta_EngineDisplay::Orvanta_EngineDisplay (const std::atomic<int>& step, const RelaxedAtomic<int>& engine,
                                              const PatternChainer& chain) noexcept
    : publishedStep (step), shownEngine (engine), chainer (chain)
{
}

Orvanta_EngineDisplay::~Orvanta_EngineDisplay()
{
    stopTimer();
}

void Orvanta_EngineDisplay::publish()
{
    // A single load keeps step and engine from the same publish.
    const int packed = publishedStep.load (std::memory_order_relaxed);
    const int engine = Orvanta_ShownStep::engineOf (packed);
    const bool ofShownEngine = engine == shownEngine.get() || engine == Orvanta_ShownStep::anyEngine;
    // Packed 69 is engine 2, step 4: shown as 4 while engine 2 is selected, as -1 under engine 3.
    const int step = ofShownEngine ? Orvanta_ShownStep::stepOf (packed) : -1;
    if (static_cast<int> (stepPositionValue.getValue()) != step)
        stepPositionValue = step;

    const int chain = chainer.getPublishedPosition();
    if (static_cast<int> (chainPositionValue.getValue()) != chain)
        chainPositionValue = chain;
}
