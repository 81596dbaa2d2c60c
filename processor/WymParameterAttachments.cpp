/*
 * Ties sliders, buttons and combo boxes to parameters in both directions. A user's change arrives
 * at the control's listener callback, becomes a real value and goes through
 * WymParameterAttachment, which passes it to the owner normalised and only if it differs from the
 * current value. The other way, the attachment's callback hands the parameter's real value to the
 * control's setValue, which holds ignoreCallbacks so that the update is not written back as an
 * edit. Each control takes its initial value before its listener is added.
 */
#include "processor/WymParameterAttachments.h"

namespace
{
WymParamBase& parameterBaseOf (WymParameterState& state)
{
    return state.parameters;
}

int indexOf (WymParameterState& state, const juce::String& parameterId)
{
    const int index = parameterBaseOf (state).getParameterTable().indexOf (parameterId);
    // An unknown id stops a debug build here; a release build falls back to parameter 0, so the
    // index is never negative.
    jassert (index >= 0);
    return juce::jmax (0, index);
}
} // namespace

WymParameterAttachment::WymParameterAttachment (WymParamBase& o, int i, std::function<void (float)> callback)
    : owner (o), index (i), parameter (o.getParameterObject (i)), onParameterChange (std::move (callback))
{
    // Registered in the body, once all members are set, because the owner can call the binding
    // from here on.
    owner.addBinding (index, *this);
}

WymParameterAttachment::~WymParameterAttachment()
{
    owner.removeBinding (index, *this);
}

void WymParameterAttachment::sendInitialUpdate()
{
    if (onParameterChange != nullptr)
        onParameterChange (parameter.get());
}

void WymParameterAttachment::setValueAsCompleteGesture (float newRealValue)
{
    // Compared as normalised values, so an edit that converts to the value already held opens no
    // gesture at all.
    if (parameter.getValue() == parameter.convertTo0to1 (newRealValue))
        return;

    beginGesture();
    setValueAsPartOfGesture (newRealValue);
    endGesture();
}

void WymParameterAttachment::beginGesture()
{
    owner.beginEditorGesture (index);
}

void WymParameterAttachment::setValueAsPartOfGesture (float newRealValue)
{
    // Moves that convert to the same normalised value, such as a drag within one interval, write
    // nothing.
    const auto normalised = parameter.convertTo0to1 (newRealValue);
    if (parameter.getValue() != normalised)
        owner.writeFromEditor (index, normalised);
}

void WymParameterAttachment::endGesture()
{
    owner.endEditorGesture (index);
}

//==============================================================================
WymSliderAttachment::WymSliderAttachment (WymParameterState& state, const juce::String& parameterId,
                                          juce::Slider& s)
    : slider (s), attachment (parameterBaseOf (state), indexOf (state, parameterId), [this] (float f) { setValue (f); })
{
    auto& param = attachment.getParameter();
    // These functions stay in the slider after the attachment is gone. They capture the parameter,
    // not the attachment, so the parameter must outlive the slider's use of them.
    slider.valueFromTextFunction = [&param] (const juce::String& text) { return (double) param.convertFrom0to1 (param.getValueForText (text)); };
    slider.textFromValueFunction = [&param] (double value) { return param.getText (param.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, param.convertFrom0to1 (param.getDefaultValue()));

    auto range = param.getNormalisableRange();

    // Each of the three functions owns a copy of the range and takes the ends from the slider's
    // call, converting in float as the parameter does.
    auto from0To1 = [range] (double start, double end, double normalised) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.convertFrom0to1 ((float) normalised);
    };
    auto to0To1 = [range] (double start, double end, double mapped) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.convertTo0to1 ((float) mapped);
    };
    auto snap = [range] (double start, double end, double mapped) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return (double) range.snapToLegalValue ((float) mapped);
    };

    juce::NormalisableRange<double> sliderRange { (double) range.start, (double) range.end, std::move (from0To1),
                                                  std::move (to0To1), std::move (snap) };
    // The constructor taking functions leaves interval and skew at their defaults, so they are
    // copied for code that reads the fields.
    sliderRange.interval = range.interval;
    sliderRange.skew = range.skew;
    sliderRange.symmetricSkew = range.symmetricSkew;
    slider.setNormalisableRange (sliderRange);

    attachment.sendInitialUpdate();
    // Slider::setValue does nothing when the value is unchanged, so this call makes sure the
    // slider reacts once to its new range and texts.
    slider.valueChanged();
    slider.addListener (this);
}

WymSliderAttachment::~WymSliderAttachment()
{
    slider.removeListener (this);
}

void WymSliderAttachment::setValue (float newValue)
{
    // The notification must be synchronous: a later one would arrive after the flag is reset and
    // be taken for a user's edit.
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    slider.setValue (newValue, juce::sendNotificationSync);
}

void WymSliderAttachment::sliderValueChanged (juce::Slider*)
{
    // Only the value is written here; the drag callbacks open and close the gesture around it.
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture ((float) slider.getValue());
}

//==============================================================================
WymButtonAttachment::WymButtonAttachment (WymParameterState& state, const juce::String& parameterId,
                                          juce::Button& b)
    : button (b), attachment (parameterBaseOf (state), indexOf (state, parameterId), [this] (float f) { setValue (f); })
{
    attachment.sendInitialUpdate();
    button.addListener (this);
}

WymButtonAttachment::~WymButtonAttachment()
{
    button.removeListener (this);
}

void WymButtonAttachment::setValue (float newValue)
{
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    // Notifying makes the button call buttonClicked, just as a real click does, hence the flag.
    button.setToggleState (newValue >= 0.5f, juce::sendNotificationSync);
}

void WymButtonAttachment::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}

//==============================================================================
WymComboBoxAttachment::WymComboBoxAttachment (WymParameterState& state, const juce::String& parameterId,
                                              juce::ComboBox& c)
    : comboBox (c), attachment (parameterBaseOf (state), indexOf (state, parameterId), [this] (float f) { setValue (f); })
{
    attachment.sendInitialUpdate();
    comboBox.addListener (this);
}

// The listener goes before the attachment member is destroyed, so no callback can reach a dead
// attachment.
WymComboBoxAttachment::~WymComboBoxAttachment()
{
    comboBox.removeListener (this);
}

void WymComboBoxAttachment::setValue (float newValue)
{
    const auto normalised = attachment.getParameter().convertTo0to1 (newValue);
    // With 5 items, a normalised 0.5 gives 0.5 * 4 = 2, the third item.
    const auto index = juce::roundToInt (normalised * (float) (comboBox.getNumItems() - 1));

    if (index == comboBox.getSelectedItemIndex())
        return;

    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void WymComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const auto numItems = comboBox.getNumItems();
    const auto selected = (float) comboBox.getSelectedItemIndex();
    // The inverse of setValue: index 2 of 5 items gives 2 / 4 = 0.5. A box with one item or none
    // gives 0 instead of dividing by zero.
    const auto normalised = numItems > 1 ? selected / (float) (numItems - 1) : 0.0f;
    attachment.setValueAsCompleteGesture (attachment.getParameter().convertFrom0to1 (normalised));
}
