#pragma once

#include <juce_graphics/juce_graphics.h>

#include "gui/lookandfeel/Orvanta_Palette.h"

// Shades of the sequencer accent used by the sequencer panels, with the exact
// bytes the panels are drawn with.
namespace Orvanta_SeqColours
{
// seqAccentColour with its alpha byte replaced.
inline juce::Colour accentAlpha (juce::uint8 alpha) noexcept
{
    return Orvanta_Palette::seqAccentColour().withAlpha (alpha);
}

// Each of red, green and blue becomes trunc (255 - (255 - c) x k), k in
// single precision; alpha kept.
inline juce::Colour lightened (juce::Colour c, float k) noexcept
{
    auto channel = [k] (juce::uint8 v)
    { return static_cast<juce::uint8> (255.0f - static_cast<float> (255 - v) * k); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Fills the whole clip region with the background colour (what every row,
// unit and page paints under its children).
inline void fillBackground (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

// Each of red, green and blue becomes trunc (c x k); alpha kept.
inline juce::Colour darkened (juce::Colour c, float k) noexcept
{
    auto channel = [k] (juce::uint8 v) { return static_cast<juce::uint8> (static_cast<float> (v) * k); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace Orvanta_SeqColours
