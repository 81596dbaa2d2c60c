#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/Orvanta_Resources.h"
#include "gui/lookandfeel/WymCLAF_Draw.h"

// Common base of every look-and-feel class of the plug-in.
//
// - Resolves every typeface name to one of the embedded fonts (see
//   Orvanta_Resources::fontForTypefaceName). The framework asks only its
//   default look-and-feel for typefaces, so this takes effect for the whole
//   window once a WymCLAF_Main is the default (Orvanta_DefaultLookAndFeel).
// - Fixes the slider value pop-up font, the value bubble, the lasso and a zero
//   popup-menu border.
// - Offers its subclasses the shaded surface drawGradientShape.
//
// The drawing helpers the classes share (fonts, shapes, on/off colours) are
// free functions in WymCLAF_Draw, so that each look-and-feel class only
// states what is particular to its control.
//
// Subclasses override framework drawing methods only. Colours are read from
// the control being drawn (juce::Component::findColour); constructors set none.
class WymCLAF_Base : public juce::LookAndFeel_V4
{
public:
    WymCLAF_Base();
    ~WymCLAF_Base() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;
    void drawLasso (juce::Graphics&, juce::Component&) override;
    int getPopupMenuBorderSize() override;

    // Paints a path as a softly shaded, outlined surface: a vertical gradient
    // from the colour brightened by 0.06 at y = 0 to the colour darkened by
    // 0.28 at y = height, fill of the path with corners rounded by 2, a white
    // highlight stroke (alpha 0.4 x a x brightness^2) through a transform that
    // moves it down by 1 and squeezes it to (height - 1.6) / height, and a
    // black outline stroke (alpha 0.4 x a). Does nothing for a height <= 0.
    void drawGradientShape (juce::Graphics&, const juce::Path& shape, juce::Colour baseColour, float height) const;

protected:
    // The size a look-and-feel built its cached geometry for (with up to two
    // further values the geometry depends on, such as rotary angles). A class
    // keeps one and rebuilds its geometry when changed() says so. It starts
    // at 0 x 0, so nothing is built for a control that has no size yet.
    class SizeKey
    {
    public:
        // True when the values differ from the stored ones, which they then
        // replace.
        bool changed (int width, int height, float extra1 = 0.0f, float extra2 = 0.0f) noexcept;

    private:
        int width = 0, height = 0;
        float extra1 = 0.0f, extra2 = 0.0f;
    };

private:
    juce::Path bubblePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymCLAF_Base)
};
