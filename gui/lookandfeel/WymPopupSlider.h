#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/lookandfeel/Orvanta_Controls.h"

// A slider whose value text (value pop-up and text box) is formatted by a
// mode, for sliders bound to 0..1 parameters:
// - textMode 1, rate: with rateSynced the tempo-synchronised note length
//   ("8Bar" .. "1/32T", "none" outside the table), otherwise the LFO's free
//   rate in Hz, cut to three decimals ("0.1 Hz" .. "20 Hz");
// - textMode 2, percent: the value x 100 rounded, limited to 0..100, " %";
// - textMode 3, bipolar percent: "0%" at the centre, "- 100%" .. "- 1%"
//   below it and "+ 1%" .. "+ 100%" above it;
// - any other mode: empty text.
// Parsing typed text is the framework slider's.
class WymPopupSlider : public Orvanta_Slider
{
public:
    WymPopupSlider() = default;

    juce::String getTextFromValue (double value) override;

    // The text for a value in the given mode (what getTextFromValue shows).
    static juce::String formatValue (double value, int textMode, bool rateSynced);

    int textMode = 0;
    bool rateSynced = false;
};
