#pragma once

#include "gui/lookandfeel/WymCLAF_Base.h"

// Labels drawn as step LEDs, note displays and step numbers. A panel lights or
// dims an LED by changing the label's colours: backgroundColourId and
// textColourId, read on every paint. Size-dependent shapes are rebuilt when
// the label's width or height changes.

// A ring in the background colour with the text small in the bottom-right
// corner ("Robot Bold", text colour).
class WymCLAF_CircleLed : public WymCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    SizeKey builtFor;
    juce::Rectangle<int> textArea;
    juce::Path ring;
};

// An outer and an inner circle outlined in the background colour, the inner
// one filled in the text colour. No text.
class WymCLAF_StepLed : public WymCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    SizeKey builtFor;
    juce::Path outerCircle, innerCircle;
};

// The whole label filled with the text colour. No text.
class WymCLAF_StepLed2 : public WymCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// A 1-pixel frame in the text colour under a fill of the background colour:
// an opaque background hides the frame, a transparent one leaves an empty cell.
class WymCLAF_StepLedLabel : public WymCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// A note name ("Robot Black") between square brackets drawn in the
// background colour, on a faint tint of it (alpha 0x0C).
class Orvanta_CLAF_NoteDispLabel : public WymCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    juce::Path brackets;
    float bracketLineWidth = 0.0f;
    juce::Rectangle<int> labelBounds;
    SizeKey builtFor;
};

// A centred note name in "Robot Bold", no background.
class WymCLAF_NoteDispLabel2 : public WymCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// A step number ("Robot Medium") in a faint frame of the text colour.
class WymCLAF_StepNumbLabel : public WymCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
