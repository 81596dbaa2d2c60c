/*
 * Polls the main mouse source on a timer and copies the tip of the component under it into this
 * label's text. startFollowingMouse has to be called first. A tick over nothing, or over a
 * component without a tip, empties the text.
 */
#include "gui/lookandfeel/TooltipComponent.h"

TooltipComponent::TooltipComponent()
    : juce::Label ("tooltip", {})
{
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

bool TooltipComponent::mainMouseSourceCanHover()
{
    return ! juce::Desktop::getInstance().getMainMouseSource().isTouch();
}

bool TooltipComponent::startFollowingMouse()
{
    if (! mainMouseSourceCanHover())
        return false;

    startTimer (timerIntervalMs);
    return true;
}

void TooltipComponent::timerCallback()
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Checked again at every tick, since startFollowingMouse tests for touch only once.
    auto* under = source.isTouch() ? nullptr : source.getComponentUnderMouse();
    setText (getTipFor (under), juce::dontSendNotification);
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    if (component == nullptr || component->isCurrentlyBlockedByAnotherModalComponent())
        return {};

    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        return client->getTooltip();

    return {};
}
