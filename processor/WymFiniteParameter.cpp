/*
 * Gives a float parameter a range whose snapping step answers a non-finite value with the value
 * the parameter already holds, and reads host text as a float. The two fit together: unreadable
 * text becomes NaN, which that snapping step then turns into "no change".
 */
#include "processor/WymFiniteParameter.h"
#include "processor/WymXmlReader.h"

#include <cmath>
#include <limits>

namespace WymFiniteParameter
{
void keepFinite (juce::AudioParameterFloat& parameter)
{
    const auto plain = parameter.range;

    // The framework's own snapping (NormalisableRange::snapToLegalValue),
    // except for values that are not finite.
    juce::NormalisableRange<float> guarded (plain.start, plain.end, {}, {},
                                            [&parameter, interval = plain.interval] (float start, float end, float v)
                                            {
                                                if (! std::isfinite (v))
                                                    return parameter.get();
                                                // Rounds to the nearest step: with start 0 and
                                                // interval 0.5, 0.74 becomes 0.5 and 0.75 becomes
                                                // 1.0.
                                                if (interval > 0.0f)
                                                    v = start + interval * std::floor ((v - start) / interval + 0.5f);
                                                return (v <= start || end <= start) ? start : (v >= end ? end : v);
                                            });
    // The constructor taking functions leaves these at their defaults; without the copies the 0..1
    // mapping would lose its skew.
    guarded.interval = plain.interval;
    guarded.skew = plain.skew;
    guarded.symmetricSkew = plain.symmetricSkew;
    parameter.range = guarded;
}

float realValueFromText (const juce::String& text)
{
    const auto value = WymXmlReader::readNumber (text);
    return value ? static_cast<float> (*value) : std::numeric_limits<float>::quiet_NaN();
}
} // namespace WymFiniteParameter
