#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The typeface names the program uses; the look-and-feel's typeface table maps
// them to the embedded font files (names are exact and case-sensitive).
namespace Orvanta_Typeface
{
constexpr const char* robotBold         = "Robot Bold";
constexpr const char* robotBlack        = "Robot Black";
constexpr const char* robotMedium       = "Robot Medium";
constexpr const char* robotMediumItalic = "Robot Medium Italic";
constexpr const char* robotRegular      = "Robot Regular";
constexpr const char* robotBoldItalic   = "Robot Bold Italic";
constexpr const char* gloria            = "Gloria";
// Asked for by some controls; not in the table, so it renders as Robot Medium.
constexpr const char* robotSemiBold     = "Robot SemiBold";

// Fonts are only ever made from the names above (use the constants, never a
// literal: each distinct name is a typeface of its own to the framework), or
// carry one of the framework's three placeholder names (default sans-serif,
// serif, monospaced) when they name none.
constexpr int numTypefaceNames = 8 + 3;

// The framework caches one typeface per name and style (plain, bold, italic,
// bold italic), by default 10 of them; a face used beyond that makes it
// create typefaces from the embedded data again while painting. The editor
// sizes the cache so that every name in every style fits.
constexpr int typefaceCacheSize = numTypefaceNames * 4;
} // namespace Orvanta_Typeface

// Fonts and icons compiled into the library.
namespace Orvanta_Resources
{
struct EmbeddedFont
{
    const char* typefaceName; // the program's own name for it
    const char* resourceName; // its BinaryData name
    const void* data;
    size_t size;
};

// The seven embedded fonts in the order the typeface table checks them.
const std::array<EmbeddedFont, 7>& typefaceTable();

// The font for a typeface name: the first table entry whose name matches
// exactly (case-sensitive), else Robot Medium.
const EmbeddedFont& fontForTypefaceName (const juce::String& typefaceName) noexcept;

// A new typeface made straight from an embedded font (it reads no font folder:
// Orvanta_EmbeddedTypeface).
juce::Typeface::Ptr createTypeface (const EmbeddedFont&);

// The typeface of an entry of typefaceTable(), made on first use and kept
// for the life of the library, so that opening another editor window
// creates no typeface again.
juce::Typeface::Ptr keptTypeface (const EmbeddedFont&);

enum class Icon
{
    info,      // white information sign cut out of a disc
    lockOpen,  // open padlock, grey
    lockClose  // closed padlock, grey
};

// The SVG text of an icon.
juce::String iconSvgText (Icon);

// The icon parsed into a drawable (one path inside one group); never null.
std::unique_ptr<juce::Drawable> createIconDrawable (Icon);

// The grey both padlocks are filled with, and what the top menu bar turns it
// into (juce::Drawable::replaceColour).
constexpr juce::uint32 lockIconGrey        = 0xFF4B4B4B;
constexpr juce::uint32 lockOpenShownGrey   = 0xFF676767;
constexpr juce::uint32 lockClosedShownGrey = 0xFFDDDDDD;
} // namespace Orvanta_Resources
