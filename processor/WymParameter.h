#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

// One of the plug-in's host parameters: a float parameter that behaves for
// the host exactly as the value-tree state's own parameter type (a value
// snapped to the range's interval, an unsnapped default, the range's number
// of steps, not discrete, not boolean, its value as text with as many
// decimals as the interval needs), with two differences:
//  - every change of its value reaches its owner from the value handling
//    itself, on the thread that made it and before any listener list of the
//    framework is called, so no framework lock is held while the owner acts
//    on it (a pattern switch, for instance);
//  - a value that is not a finite number (a host may send NaN or infinity,
//    or a text that is no number such as "nan") leaves the parameter as it
//    was.
// A parameter's value: the real value and the normalised one it gives, set
// together (a reader that races a writer gets one or the other write's,
// each whole). The owner keeps them side by side for all parameters, so
// code that goes through many of them (a pattern switch) touches little
// memory.
struct WymLiveValue
{
    std::atomic<float> real { 0.0f }, normalised { 0.0f };
};

class WymParameter final : public juce::RangedAudioParameter
{
public:
    // What the parameter tells its owner.
    struct Owner
    {
        virtual ~Owner() = default;
        // The real value of parameter `index` was set (perhaps to the value
        // it already held). Any thread; no lock of the framework is held.
        virtual void parameterValueSet (int index, float realValue) = 0;
    };

    WymParameter (Owner& owner, WymLiveValue& live, int index, const juce::String& id, const juce::String& name,
                  juce::NormalisableRange<float> range, float defaultValue);

    // The real value.
    float get() const noexcept { return live.real.load (std::memory_order_relaxed); }

    float getValue() const override { return live.normalised.load (std::memory_order_relaxed); }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return unsnappedDefault; }
    int getNumSteps() const override { return juce::RangedAudioParameter::getNumSteps(); }
    bool isDiscrete() const override { return false; }
    bool isBoolean() const override { return false; }
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    Owner& owner;
    const int index;
    const juce::NormalisableRange<float> range;
    const float unsnappedDefault;
    const int decimalsShown;
    WymLiveValue& live;
};
