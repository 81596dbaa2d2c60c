#include "engine/Orvanta_EngineDisplay.h"

Orvanta_EngineDisplay::Orvanta_EngineDisplay (const std::atomic<int>& step, const PatternChainer& chain) noexcept
    : publishedStep (step), chainer (chain)
{
}

Orvanta_EngineDisplay::~Orvanta_EngineDisplay()
{
    stopTimer();
}

void Orvanta_EngineDisplay::publish()
{
    const int step = publishedStep.load (std::memory_order_relaxed);
    if (static_cast<int> (stepPositionValue.getValue()) != step)
        stepPositionValue = step;

    const int chain = chainer.getPublishedPosition();
    if (static_cast<int> (chainPositionValue.getValue()) != chain)
        chainPositionValue = chain;
}
