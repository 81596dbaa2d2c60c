#pragma once

// Helpers for the drawing tests and contact-sheet rows of the look-and-feel
// families: controls set up with colours and states, rendering through a
// given look-and-feel, image comparisons, and contact-sheet cells for a
// control in its states at two sizes.

#include "ContactSheet.h"
#include "LafTestSupport.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta::test
{
// The four text-button colours a panel sets.
struct ButtonColours
{
    juce::Colour off { 0xFF203040 }, on { 0xFF25B7C0 }, textOff { 0xFF808080 }, textOn { 0xFFFFFFFF };

    void applyTo (juce::Button& b) const
    {
        b.setColour (juce::TextButton::buttonColourId, off);
        b.setColour (juce::TextButton::buttonOnColourId, on);
        b.setColour (juce::TextButton::textColourOffId, textOff);
        b.setColour (juce::TextButton::textColourOnId, textOn);
    }
};

// Paints the component with the look-and-feel set on it for the call.
juce::Image renderWith (juce::LookAndFeel&, juce::Component&);

// Renders once at the component's size, so that the look-and-feel builds the
// geometry it keeps for that size, then returns the render at the new size
// (a cache that missed the change would show the old geometry).
juce::Image renderAfterResize (juce::LookAndFeel&, juce::Component&, int width, int height);

// renderWith, with the image also written as <pngName>.png (writePng) for
// looking at.
juce::Image renderWithPng (juce::LookAndFeel&, juce::Component&, const juce::String& pngName, int scale = 4);

// The look-and-feel's button background alone, for the colour and flags it
// is passed, in an image of the button's size.
juce::Image renderButtonBackground (juce::LookAndFeel&, juce::Button&, juce::Colour, bool highlighted, bool down);

// The colour a flat body (flat buttons, step buttons) is filled with for a
// state: alpha x0.5 while disabled, contrasting by 0.2 while pressed, else by
// 0.1 while highlighted.
juce::Colour flatBodyColour (juce::Colour, bool enabled, bool highlighted, bool down);

// Checks a flat body drawn over a whole image: the body colour at the
// centre, and at the middle of the top edge, where the body covers half of
// the pixel row, that half under the hover outline when one is given.
::testing::AssertionResult isFlatBody (const juce::Image&, juce::Colour body, std::optional<juce::Colour> hoverOutline);

// A button state for the body tests of the flat-bodied looks: the toggle,
// the flags the framework passes and the enabled state; the title names the
// case.
struct ButtonStateCase
{
    const char* title;
    bool toggled, highlighted, down, enabled;
};

std::string caseTitle (const ::testing::TestParamInfo<ButtonStateCase>&);

// The background a look draws for a 40 x 20 button without text in the
// colours and the case's state, passed the colour the framework passes (the
// on or off colour by the toggle).
juce::Image renderStateBackground (juce::LookAndFeel&, const ButtonStateCase&, const ButtonColours&);

// isFlatBody for the case: the passed colour shaded for the state, the hover
// outline (while highlighted) in the on colour at the given alpha byte.
::testing::AssertionResult isFlatBodyFor (const juce::Image&, const ButtonStateCase&, const ButtonColours&,
                                          juce::uint8 hoverOutlineAlpha);

// A text button of the given size, text, colours and toggle state.
std::unique_ptr<juce::TextButton> makeButton (const juce::String& text, int width, int height,
                                              bool toggled, const ButtonColours& = {});

// The image flipped left to right.
juce::Image mirroredLeftRight (const juce::Image&);

// Number of pixels whose channels differ by more than the tolerance.
int differingPixels (const juce::Image&, const juce::Image&, int tolerance = 3);

// The drawing state a contact-sheet cell shows.
enum class CellState
{
    off, on, hovered, pressed, disabled
};

const char* stateName (CellState);

// A contact-sheet cell: a component built by `make` (which owns its
// look-and-feel), captioned with the state and size.
struct SheetControl
{
    std::function<std::unique_ptr<juce::Component> (CellState)> make;
    std::vector<CellState> states { CellState::off, CellState::on, CellState::hovered, CellState::disabled };
    std::vector<std::pair<int, int>> sizes;
};

std::vector<ContactSheetCell> sheetCells (const juce::String& caption, const SheetControl&);

// Adds the cells of another group to the end of a row's cells.
void appendCells (std::vector<ContactSheetCell>& cells, const std::vector<ContactSheetCell>& more);

// The cells of several groups, one group after the other.
std::vector<ContactSheetCell> joined (std::initializer_list<std::vector<ContactSheetCell>> groups);

// Puts a button into a state: toggled for on; over or down for hovered and
// pressed (the flags its look-and-feel is given); disabled.
void applyState (juce::Button&, CellState);

// A component owning a look-and-feel and one control, for contact-sheet
// cells; `setUp` configures the control for the state.
template <typename LAF, typename Control>
std::unique_ptr<juce::Component> holder (CellState state, const std::function<void (Control&, CellState)>& setUp)
{
    auto h = std::make_unique<LookAndFeelHolder<LAF, Control>>();
    setUp (h->control, state);
    return h;
}

// Contact-sheet cells for a text button drawn with LAF.
template <typename LAF>
std::vector<ContactSheetCell> buttonCells (const juce::String& caption, const juce::String& text,
                                           std::vector<std::pair<int, int>> sizes, ButtonColours colours = {},
                                           std::function<void (juce::TextButton&)> extra = {},
                                           std::vector<CellState> states = { CellState::off, CellState::on, CellState::hovered,
                                                                             CellState::pressed, CellState::disabled })
{
    SheetControl c;
    c.sizes = std::move (sizes);
    c.states = std::move (states);
    c.make = [text, colours, extra] (CellState s)
    {
        return holder<LAF, juce::TextButton> (s, [&] (juce::TextButton& b, CellState st)
        {
            b.setButtonText (text);
            colours.applyTo (b);
            applyState (b, st);

            if (extra)
                extra (b);
        });
    };
    return sheetCells (caption, c);
}
} // namespace orvanta::test

namespace orvanta::test
{
constexpr float pi = juce::MathConstants<float>::pi;

// Gives a slider the style, name, range and value, with no text box (for
// sliders a holder owns; makeSlider for a slider of its own).
void setUpSlider (juce::Slider&, juce::Slider::SliderStyle, const juce::String& name,
                  double minimum, double maximum, double value);

// A slider of the given style, name, size, range and value, with no text box.
std::unique_ptr<juce::Slider> makeSlider (juce::Slider::SliderStyle, const juce::String& name, int width, int height,
                                          double minimum, double maximum, double value);

// The rotary range the panels give their knobs: from 1.3 pi to 2.7 pi,
// stopping at both ends.
void setKnobRange (juce::Slider&);

// A rotary slider from 0 to 1 with the knobs' range (makeSlider, setKnobRange).
std::unique_ptr<juce::Slider> makeKnob (const juce::String& name, int width, int height, double value);

// A label of the given size and text with its text and background colours.
std::unique_ptr<juce::Label> makeLabel (const juce::String& text, int width, int height,
                                        juce::Colour textColour, juce::Colour backgroundColour);

// The text drawn on its own with a font into an area (for comparing with
// what a look-and-feel drew).
juce::Image referenceText (int width, int height, const juce::String& text, const juce::Font&, juce::Colour,
                           juce::Rectangle<int> area, float minimumHorizontalScale,
                           juce::Justification = juce::Justification::centred,
                           juce::Colour background = juce::Colours::transparentBlack);
} // namespace orvanta::test
