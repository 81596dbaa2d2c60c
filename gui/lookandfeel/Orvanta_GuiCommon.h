#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/Orvanta_Controls.h"

#include <memory>

// Base of every panel and composite control of the editor: a component that
// is also an asynchronous updater, a timer and a listener of sliders, buttons,
// combo boxes and values. Every callback is empty; a panel registers itself as
// listener of its controls and overrides only what it handles.
//
// Values written on other threads reach a panel through its value listeners,
// which the framework calls on the message thread; a listener that follows a
// display runs the update there and then (updateNow), and the panel repaints
// in handleAsyncUpdate.
//
// The step-window members let sequencer panels dim the steps outside the
// active window: step (stepRangeStart + n) mod 16 is active for
// n = 0 .. stepRangeSize (so size 15 or 16 marks every step, size 0 only the
// start step); active steps get activeAlpha, the others inactiveAlpha.
class Orvanta_GuiCommon : public juce::Component,
                          public juce::AsyncUpdater,
                          public juce::Timer,
                          public juce::Slider::Listener,
                          public juce::Button::Listener,
                          public juce::ComboBox::Listener,
                          public juce::Value::Listener
{
public:
    // A slider that snaps to its centre: any value strictly between 0.48 and
    // 0.52 (the single-precision bounds) becomes 0.5. Used for bipolar
    // amounts such as a modulation depth.
    class CenterSnapSlider : public Orvanta_Slider
    {
    public:
        CenterSnapSlider() = default;
        double snapValue (double attemptedValue, juce::Slider::DragMode) override;
    };

    Orvanta_GuiCommon();
    ~Orvanta_GuiCommon() override;

    void handleAsyncUpdate() override {}
    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

    // p x width (or height), rounded to the nearest integer (halves to even,
    // as juce::roundToInt), returned as a float for float rectangles.
    float proportionOfWidthF (float proportion) const noexcept;
    float proportionOfHeightF (float proportion) const noexcept;

    // The step-window rule for any start and size (start taken modulo 16).
    static bool isStepInWindow (int step, int windowStart, int windowSize) noexcept;

    // The rule with this panel's stepRangeStart and stepRangeSize.
    bool isStepActive (int step) const noexcept;
    float alphaForStep (int step) const noexcept;
    // alphaForStep as a component alpha whose byte is trunc (a x 255.996)
    // (juce::Component::setAlpha alone would round: 0.3 to 77 instead of 76).
    float componentAlphaForStep (int step) const noexcept;

    // Sets the alpha of the steps of a row (its first sixteen elements, in
    // step order): any range of components, pointers or unique pointers to
    // components (a C array, std::array, juce::Array, juce::OwnedArray); null
    // entries are skipped. Re-apply whenever the start or size changes.
    template <typename Row>
    void applyStepWindow (Row& row) const
    {
        int step = 0;

        for (auto& element : row)
        {
            if (step >= 16)
                break;

            if (auto* c = asComponent (element))
                c->setAlpha (componentAlphaForStep (step));

            ++step;
        }
    }

    float activeAlpha = 1.0f;
    float inactiveAlpha = 0.3f;
    int stepRangeStart = 0;
    int stepRangeSize = 16;

protected:
    // Runs the update (handleAsyncUpdate) now, in place of one pending: for a
    // Value listener, which is called on the message thread, so that a
    // display follows its Value without a message of its own.
    void updateNow()
    {
        cancelPendingUpdate();
        handleAsyncUpdate();
    }

private:
    static juce::Component* asComponent (juce::Component& c) noexcept { return &c; }
    static juce::Component* asComponent (juce::Component* c) noexcept { return c; }
    template <typename T>
    static juce::Component* asComponent (const std::unique_ptr<T>& c) noexcept { return c.get(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_GuiCommon)
};

using CenterSnapSlider = Orvanta_GuiCommon::CenterSnapSlider;
