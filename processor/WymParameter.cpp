#include "processor/WymParameter.h"

#include "processor/WymXmlReader.h"

namespace
{
// As many decimals as the interval needs (none for whole steps), seven for
// a continuous range.
int decimalsFor (float interval)
{
    int decimals = 7;

    if (interval != 0.0f)
    {
        if (juce::approximatelyEqual (std::abs (interval - std::floor (interval)), 0.0f))
            return 0;

        auto v = std::abs (juce::roundToInt (interval * std::pow (10.0, decimals)));
        while ((v % 10) == 0 && decimals > 0)
        {
            --decimals;
            v /= 10;
        }
    }

    return decimals;
}
} // namespace

WymParameter::WymParameter (Owner& o, int i, const juce::String& id, const juce::String& name,
                            juce::NormalisableRange<float> r, float defaultValue)
    : juce::RangedAudioParameter (juce::ParameterID { id, 1 }, name,
                                  juce::AudioProcessorParameterWithIDAttributes().withLabel (name)),
      owner (o),
      index (i),
      range (r),
      unsnappedDefault (r.convertTo0to1 (defaultValue)),
      decimalsShown (decimalsFor (r.interval))
{
}

void WymParameter::setValue (float newValue)
{
    // Kept as it was; the owner still hears of the write (the host's
    // listeners expect to hear of every write the host makes).
    if (! std::isfinite (newValue))
    {
        owner.parameterValueSet (index, get(), getValue());
        return;
    }

    const auto real = convertFrom0to1 (newValue);
    owner.parameterValueSet (index, real, convertTo0to1 (real));
}

juce::String WymParameter::getText (float normalised, int maximumLength) const
{
    const juce::String text (convertFrom0to1 (normalised), decimalsShown);
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float WymParameter::getValueForText (const juce::String& text) const
{
    // A decimal number only, read strictly ("nan", words and trailing units
    // are not numbers): anything else keeps the value.
    const auto number = WymXmlReader::readNumber (text);
    if (! number || ! std::isfinite (*number))
        return getValue();
    return convertTo0to1 (static_cast<float> (*number));
}
