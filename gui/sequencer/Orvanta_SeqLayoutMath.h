#pragma once

#include <juce_graphics/juce_graphics.h>

// Lengths of the sequencer panels' layouts: a fraction of a width or height,
// multiplied in single precision, then rounded to the nearest integer (halves
// to even, as juce::roundToInt) or truncated toward zero.
namespace Orvanta_SeqLayoutMath
{
constexpr float pi = juce::MathConstants<float>::pi;

// round (fraction x length)
inline int roundedFraction (int length, float fraction) noexcept
{
    return juce::roundToInt (static_cast<float> (length) * fraction);
}

// trunc (fraction x length)
inline int truncatedFraction (int length, float fraction) noexcept
{
    return static_cast<int> (static_cast<float> (length) * fraction);
}

// max (1, v): gaps and margins never vanish.
inline int atLeast1 (int v) noexcept
{
    return juce::jmax (1, v);
}

// Width of one of the sixteen cells of a step row: trunc (W / 16), computed
// as trunc (0.0625 x W).
inline int stepCellWidth (int rowWidth) noexcept
{
    return truncatedFraction (rowWidth, 0.0625f);
}

// A rectangle whose negative width or height is clamped to 0.
inline juce::Rectangle<int> nonNegative (int x, int y, int w, int h) noexcept
{
    return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
}

// The y that centres an item of height itemHeight on a row: row y + row
// height / 2 - itemHeight / 2 (integer halving).
inline int centredOn (const juce::Rectangle<int>& row, int itemHeight) noexcept
{
    return row.getY() + row.getHeight() / 2 - itemHeight / 2;
}
} // namespace Orvanta_SeqLayoutMath
