#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

// A parameter's value as one datum: the real value and the normalised one it
// gives, packed into one atomic word, so a reader on any thread gets both of
// the same write. The parameter base keeps these cells (one per parameter,
// and one per pattern for every pattern value); the parameter holds none.
class WymValueCell
{
public:
    struct Value
    {
        float real = 0.0f, normalised = 0.0f;
    };

    static std::uint64_t pack (float real, float normalised) noexcept
    {
        std::uint32_t r, n;
        std::memcpy (&r, &real, sizeof (r));
        std::memcpy (&n, &normalised, sizeof (n));
        return (static_cast<std::uint64_t> (r) << 32) | n;
    }

    static Value unpack (std::uint64_t bits) noexcept
    {
        const auto r = static_cast<std::uint32_t> (bits >> 32), n = static_cast<std::uint32_t> (bits);
        Value v;
        std::memcpy (&v.real, &r, sizeof (r));
        std::memcpy (&v.normalised, &n, sizeof (n));
        return v;
    }

    std::uint64_t bits() const noexcept { return word.load(); }
    Value load() const noexcept { return unpack (word.load()); }
    float real() const noexcept { return load().real; }
    float normalised() const noexcept { return load().normalised; }
    void store (std::uint64_t bits) noexcept { word.store (bits); }
    std::uint64_t exchange (std::uint64_t bits) noexcept { return word.exchange (bits); }

private:
    // Written on the audio thread too: never a lock behind it.
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free, "a value cell must be lock-free");
    std::atomic<std::uint64_t> word { 0 };
};

// One of the plug-in's host parameters: a float parameter that behaves for
// the host exactly as the value-tree state's own parameter type (a value
// snapped to the range's interval, an unsnapped default, the range's number
// of steps, not discrete, not boolean, its value as text with as many
// decimals as the interval needs), with three differences:
//  - it holds no value of its own: its value is its owner's (a cell the
//    owner chooses, see WymValueCell), read and written through Owner;
//  - every change of its value reaches its owner from the value handling
//    itself, on the thread that made it and before any listener list of the
//    framework is called, so no framework lock is held while the owner acts
//    on it;
//  - a value that is not a finite number (a host may send NaN or infinity,
//    or a text that is no number such as "nan") leaves the parameter as it
//    was.
class WymParameter final : public juce::RangedAudioParameter
{
public:
    // What the parameter tells its owner.
    struct Owner
    {
        virtual ~Owner() = default;
        // Parameter `index` is set to a real value and the normalised one it
        // gives (perhaps the value it already holds): the owner stores it
        // where the parameter's value lives. Any thread; no lock of the
        // framework is held.
        virtual void parameterValueSet (int index, float realValue, float normalised) = 0;
        // The value parameter `index` holds now (any thread).
        virtual WymValueCell::Value parameterValue (int index) const noexcept = 0;
    };

    WymParameter (Owner& owner, int index, const juce::String& id, const juce::String& name,
                  juce::NormalisableRange<float> range, float defaultValue);

    // The real value.
    float get() const noexcept { return owner.parameterValue (index).real; }

    float getValue() const override { return owner.parameterValue (index).normalised; }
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
};
