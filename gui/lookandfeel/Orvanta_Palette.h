#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed palette of the user interface: one near-black background and one
// identifying colour per area of the window. Shades of these colours are made
// with juce::Colour::brighter / darker by the code that draws them.
//
// The colours are functions (and plain ARGB constants), not global
// juce::Colour objects, so they can be used from any static initialiser
// without depending on the order in which translation units are initialised.
namespace Orvanta_Palette
{
constexpr juce::uint32 backgroundArgb     = 0xFF0A0A0A; // near black: panel backgrounds
constexpr juce::uint32 seqAccentArgb      = 0xFF25B7C0; // teal: the sequencer pages
constexpr juce::uint8  seqAccentTintAlpha = 0x28;       // alpha of the faint step fills
constexpr juce::uint32 mod1Argb           = 0xFF3CD37A; // green: modulation generator 1
constexpr juce::uint32 mod2Argb           = 0xFFFFF352; // yellow: modulation generator 2
constexpr juce::uint32 modMatrixArgb      = 0xFFED6D46; // orange red: modulation matrix
constexpr juce::uint32 patternArgb        = 0xFFF19CA7; // pink: patterns, chainer, MIDI control
constexpr juce::uint32 settingArgb        = 0xFFE9DACB; // beige: setting panels, top menu bar
constexpr juce::uint32 frameGreyArgb      = 0xFF2F3337; // slate grey: frames around panels, the top bar's fill

inline juce::Colour backgroundColour() noexcept  { return juce::Colour (backgroundArgb); }
inline juce::Colour seqAccentColour() noexcept   { return juce::Colour (seqAccentArgb); }
// The accent with its alpha byte replaced by 0x28 (0x2825B7C0).
inline juce::Colour seqAccentTintColour() noexcept { return seqAccentColour().withAlpha (seqAccentTintAlpha); }
inline juce::Colour mod1Colour() noexcept        { return juce::Colour (mod1Argb); }
inline juce::Colour mod2Colour() noexcept        { return juce::Colour (mod2Argb); }
inline juce::Colour modMatrixColour() noexcept   { return juce::Colour (modMatrixArgb); }
inline juce::Colour patternColour() noexcept     { return juce::Colour (patternArgb); }
inline juce::Colour settingColour() noexcept     { return juce::Colour (settingArgb); }
inline juce::Colour frameGreyColour() noexcept   { return juce::Colour (frameGreyArgb); }

// The colour of modulation generator 0 or 1 (any other number: generator 2).
inline juce::Colour modGeneratorColour (int generator) noexcept
{
    return generator == 0 ? mod1Colour() : mod2Colour();
}
} // namespace Orvanta_Palette
