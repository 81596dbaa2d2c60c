#include "gui/lookandfeel/WymCLAF_Leds.h"

using namespace WymCLAF_Draw;

namespace
{
juce::Colour backgroundOf (const juce::Label& l) { return l.findColour (juce::Label::backgroundColourId); }
juce::Colour textOf (const juce::Label& l)       { return l.findColour (juce::Label::textColourId); }
} // namespace

//==============================================================================
void WymCLAF_CircleLed::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto W = label.getWidth(), H = label.getHeight();

    if (builtFor.changed (W, H))
    {
        const auto e = juce::roundToInt ((float) W * 0.08f);
        const juce::Rectangle<int> circleArea (e, e, juce::jmax (W - 2 * e, 0), juce::jmax (H - 2 * e, 0));

        juce::Path ellipse;
        ellipse.addEllipse (circleArea.toFloat());
        ring.clear();
        juce::PathStrokeType ((float) (int) ((float) circleArea.getWidth() * 0.08f),
                              juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (ring, ellipse);

        textArea = { 0, 0, W, H };
        textArea.removeFromTop ((int) ((float) H * 0.75f));
        textArea.removeFromLeft ((int) ((float) W * 0.7f));
    }

    g.setColour (backgroundOf (label));
    g.fillPath (ring);

    g.setFont (boldFontWithHeight (Orvanta_Typeface::robotBold, (float) textArea.getHeight()));
    g.setColour (textOf (label));
    drawFittedLine (g, label.getText(), textArea, 0.3f, juce::Justification::bottomRight);
}

//==============================================================================
void WymCLAF_StepLed::drawLabel (juce::Graphics& g, juce::Label& label)
{
    if (builtFor.changed (label.getWidth(), label.getHeight()))
    {
        const juce::Rectangle<int> circleArea (1, 1, juce::jmax (label.getWidth() - 2, 0), juce::jmax (label.getHeight() - 2, 0));
        outerCircle.clear();
        outerCircle.addEllipse (circleArea.toFloat());

        const auto k = (int) ((float) circleArea.getWidth() * 0.24f);
        innerCircle.clear();
        innerCircle.addEllipse ((float) (1 + k), (float) (1 + k),
                                (float) juce::jmax (circleArea.getWidth() - 2 * k, 0),
                                (float) juce::jmax (circleArea.getHeight() - 2 * k, 0));
    }

    g.setColour (backgroundOf (label));
    g.strokePath (outerCircle, mitredStroke (1.0f));
    g.strokePath (innerCircle, mitredStroke (1.0f));

    g.setColour (textOf (label));
    g.fillPath (innerCircle);
}

//==============================================================================
void WymCLAF_StepLed2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (textOf (label));
}

//==============================================================================
void WymCLAF_StepLedLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (textOf (label));
    g.drawRect (label.getLocalBounds(), 1);
    g.fillAll (backgroundOf (label));
}

//==============================================================================
void Orvanta_CLAF_NoteDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto W = (float) label.getWidth(), H = (float) label.getHeight();

    if (builtFor.changed (label.getWidth(), label.getHeight()))
    {
        labelBounds = label.getLocalBounds();
        brackets.clear();
        addSideBrackets (brackets, labelBounds.toFloat(), W * 0.15f);
        bracketLineWidth = juce::jmax (H * 0.13f, 1.0f);
    }

    const auto background = backgroundOf (label);
    g.fillAll (background.withAlpha ((juce::uint8) 0x0C));

    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBlack, H * 0.85f));
    g.setColour (textOf (label));
    drawFittedLine (g, label.getText(), label.getBorderSize().subtractedFrom (labelBounds));

    g.setColour (background);
    g.strokePath (brackets, mitredStroke (bracketLineWidth));
}

//==============================================================================
void WymCLAF_NoteDispLabel2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, (float) label.getHeight() * 0.88f));
    g.setColour (textOf (label));
    drawFittedLine (g, label.getText(), label.getLocalBounds());
}

//==============================================================================
void WymCLAF_StepNumbLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto W = label.getWidth(), H = label.getHeight();
    const juce::Rectangle<int> area (1, 1, juce::jmax (W - 2, 0), juce::jmax (H - 2, 0));
    const auto text = textOf (label);

    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, (float) H * 0.8f));
    g.setColour (text);
    drawFittedLine (g, label.getText(), area, 0.1f);

    g.setColour (text.withAlpha ((juce::uint8) 0x4A));
    g.drawRect (area, 1);
}
