#pragma once

#include <juce_graphics/juce_graphics.h>

// A typeface made straight from font data in memory, without the framework's
// list of installed fonts.
//
// On Linux the framework builds every typeface, even one made from memory
// (juce::Typeface::createSystemTypefaceFor (data, size)), through its list of
// the installed fonts, and the first use of that list opens every font file
// of the system's and the user's font folders: a quarter of a millisecond
// per installed font, the first time a window opens in the process. This
// typeface reads the data with FreeType itself, the same way as the
// framework's (same glyph outlines, advances, kerning and ascent, so text
// renders pixel for pixel the same), and never touches that list.
//
// Elsewhere the framework makes typefaces from memory without any font list,
// and this returns its typeface.
namespace Orvanta_EmbeddedTypeface
{
// The data must outlive the typeface (the embedded fonts live as long as the
// library). Returns a typeface that draws nothing when FreeType cannot read
// the data, never null.
juce::Typeface::Ptr create (const void* data, size_t size);
} // namespace Orvanta_EmbeddedTypeface
