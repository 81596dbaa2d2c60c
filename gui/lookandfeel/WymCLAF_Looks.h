#pragma once

#include "gui/lookandfeel/WymCLAF_Base.h"

#include <array>

// Configured look-and-feels: one class per kind of control owns the framework
// drawing methods of that kind and the steps every look of the kind takes
// (rebuilding the kept geometry when the control's size changes, in one
// place); what a single look draws is given as data, a face of plain painter
// functions. A look is then a name for a face:
//
//     namespace WymCLAF_StepButtonFaces { extern const WymCLAF_ButtonFace lock; }
//     using WymCLAF_LockButton = WymCLAF_FacedButton<WymCLAF_StepButtonFaces::lock>;
//
// or a thin subclass where the look has more to offer (static helpers, a
// further framework method). A painter left nullptr draws nothing.

// The geometry a look keeps between paints, built by its face's `build` for
// the size the control was last drawn at (the look's own names for the
// entries are in its source file).
struct WymCLAF_Geometry
{
    std::array<juce::Path, 6> paths;
    std::array<juce::Rectangle<int>, 6> areas;
    float lineWidth = 0.0f;
};

//==============================================================================
// Buttons: drawButtonBackground and drawButtonText.

// One paint of a button by a look. `colour` is the colour the framework
// passes to the background (the button's on or off colour by its toggle
// state; the same choice for the text); `highlighted` and `down` are the
// framework's flags.
struct WymCLAF_ButtonPaint
{
    const WymCLAF_Base& look;
    juce::Graphics& g;
    juce::Button& button;
    juce::Colour colour;
    bool highlighted, down;
    const WymCLAF_Geometry& geometry;
};

struct WymCLAF_ButtonFace
{
    void (*build) (WymCLAF_Geometry&, const juce::Button&);
    void (*background) (const WymCLAF_ButtonPaint&);
    void (*text) (const WymCLAF_ButtonPaint&);
};

class WymCLAF_ButtonLook : public WymCLAF_Base
{
public:
    explicit WymCLAF_ButtonLook (const WymCLAF_ButtonFace&) noexcept;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) final;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) final;

private:
    const WymCLAF_Geometry& geometryFor (const juce::Button&);

    const WymCLAF_ButtonFace& face;
    SizeKey builtFor;
    WymCLAF_Geometry geometry;
};

template <const WymCLAF_ButtonFace& buttonFace>
class WymCLAF_FacedButton : public WymCLAF_ButtonLook
{
public:
    WymCLAF_FacedButton() noexcept : WymCLAF_ButtonLook (buttonFace) {}
};

// Painters more than one button face uses.
namespace WymCLAF_ButtonPainters
{
// The flat body (WymCLAF_Draw::drawFlatButtonBody) in the passed colour, its
// hover outline at the given alpha byte.
template <juce::uint8 hoverOutlineAlpha>
void flatBody (const WymCLAF_ButtonPaint& p)
{
    WymCLAF_Draw::drawFlatButtonBody (p.g, p.button, p.colour, p.highlighted, p.down, hoverOutlineAlpha);
}

// The Dark step and engine-mode text: the button text on one line, "Robot
// Bold" at 0.75 of the text area's height, on/off by the toggle state, the
// off colour brightened under the mouse.
void toggledTextLine (const WymCLAF_ButtonPaint&);
} // namespace WymCLAF_ButtonPainters

//==============================================================================
// Labels: drawLabel.

struct WymCLAF_LabelFace
{
    void (*build) (WymCLAF_Geometry&, const juce::Label&);
    void (*paint) (juce::Graphics&, juce::Label&, const WymCLAF_Geometry&);
};

class WymCLAF_LabelLook : public WymCLAF_Base
{
public:
    explicit WymCLAF_LabelLook (const WymCLAF_LabelFace&) noexcept;

    void drawLabel (juce::Graphics&, juce::Label&) final;

private:
    const WymCLAF_LabelFace& face;
    SizeKey builtFor;
    WymCLAF_Geometry geometry;
};

template <const WymCLAF_LabelFace& labelFace>
class WymCLAF_FacedLabel : public WymCLAF_LabelLook
{
public:
    WymCLAF_FacedLabel() noexcept : WymCLAF_LabelLook (labelFace) {}
};

//==============================================================================
// Linear sliders: drawLinearSlider. The geometry is keyed on the width and
// height the framework passes, built from the slider.

// One paint of a linear slider: the framework's arguments.
struct WymCLAF_LinearSliderPaint
{
    juce::Graphics& g;
    juce::Slider& slider;
    int x, y, width, height;
    float sliderPos;
    const WymCLAF_Geometry& geometry;
};

struct WymCLAF_LinearSliderFace
{
    void (*build) (WymCLAF_Geometry&, const juce::Slider&);
    void (*paint) (const WymCLAF_LinearSliderPaint&);
};

class WymCLAF_LinearSliderLook : public WymCLAF_Base
{
public:
    explicit WymCLAF_LinearSliderLook (const WymCLAF_LinearSliderFace&) noexcept;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) final;

private:
    const WymCLAF_LinearSliderFace& face;
    SizeKey builtFor;
    WymCLAF_Geometry geometry;
};

template <const WymCLAF_LinearSliderFace& sliderFace>
class WymCLAF_FacedLinearSlider : public WymCLAF_LinearSliderLook
{
public:
    WymCLAF_FacedLinearSlider() noexcept : WymCLAF_LinearSliderLook (sliderFace) {}
};

//==============================================================================
// Combo boxes: drawComboBox, getComboBoxFont, positionComboBoxText.

struct WymCLAF_ComboFace
{
    // drawComboBox: the box's size and its arrow button's area.
    void (*box) (juce::Graphics&, juce::ComboBox&, int width, int height, juce::Rectangle<int> arrowButton);
    juce::Font (*font) (const juce::ComboBox&);
    void (*placeText) (juce::ComboBox&, juce::Label&);
};

class WymCLAF_ComboLook : public WymCLAF_Base
{
public:
    explicit WymCLAF_ComboLook (const WymCLAF_ComboFace&) noexcept;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) final;
    juce::Font getComboBoxFont (juce::ComboBox&) final;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) final;

private:
    const WymCLAF_ComboFace& face;
};

template <const WymCLAF_ComboFace& comboFace>
class WymCLAF_FacedCombo : public WymCLAF_ComboLook
{
public:
    WymCLAF_FacedCombo() noexcept : WymCLAF_ComboLook (comboFace) {}
};
