#pragma once

#include "gui/lookandfeel/WymCLAF_Main.h"

// The process-wide default look-and-feel of the plug-in.
//
// Every editor (and every test that draws text) holds one of these. The first
// holder creates one WymCLAF_Main, gives it the editor colours, makes it the
// framework's default look-and-feel and sizes the framework's typeface cache
// for every face the editor uses (Orvanta_Typeface::typefaceCacheSize), which
// empties it so no system typeface picked up earlier is reused. It stays
// installed while any holder lives, so closing one of several plug-in windows
// never leaves the others drawing with system fonts. When the last holder
// goes, the framework default is reset (if it is still ours). The typefaces
// and the framework's glyph cache stay: the embedded typefaces are made once
// for the life of the library (Orvanta_Resources::keptTypeface), so the next
// window draws its text without making them again.
//
// Message thread only, like all look-and-feel code.
class Orvanta_DefaultLookAndFeel
{
public:
    Orvanta_DefaultLookAndFeel();
    ~Orvanta_DefaultLookAndFeel();

    // The shared WymCLAF_Main.
    WymCLAF_Main& get() const noexcept;

    struct Shared;

private:
    juce::SharedResourcePointer<Shared> shared;

    JUCE_DECLARE_NON_COPYABLE (Orvanta_DefaultLookAndFeel)
};
