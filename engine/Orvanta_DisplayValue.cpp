/*
 * Builds a juce::Value on a source that holds one var and calls listeners synchronously for
 * changes made on the message thread.
 */
#include "engine/Orvanta_DisplayValue.h"

#include <juce_events/juce_events.h>

namespace
{
class ImmediateSource final : public juce::Value::ValueSource
{
public:
    explicit ImmediateSource (const juce::var& initial) : value (initial) {}

    juce::var getValue() const override { return value; }

    void setValue (const juce::var& newValue) override
    {
        if (newValue.equalsWithSameType (value))
            return;

        // Stored before notifying, because listeners called synchronously read the new value back.
        value = newValue;
        sendChangeMessage (juce::MessageManager::existsAndIsCurrentThread());
    }

private:
    juce::var value;
};
} // namespace

juce::Value Orvanta_DisplayValue::make (const juce::var& initial)
{
    return juce::Value (new ImmediateSource (initial));
}
