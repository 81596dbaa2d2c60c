#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An invisible label that follows the mouse: while its timer runs it sets its
// own text (without a change notification) to the tool tip of the component
// under the mouse. The editor never shows it; it makes the main window's
// help-line label refer to this label's text value (getTextValue), so the
// help line shows the tip of whatever the mouse is over.
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 123;

    TooltipComponent();
    ~TooltipComponent() override;

    // Starts the timer (123 ms) unless the main mouse input source is a touch
    // source, which cannot hover. Returns whether the timer was started.
    bool startFollowingMouse();

    void timerCallback() override;

    // The tool tip of a component: its juce::TooltipClient tip, or empty for
    // no component, one that is not a tool tip client, or one that is blocked
    // by a modal component.
    virtual juce::String getTipFor (juce::Component*);

    // True when the framework's main mouse input source can hover.
    static bool mainMouseSourceCanHover();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
