/*
 * Ties a push button to a parameter that falls back by itself: the attachment writes the click,
 * then onClick copies the parameter's state back.
 */
#include "gui/sequencer/Orvanta_MomentaryButton.h"
#include "processor/WymParameterAttachments.h"

Orvanta_MomentaryButton::Orvanta_MomentaryButton()
{
    setClickingTogglesState (true);
    // onClick runs after the listeners, the attachment among them, have
    // handled the click.
    onClick = [this] { readParameterBack(); };
}

Orvanta_MomentaryButton::~Orvanta_MomentaryButton()
{
    attachment.reset();
}

void Orvanta_MomentaryButton::attachToParameter (WymParameterState& state,
                                                 const juce::String& parameterId)
{
    attachment.reset();
    attachment = std::make_unique<WymButtonAttachment> (state, parameterId, *this);
    parameter = state.getParameter (parameterId);
    setComponentID (parameterId);
}

void Orvanta_MomentaryButton::readParameterBack()
{
    // Silent, so reading back writes nothing; getValue is normalised, and 0.5 or more counts as
    // on.
    if (parameter != nullptr)
        setToggleState (parameter->getValue() >= 0.5f, juce::dontSendNotification);
}
