#include "gui/lookandfeel/WymCLAF_StepButtons.h"

#include "gui/lookandfeel/Orvanta_Shapes.h"

using namespace WymCLAF_Draw;

namespace
{
juce::Colour onColourOf (const juce::Button& b)  { return b.findColour (juce::TextButton::buttonOnColourId); }
juce::Colour offColourOf (const juce::Button& b) { return b.findColour (juce::TextButton::buttonColourId); }

// The grid cells' side inset: 3 % of the width, rounded, at least 1.
int gridInset (int width)
{
    return juce::jmax (juce::roundToInt ((float) width * 0.03f), 1);
}

constexpr juce::uint8 stepHoverOutlineAlpha = 0xB3;
} // namespace

//==============================================================================
void WymCLAF_LockButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto W = button.getWidth(), H = button.getHeight();

    if (builtFor.changed (W, H))
    {
        brackets.clear();
        addSideBrackets (brackets, juce::Rectangle<int> (W, H).toFloat(), (float) (int) ((float) W * 0.15f));
        bracketLineWidth = juce::jmax ((float) H * 0.11f, 1.0f);

        const juce::Rectangle<float> square ((float) (int) ((float) W * 0.328f), 0.0f, (float) H, (float) H);
        closedPadlock = Orvanta_Shapes::closedPadlock();
        openPadlock = Orvanta_Shapes::openPadlock();

        if (! square.isEmpty())
        {
            closedPadlock.applyTransform (closedPadlock.getTransformToScaleToFit (square, true));
            openPadlock.applyTransform (openPadlock.getTransformToScaleToFit (square, true));
        }
    }

    const auto on = onColourOf (button);

    if (button.isMouseOver())
    {
        g.setColour (on.withAlpha ((juce::uint8) 0xA1));
        g.strokePath (brackets, mitredStroke (bracketLineWidth));
    }

    if (button.getToggleState())
    {
        g.setColour (on);
        g.fillPath (closedPadlock);
    }
    else
    {
        g.setColour (offColourOf (button));
        g.fillPath (openPadlock);
    }
}

void WymCLAF_LockButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

//==============================================================================
void WymCLAF_LockButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool isMouseOverButton, bool)
{
    cornerMarks.clear();
    addCornerMarks (cornerMarks, button.getLocalBounds().toFloat(), (float) button.getWidth() * 0.1f);

    if (isMouseOverButton)
    {
        g.setColour (onColourOf (button));
        g.strokePath (cornerMarks, mitredStroke (1.0f));
    }
}

void WymCLAF_LockButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (toggledTextColour (button));
    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.8f * (float) button.getHeight()));
    drawFittedLine (g, "LOCK", button.getLocalBounds());
}

//==============================================================================
void WymCLAF_StepButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                               bool isMouseOverButton, bool isButtonDown)
{
    drawFlatButtonBody (g, button, colour, isMouseOverButton, isButtonDown, stepHoverOutlineAlpha);
}

void WymCLAF_StepButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawButtonTextLine (g, button, toggledTextColour (button), Orvanta_Typeface::robotBold,
                        button.getButtonText() == "<" ? 0.88f : 0.7f);
}

//==============================================================================
void WymCLAF_StepBehaveButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                                     bool isMouseOverButton, bool isButtonDown)
{
    drawFlatButtonBody (g, button, colour, isMouseOverButton, isButtonDown, stepHoverOutlineAlpha);
}

std::vector<juce::Rectangle<int>> WymCLAF_StepBehaveButton::glyphBars (const juce::String& text, juce::Rectangle<int> b)
{
    const auto bx = b.getX(), bw = b.getWidth(), bh = b.getHeight();
    const auto h = (int) ((float) bh * 0.28f);
    const auto y = b.getY() + bh / 2 - h / 2;

    switch (text.getIntValue())
    {
        case 1:
        {
            const auto w = (int) ((float) bw * 0.75f);
            return { { bx + bw / 2 - w / 2, y, w, h } };
        }
        case 2:
        {
            const auto w = (int) ((float) bw * 0.192f);
            const auto gap = (int) ((float) bw * 0.12f);
            const auto x = bx + bw / 2 - w / 2;
            return { { x - (w + gap), y, w, h }, { x, y, w, h }, { x + (w + gap), y, w, h } };
        }
        case 3:
            return { { (int) ((float) bw * 0.15f), y, (int) ((float) bw * 0.21f), h } };
        default:
            return {};
    }
}

void WymCLAF_StepBehaveButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (toggledTextColour (button));

    for (const auto& bar : glyphBars (button.getButtonText(), button.getLocalBounds()))
        g.fillRect (bar);
}

//==============================================================================
void WymCLAF_DarkSeqStepButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                                      bool isMouseOverButton, bool isButtonDown)
{
    drawFlatButtonBody (g, button, colour, isMouseOverButton, isButtonDown, 0x7F);
}

void WymCLAF_DarkSeqStepButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawButtonTextLine (g, button, buttonTextColour (button, button.getToggleState(), OffTextHover::brighter),
                        Orvanta_Typeface::robotBold, 0.75f);
}

//==============================================================================
void WymCLAF_LfoButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                              bool isMouseOverButton, bool isButtonDown)
{
    const auto W = button.getWidth(), H = button.getHeight();

    if (builtFor.changed (W, H))
    {
        const auto s = (float) juce::jmin (W, H) * 0.85f;
        const auto x0 = (float) W / 2.0f - s / 2.0f, x1 = x0 + s, cx = x0 + s / 2.0f;
        const auto yt = 0.2f * s, yb = 0.93f * s, ym = 0.5f * s;

        const auto polyline = [] (juce::Path& p, std::initializer_list<juce::Point<float>> points)
        {
            p.clear();
            auto it = points.begin();
            p.startNewSubPath (*it);

            for (++it; it != points.end(); ++it)
                p.lineTo (*it);
        };

        auto& sine = icons[0];
        sine.clear();
        sine.startNewSubPath (x0, yb);
        sine.quadraticTo (cx, -0.5f * s, x1, yb);

        polyline (icons[1], { { x0, yb }, { cx, yt }, { x1, yb } });
        polyline (icons[2], { { x0, yb }, { x1, yt } });
        polyline (icons[3], { { x0, yt }, { x1, yb } });
        polyline (icons[4], { { x0, yt }, { cx, yt }, { cx, yb }, { x1, yb } });

        const auto d = 0.165f * s;
        polyline (icons[5], { { x0, ym }, { x0 + d, ym }, { x0 + d, 0.4f * s }, { x0 + 2 * d, 0.4f * s },
                              { x0 + 2 * d, yb }, { x0 + 3 * d, yb }, { x0 + 3 * d, 0.71f * s }, { x0 + 4 * d, 0.71f * s },
                              { x0 + 4 * d, yt }, { x0 + 5 * d, yt }, { x0 + 5 * d, ym }, { x1, ym } });

        iconLineWidth = juce::jmax (s * 0.08f, 1.0f);
    }

    drawFlatButtonBody (g, button, colour, isMouseOverButton, isButtonDown, stepHoverOutlineAlpha);
}

void WymCLAF_LfoButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();

    for (int i = 0; i < 6; ++i)
    {
        if (text == waveNames[i])
        {
            g.setColour (buttonTextColour (button, button.getToggleState(), OffTextHover::brighter));
            g.strokePath (icons[i], mitredStroke (iconLineWidth));
            return;
        }
    }
}

//==============================================================================
void WymCLAF_GridButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool isMouseOverButton, bool)
{
    const auto W = button.getWidth(), e = gridInset (W);
    const juce::Rectangle<float> cell ((float) e, 0.0f, (float) juce::jmax (W - 2 * e, 0), (float) button.getHeight());

    g.setColour (toggledButtonColour (button));
    g.fillRoundedRectangle (cell, 2.0f);

    if (isMouseOverButton)
    {
        g.setColour (onColourOf (button));
        g.drawRoundedRectangle (cell, 2.0f, 1.0f);
    }
}

void WymCLAF_GridButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

//==============================================================================
void WymCLAF_GridButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto W = button.getWidth(), H = button.getHeight(), e = gridInset (W);
    const auto t = (int) ((float) H * 0.49f);
    const juce::Rectangle<float> cell ((float) e, (float) t, (float) juce::jmax (W - 2 * e, 0), (float) juce::jmax (H - t, 0));

    g.setColour (offColourOf (button));
    g.fillRoundedRectangle (cell, 2.0f);

    if (button.getToggleState())
    {
        const auto on = onColourOf (button);
        g.setColour (on.withAlpha ((juce::uint8) 0x66));
        g.fillRoundedRectangle (cell, 2.0f);
        g.setColour (on);
        g.drawRoundedRectangle (cell, 2.0f, 1.0f);
    }
}

void WymCLAF_GridButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto W = button.getWidth(), H = button.getHeight();
    const auto labelHeight = juce::jmax (0, (H - 2) - (int) ((float) (H - 2) * 0.65f));
    const juce::Rectangle<int> area (1, 1, juce::jmax (W - 2, 0), labelHeight);

    g.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotBold, 0.57f * (float) labelHeight));
    g.setColour (button.findColour (juce::TextButton::textColourOnId));
    drawFittedLine (g, button.getButtonText(), area);

    g.setColour (button.findColour (juce::TextButton::textColourOffId));
    g.drawRect (area, 1);
}

//==============================================================================
void WymCLAF_CustomScaleButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                      bool isMouseOverButton, bool)
{
    const auto outer = flatButtonShape (button);

    if (outer.isEmpty())
        return;

    const auto centre = outer.getBounds().getCentre();
    auto inner = outer;
    inner.applyTransform (juce::AffineTransform::scale (0.85f, 0.85f, centre.x, centre.y));

    const auto on = onColourOf (button);

    g.setColour (offColourOf (button));
    g.fillPath (outer);

    if (button.getToggleState())
    {
        g.setColour (on.brighter (0.3f));
        g.fillPath (inner);
    }

    if (isMouseOverButton)
    {
        g.setColour (on.withAlpha ((juce::uint8) 0xCC));
        g.strokePath (outer, mitredStroke (1.0f));
    }
}

void WymCLAF_CustomScaleButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

//==============================================================================
void WymCLAF_FlatButtonMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                           juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
}

juce::Font WymCLAF_FlatButtonMenu::getComboBoxFont (juce::ComboBox& box)
{
    return boldFontWithHeight (Orvanta_Typeface::robotMedium, (float) juce::roundToInt ((float) box.getWidth() * 0.93f));
}

void WymCLAF_FlatButtonMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, (int) ((float) box.getWidth() * 0.98f), box.getHeight());
    label.setFont (boldFontWithPointHeight (Orvanta_Typeface::robotMedium,
                                            (float) juce::roundToInt ((float) box.getHeight() * 0.65f)));
    setComboLabelLayout (label, juce::Justification::centred, 0.1f, true);
}
