/*
 * Connects the framework's drawing callbacks to the painter functions of a face. For buttons,
 * labels and linear sliders, a callback first refreshes the kept geometry if the size has changed,
 * then hands it to the painter with the callback's arguments. Combo boxes keep no geometry and
 * fall back to the base look for the font and text placement. A look stores its face by reference,
 * so the face must outlive it.
 */
#include "gui/lookandfeel/WymCLAF_Looks.h"

using namespace WymCLAF_Draw;

//==============================================================================
WymCLAF_ButtonLook::WymCLAF_ButtonLook (const WymCLAF_ButtonFace& f) noexcept : face (f) {}

const WymCLAF_Geometry& WymCLAF_ButtonLook::geometryFor (const juce::Button& button)
{
    // The key sees only width and height, so a builder must not depend on anything else of the
    // button, such as its text: a change there would not cause a rebuild.
    if (face.build != nullptr && builtFor.changed (button.getWidth(), button.getHeight()))
        face.build (geometry, button);

    return geometry;
}

void WymCLAF_ButtonLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                               bool isMouseOverButton, bool isButtonDown)
{
    const auto& built = geometryFor (button);

    // The braces fill WymCLAF_ButtonPaint by position, so its field order matters. It holds
    // references that are meant for this call only; a painter must not keep them.
    if (face.background != nullptr)
        face.background ({ *this, g, button, colour, isMouseOverButton, isButtonDown, built });
}

void WymCLAF_ButtonLook::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                         bool isMouseOverButton, bool isButtonDown)
{
    // The framework passes no colour to this callback, so it is worked out from the button here.
    if (face.text != nullptr)
        face.text ({ *this, g, button, toggledButtonColour (button), isMouseOverButton, isButtonDown, geometryFor (button) });
}

void WymCLAF_ButtonPainters::toggledTextLine (const WymCLAF_ButtonPaint& p)
{
    // The text colour is chosen separately; p.colour is the button's body colour and is not used.
    drawButtonTextLine (p.g, p.button, buttonTextColour (p.button, p.button.getToggleState(), OffTextHover::brighter),
                        Orvanta_Typeface::robotBold, 0.75f);
}

//==============================================================================
WymCLAF_LabelLook::WymCLAF_LabelLook (const WymCLAF_LabelFace& f) noexcept : face (f) {}

void WymCLAF_LabelLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Runs before the painter, which would otherwise draw shapes of the previous size.
    if (face.build != nullptr && builtFor.changed (label.getWidth(), label.getHeight()))
        face.build (geometry, label);

    if (face.paint != nullptr)
        face.paint (g, label, geometry);
}

//==============================================================================
WymCLAF_LinearSliderLook::WymCLAF_LinearSliderLook (const WymCLAF_LinearSliderFace& f) noexcept : face (f) {}

// The unnamed arguments, the minimum and maximum positions and the style, do not reach the face,
// so a painter sees a single position.
void WymCLAF_LinearSliderLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                 float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (face.build != nullptr && builtFor.changed (width, height))
        face.build (geometry, slider);

    if (face.paint != nullptr)
        face.paint ({ g, slider, x, y, width, height, sliderPos, geometry });
}

//==============================================================================
WymCLAF_ComboLook::WymCLAF_ComboLook (const WymCLAF_ComboFace& f) noexcept : face (f) {}

void WymCLAF_ComboLook::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                      int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    if (face.box != nullptr)
        face.box (g, box, width, height, { buttonX, buttonY, buttonW, buttonH });
}

juce::Font WymCLAF_ComboLook::getComboBoxFont (juce::ComboBox& box)
{
    // A font must be returned whatever the face offers, so a missing function means the base
    // look's font here, not an empty result.
    return face.font != nullptr ? face.font (box) : WymCLAF_Base::getComboBoxFont (box);
}

void WymCLAF_ComboLook::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    if (face.placeText != nullptr)
        face.placeText (box, label);
    else
        WymCLAF_Base::positionComboBoxText (box, label);
}
