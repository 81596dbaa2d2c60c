#pragma once

#include "gui/lookandfeel/WymCLAF_Base.h"

#include <vector>

// Small buttons of the step rows and their neighbours. Colours are the
// button's four juce::TextButton colour IDs (for the menu cell the combo box's
// backgroundColourId), read on every paint.

// Lock toggle: closed padlock in the on colour while on, open padlock in the
// off colour while off; brackets (on colour, alpha 0xA1) while the mouse is
// over it. No text.
class WymCLAF_LockButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Path brackets;
    float bracketLineWidth = 0.0f;
    juce::Path closedPadlock, openPadlock;
    SizeKey builtFor;
};

// Lock toggle drawn as the word "LOCK" (whatever the button text); corner
// marks in the on colour while highlighted.
class WymCLAF_LockButton2 : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Path cornerMarks;
};

// Step behaviour selectors of the Step16 page: flat step background, the
// button text ("<" drawn larger).
class WymCLAF_StepButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

// Step behaviour selectors of the M5816 page: flat step background and a bar
// glyph for the texts "1" (long gate), "2" (three short bars), "3" (a short
// gate at the left); any other text draws no glyph.
class WymCLAF_StepBehaveButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    // The bars of the glyph for a text, within the bounds.
    static std::vector<juce::Rectangle<int>> glyphBars (const juce::String& text, juce::Rectangle<int> bounds);
};

// The Dark step buttons: flat step background (hover outline at alpha 0x7F)
// and the button text.
class WymCLAF_DarkSeqStepButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

// LFO waveform buttons: flat step background and a stroked wave icon chosen
// by the exact button text "Sin", "Tri", "Up", "Down", "Squ" or "Rnd".
class WymCLAF_LfoButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    static constexpr const char* waveNames[6] = { "Sin", "Tri", "Up", "Down", "Squ", "Rnd" };

private:
    SizeKey builtFor;
    float iconLineWidth = 1.0f;
    juce::Path icons[6];
};

// A plain grid cell: rounded, in the on or off colour by toggle state,
// outlined in the on colour while highlighted. No text.
class WymCLAF_GridButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

// A grid-generator cell: the cell in the lower half, the button text in a
// framed label above it (text in the text-on colour, frame in the text-off
// colour).
class WymCLAF_GridButton2 : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

// A custom-scale key: the flat shape in the off colour with an inner square
// (on colour brightened by 0.3) while on. No text.
class WymCLAF_CustomScaleButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

// The pattern chainer's menu cells: a combo box drawn as a flat rounded cell
// with centred text, no arrow.
class WymCLAF_FlatButtonMenu : public WymCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
};
