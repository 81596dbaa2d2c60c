/*
 * Turns a slider value into display text. The override hands the value and the two public fields
 * to a static function, which picks a formatter by mode; setting those fields does not by itself
 * refresh a text already shown.
 */
#include "gui/lookandfeel/WymPopupSlider.h"

#include "engine/modulation/WymLfoUnit.h"

#include <cmath>
#include <cstdio>

namespace
{
// A number with at most six significant digits and no trailing zeros.
juce::String shortNumber (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.6g", value);
    return juce::String (text);
}

juce::String rateText (double value, bool synced)
{
    if (synced)
    {
        // The LFO's sync index: the value times 21, truncated toward zero.
        const int index = (int) (value * 21.0);

        // Guards the table read below.
        if (index < 0 || index >= WymLfoUnit::numSyncDivisions)
            return "none";

        return WymLfoUnit::syncDivisions[(size_t) index].name;
    }

    // Cut (not rounded) to three decimals.
    const auto hz = WymLfoUnit::freeRateHz (value);
    // The float conversion comes before the floor on purpose: a product of 99.9999999999 becomes
    // 100 as a float and is not cut to 99.
    const auto cut = (double) std::floor ((float) (hz * 1000.0)) * 0.001;
    return shortNumber (cut) + " Hz";
}

juce::String percentText (double value)
{
    return juce::String (juce::jlimit (0, 100, juce::roundToInt (value * 100.0))) + " %";
}

juce::String bipolarPercentText (double value)
{
    if (value == 0.5)
        return "0%";

    // The factor 198 leaves 1 as the smallest figure on either side of the centre: 0.4 gives 100 -
    // 79.2, so "- 21%", and 0.6 gives 19.8 + 1, so "+ 21%".
    if (value < 0.5)
        return "- " + juce::String (juce::roundToInt (100.0 - 198.0 * value)) + "%";

    return "+ " + juce::String (juce::roundToInt (198.0 * (value - 0.5) + 1.0)) + "%";
}
} // namespace

juce::String WymPopupSlider::formatValue (double value, int mode, bool synced)
{
    switch (mode)
    {
        case 1:  return rateText (value, synced);
        case 2:  return percentText (value);
        case 3:  return bipolarPercentText (value);
        default: return {};
    }
}

juce::String WymPopupSlider::getTextFromValue (double value)
{
    return formatValue (value, textMode, rateSynced);
}
