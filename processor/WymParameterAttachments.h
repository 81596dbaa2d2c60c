#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/WymParamBase.h"

// The editor's bindings of controls to parameters. They behave as the
// framework's slider, button and combo-box attachments do (same ranges,
// texts, double-click value and gestures), but write through the parameter
// base (WymParamBase::beginEditorGesture, writeFromEditor, endEditorGesture),
// so the host hears of an edit with no lock held. They are bindings of the
// parameter base (WymParamBase::Binding), not listeners of the framework's
// parameter: the framework's listener lock, which a host's setParameter
// takes, is never held while a control is updated. A change made elsewhere
// (host automation on the audio thread) reaches the control through the
// parameter base's message-thread refresh.
//
// A control shows what its parameter holds when the update runs, never a
// value passed along with an older notification.
class WymParameterAttachment : private WymParamBase::Binding
{
public:
    // onParameterChange gets the real value (message thread).
    WymParameterAttachment (WymParamBase& owner, int index, std::function<void (float)> onParameterChange);
    ~WymParameterAttachment() override;

    // Calls onParameterChange with the parameter's value now.
    void sendInitialUpdate();

    // Real values, message thread.
    void setValueAsCompleteGesture (float newRealValue);
    void beginGesture();
    void setValueAsPartOfGesture (float newRealValue);
    void endGesture();

    WymParameter& getParameter() const noexcept { return parameter; }

private:
    void parameterValueShown() override { sendInitialUpdate(); }

    WymParamBase& owner;
    const int index;
    WymParameter& parameter;
    std::function<void (float)> onParameterChange;

    JUCE_DECLARE_NON_COPYABLE (WymParameterAttachment)
};

// Binds a slider (the parameter's range, snapping, texts and double-click
// default).
class WymSliderAttachment : private juce::Slider::Listener
{
public:
    WymSliderAttachment (WymParameterState& state, const juce::String& parameterId, juce::Slider& slider);
    ~WymSliderAttachment() override;

private:
    void setValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { attachment.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { attachment.endGesture(); }

    juce::Slider& slider;
    WymParameterAttachment attachment;
    bool ignoreCallbacks = false;
};

// Binds a toggle button (on at 0.5 and above; a click writes 0 or 1).
class WymButtonAttachment : private juce::Button::Listener
{
public:
    WymButtonAttachment (WymParameterState& state, const juce::String& parameterId, juce::Button& button);
    ~WymButtonAttachment() override;

private:
    void setValue (float newValue);
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
    WymParameterAttachment attachment;
    bool ignoreCallbacks = false;
};

// Binds a combo box (items spread evenly over the normalised range).
class WymComboBoxAttachment : private juce::ComboBox::Listener
{
public:
    WymComboBoxAttachment (WymParameterState& state, const juce::String& parameterId, juce::ComboBox& comboBox);
    ~WymComboBoxAttachment() override;

private:
    void setValue (float newValue);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    WymParameterAttachment attachment;
    bool ignoreCallbacks = false;
};
