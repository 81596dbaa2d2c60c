#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"

#include "gui/lookandfeel/Orvanta_Shapes.h"

using namespace WymCLAF_Draw;

namespace
{
bool isArrowText (const juce::String& text)
{
    return text == "<" || text == ">";
}

// Text in the label's text colour, fitted on one line into the label's bounds
// less its border.
void drawLabelText (juce::Graphics& g, juce::Label& label, const juce::Font& font, juce::Justification justification)
{
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (font);
    drawFittedLine (g, label.getText(), label.getBorderSize().subtractedFrom (label.getLocalBounds()),
                                  0.1f, justification);
}
} // namespace

//==============================================================================
bool WymCLAF_MenuBarButtonBody::updateGeometry (const juce::Button& button)
{
    const auto w = button.getWidth(), h = button.getHeight();

    if (! builtFor.changed (w, h))
        return false;

    inner = juce::Rectangle<int> (w, h).reduced (1);
    textArea = inner.reduced (1, 0);
    bodyHeight = (int) ((float) h - 1.0f);

    body.clear();

    if (w - 1 > 0 && bodyHeight > 0)
        addConnectedRoundedRectangle (body, { 0.5f, 0.5f, (float) (w - 1), (float) bodyHeight }, 4.0f,
                                      button.getConnectedEdgeFlags());

    return true;
}

void WymCLAF_MenuBarButtonBody::drawBody (juce::Graphics& g, const juce::Button& button, juce::Colour colour,
                                          bool isMouseOverButton, bool isButtonDown) const
{
    const auto shade = pressAndHoverContrast (focusAndEnabledShade (button, colour, 0.9f, 0.9f),
                                              isMouseOverButton, isButtonDown);

    if (bodyHeight > 0)
        drawGradientShape (g, body, shade, (float) bodyHeight);
}

void WymCLAF_MenuBarButtonBody::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                      const juce::Colour& backgroundColour,
                                                      bool isMouseOverButton, bool isButtonDown)
{
    updateGeometry (button);
    drawBody (g, button, backgroundColour, isMouseOverButton, isButtonDown);
}

//==============================================================================
void WymCLAF_MenuButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour& backgroundColour,
                                                bool isMouseOverButton, bool isButtonDown)
{
    if (updateGeometry (button))
    {
        const auto w = (float) inner.getWidth(), h = (float) inner.getHeight();
        leftArrow.clear();
        leftArrow.addTriangle (0.3f * w, 0.5f * h, 0.7f * w, 0.25f * h, 0.7f * w, 0.75f * h);
        rightArrow.clear();
        rightArrow.addTriangle (0.7f * w, 0.5f * h, 0.3f * w, 0.25f * h, 0.3f * w, 0.75f * h);
    }

    drawBody (g, button, backgroundColour, isMouseOverButton, isButtonDown);
}

void WymCLAF_MenuButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();

    if (isArrowText (text))
    {
        g.setColour (buttonTextColour (button, isPressed (button), button.isMouseOverOrDragging(), 0.9f));
        g.fillPath (text == "<" ? leftArrow : rightArrow);
        return;
    }

    g.setColour (juce::Colour (0xFFDDDDDD));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.58f * (float) textArea.getHeight()));
    drawFittedLine (g, text, textArea, 0.3f);
}

//==============================================================================
void WymCLAF_MidiMuteLearnButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (buttonTextColour (button, button.getToggleState(), button.isMouseOver(), 0.95f));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.57f * (float) textArea.getHeight()));
    drawFittedLine (g, button.getButtonText(), textArea, 0.3f);
}

//==============================================================================
void WymCLAF_UndoRedoButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isButtonDown)
{
    const auto w = button.getWidth(), h = button.getHeight();

    auto vertical = (int) ((float) h * 0.18f);
    auto horizontal = (int) ((float) w * 0.1f);

    if (vertical < 3)
        vertical = 2;

    if (horizontal < 3)
        horizontal = 2;

    const juce::Rectangle<float> area ((float) horizontal, (float) vertical,
                                       (float) juce::jmax (0, w - 2 * horizontal),
                                       (float) juce::jmax (0, h - 2 * vertical));

    auto arrow = Orvanta_Shapes::curvedArrow();

    if (button.getComponentID() == "undo")
        arrow.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));

    g.setColour (buttonTextColour (button, isButtonDown));

    if (! area.isEmpty())
        g.fillPath (arrow, arrow.getTransformToScaleToFit (area, true));
}

//==============================================================================
void WymCLAF_MidiChCombo::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
}

juce::Font WymCLAF_MidiChCombo::getComboBoxFont (juce::ComboBox& box)
{
    return boldFontWithHeight (Orvanta_Typeface::robotMedium, (float) (int) ((float) box.getHeight() * 0.8f));
}

juce::Label* WymCLAF_MidiChCombo::createComboBoxTextBox (juce::ComboBox&)
{
    return new juce::Label();
}

void WymCLAF_MidiChCombo::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, (int) ((float) box.getWidth() * 0.98f), box.getHeight());
    label.setFont (getComboBoxFont (box));
    setComboLabelLayout (label, juce::Justification::centred, 0.1f, true);
}

void WymCLAF_MidiChCombo::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = label.getWidth(), h = label.getHeight();
    labelBounds = { 0, 0, w, h };
    bodyHeight = (int) ((float) h - 1.0f);

    body.clear();

    if (w - 1 > 0 && bodyHeight > 0)
        body.addRoundedRectangle (0.5f, 0.5f, (float) (w - 1), (float) bodyHeight, 4.0f);

    drawGradientShape (g, body, bodyColour, (float) bodyHeight);

    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.58f * (float) h));
    drawFittedLine (g, label.getText(), labelBounds, 0.3f);
}

//==============================================================================
void WymCLAF_CtrlSlider::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider&)
{
}

//==============================================================================
void Orvanta_CLAF_SeqModeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                       const juce::Colour&, bool, bool)
{
    if (! button.getToggleState())
        return;

    const auto w = button.getWidth(), h = button.getHeight();
    const auto on = button.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (on.withAlpha ((juce::uint8) 0x14));
    g.fillRect (0, 1, w, juce::jmax (0, h - 2));

    g.setColour (on);
    g.drawLine (0.0f, 1.0f, 0.0f, (float) (h - 1), 2.0f);
    g.drawLine ((float) w, 1.0f, (float) w, (float) (h - 1), 2.0f);
}

void Orvanta_CLAF_SeqModeButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawButtonTextLine (g, button, buttonTextColour (button, button.getToggleState(), OffTextHover::brighter),
                        Orvanta_Typeface::robotBold, 0.75f);
}

//==============================================================================
void WymCLAF_StepRecButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                  const juce::Colour&, bool, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();
    const auto upperPart = (int) (0.35f * (float) h);

    captionStrip = { 0, 0, w, h - (int) (0.65f * (float) h) };
    lowerBox = { 1, upperPart + 1, juce::jmax (0, w - 2), juce::jmax (0, juce::jmax (0, h - 2) - upperPart) };

    g.setColour (toggledButtonColour (button));
    g.drawRoundedRectangle (lowerBox.toFloat(), 4.0f, 1.0f);
}

void WymCLAF_StepRecButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (toggledTextColour (button));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold,
                                        (float) captionStrip.getHeight() * (button.isMouseOver() ? 0.85f : 0.5f)));
    drawFittedLine (g, button.getButtonText(), captionStrip, 0.3f);

    if (button.getToggleState())
    {
        g.setFont (boldFontWithHeight (Orvanta_Typeface::robotBold, (float) (int) ((float) lowerBox.getHeight() * 0.16f)));
        drawFittedLine (g, waitingText, lowerBox, 0.3f);
    }
}

//==============================================================================
void WymCLAF_PatternMidiButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                      const juce::Colour&, bool, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();
    lowerSelected = button.getToggleState();

    upperHalf = { 1, 1, juce::jmax (0, w - 2), juce::jmax (0, juce::jmax (0, h - 2) - (int) (0.5f * (float) h)) };
    lowerHalf = { upperHalf.getX(), upperHalf.getBottom(), upperHalf.getWidth(),
                  juce::jmax (0, h - upperHalf.getBottom() - 1) };

    const auto on = button.findColour (juce::TextButton::buttonOnColourId);
    const auto off = button.findColour (juce::TextButton::buttonColourId);

    g.setColour (lowerSelected ? off : on);
    g.fillRoundedRectangle (upperHalf.toFloat(), 2.0f);
    g.setColour (lowerSelected ? on : off);
    g.fillRoundedRectangle (lowerHalf.toFloat(), 2.0f);
}

void WymCLAF_PatternMidiButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium, 0.7f * (float) upperHalf.getHeight()));

    g.setColour (buttonTextColour (button, ! lowerSelected));
    drawFittedLine (g, "PTTRN", upperHalf, 0.3f);
    g.setColour (buttonTextColour (button, lowerSelected));
    drawFittedLine (g, "MIDI", lowerHalf, 0.3f);
}

//==============================================================================
void WymCLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                const juce::Colour&, bool, bool)
{
    const auto w = button.getWidth(), h = button.getHeight();
    const auto fw = (float) w, fh = (float) h;
    constexpr auto pi = juce::MathConstants<float>::pi;

    g.setColour (toggledButtonColour (button));

    juce::Path ring;
    ring.addPieSegment (0.5f * fw - 0.45f * fw, 0.5f * fh - 0.45f * fw, 0.9f * fw, 0.9f * fw,
                        0.2f * pi, 1.8f * pi, 0.69f);
    ring.closeSubPath();
    g.fillPath (ring);

    const auto a = (int) (0.447f * fw);
    const auto left = juce::jmin (w, a);
    const auto stemWidth = w - left - juce::jmin (w - left, a);
    const auto stemHeight = h - juce::jmin (h, (int) (0.45f * fh));
    g.fillRoundedRectangle ((float) left, 0.0f, (float) stemWidth, (float) stemHeight, 3.0f);

    if (button.isMouseOver())
    {
        g.setColour (button.findColour (juce::TextButton::buttonColourId).darker (0.1f));
        g.drawRect (0.0f, 0.0f, fw, fh, 1.0f);
    }
}

void WymCLAF_PowerButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

//==============================================================================
void WymCLAF_TextLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawLabelText (g, label,
                   boldFontWithPointHeight (Orvanta_Typeface::robotBold,
                                            (float) juce::roundToInt ((float) label.getHeight() * 0.8f)),
                   juce::Justification::centred);
}

void WymCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawLabelText (g, label,
                   boldFontWithPointHeight (Orvanta_Typeface::robotSemiBold,
                                            (float) juce::roundToInt ((float) label.getHeight() * 0.55f)),
                   label.getJustificationType());
}
