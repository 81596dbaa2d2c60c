#pragma once

#include "gui/lookandfeel/WymCLAF_Looks.h"

#include <vector>

// Small buttons of the step rows and their neighbours, as faces of the
// configured button look (WymCLAF_Looks.h). Colours are the button's four
// juce::TextButton colour IDs (for the menu cell the combo box's
// backgroundColourId), read on every paint.
namespace WymCLAF_StepButtonFaces
{
extern const WymCLAF_ButtonFace lock, lockWord, step, stepBehave, darkStep, lfo, grid, gridWithLabel, customScale;
extern const WymCLAF_ComboFace menuCell;
} // namespace WymCLAF_StepButtonFaces

// Lock toggle: closed padlock in the on colour while on, open padlock in the
// off colour while off; brackets (on colour, alpha 0xA1) while the mouse is
// over it. No text.
using WymCLAF_LockButton = WymCLAF_FacedButton<WymCLAF_StepButtonFaces::lock>;

// Lock toggle drawn as the word "LOCK" (whatever the button text); corner
// marks in the on colour while highlighted.
using WymCLAF_LockButton2 = WymCLAF_FacedButton<WymCLAF_StepButtonFaces::lockWord>;

// Step behaviour selectors of the Step16 page: flat step background, the
// button text ("<" drawn larger).
using WymCLAF_StepButton = WymCLAF_FacedButton<WymCLAF_StepButtonFaces::step>;

// Step behaviour selectors of the M5816 page: flat step background and a bar
// glyph for the texts "1" (long gate), "2" (three short bars), "3" (a short
// gate at the left); any other text draws no glyph.
class WymCLAF_StepBehaveButton : public WymCLAF_FacedButton<WymCLAF_StepButtonFaces::stepBehave>
{
public:
    // The bars of the glyph for a text, within the bounds.
    static std::vector<juce::Rectangle<int>> glyphBars (const juce::String& text, juce::Rectangle<int> bounds);
};

// The Dark step buttons: flat step background (hover outline at alpha 0x7F)
// and the button text.
using WymCLAF_DarkSeqStepButton = WymCLAF_FacedButton<WymCLAF_StepButtonFaces::darkStep>;

// LFO waveform buttons: flat step background and a stroked wave icon chosen
// by the exact button text "Sin", "Tri", "Up", "Down", "Squ" or "Rnd".
class WymCLAF_LfoButton : public WymCLAF_FacedButton<WymCLAF_StepButtonFaces::lfo>
{
public:
    static constexpr const char* waveNames[6] = { "Sin", "Tri", "Up", "Down", "Squ", "Rnd" };
};

// A plain grid cell: rounded, in the on or off colour by toggle state,
// outlined in the on colour while highlighted. No text.
using WymCLAF_GridButton = WymCLAF_FacedButton<WymCLAF_StepButtonFaces::grid>;

// A grid-generator cell: the cell in the lower half, the button text in a
// framed label above it (text in the text-on colour, frame in the text-off
// colour).
using WymCLAF_GridButton2 = WymCLAF_FacedButton<WymCLAF_StepButtonFaces::gridWithLabel>;

// A custom-scale key: the flat shape in the off colour with an inner square
// (on colour brightened by 0.3) while on. No text.
using WymCLAF_CustomScaleButton = WymCLAF_FacedButton<WymCLAF_StepButtonFaces::customScale>;

// The pattern chainer's menu cells: a combo box drawn as a flat rounded cell
// with centred text, no arrow.
using WymCLAF_FlatButtonMenu = WymCLAF_FacedCombo<WymCLAF_StepButtonFaces::menuCell>;
