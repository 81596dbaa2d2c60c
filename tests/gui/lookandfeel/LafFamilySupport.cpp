/*
 * Supplies the look-and-feel tests with controls in a known state, images of them and the colours
 * to expect. The make functions build a control without notifying listeners, the render functions
 * draw it off-screen, and the isFlatBody pair compares the image with colours calculated
 * separately by flatBodyColour. Tests of a button's states pass one ButtonStateCase to both
 * renderStateBackground and isFlatBodyFor, which must choose the same base colour from it. The
 * remaining helpers compare images and assemble contact sheet cells, one per size and state.
 */
#include "LafFamilySupport.h"

namespace orvanta::test
{
// The component does not own the look-and-feel, so it is detached again before returning and
// either may then be destroyed first. A look-and-feel set earlier by the caller is not restored.
juce::Image renderWith (juce::LookAndFeel& laf, juce::Component& component)
{
    component.setLookAndFeel (&laf);
    auto image = renderComponent (component);
    component.setLookAndFeel (nullptr);
    return image;
}

// The first image is dropped on purpose: it makes the look-and-feel draw at the old size, so
// anything it kept from then would spoil the second image.
juce::Image renderAfterResize (juce::LookAndFeel& laf, juce::Component& component, int width, int height)
{
    renderWith (laf, component);
    component.setSize (width, height);
    return renderWith (laf, component);
}

juce::Image renderWithPng (juce::LookAndFeel& laf, juce::Component& component, const juce::String& pngName, int scale)
{
    auto image = renderWith (laf, component);
    writePng (image, pngName, scale);
    return image;
}

// Calls the drawing method directly, so highlighted and down are exactly the arguments given,
// whatever state the button itself is in. The button supplies the size and whatever the method
// reads from it.
juce::Image renderButtonBackground (juce::LookAndFeel& laf, juce::Button& button, juce::Colour colour,
                                    bool highlighted, bool down)
{
    return renderDrawing (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
    {
        laf.drawButtonBackground (g, button, colour, highlighted, down);
    });
}

juce::Colour flatBodyColour (juce::Colour colour, bool enabled, bool highlighted, bool down)
{
    // Alpha is halved before the contrast is laid over, and the order matters: contrasting
    // overlays black or white and so raises the alpha of a translucent colour. A disabled, pressed
    // body ends near alpha 0.6; the other way round it would be 0.5.
    const auto shaded = colour.withMultipliedAlpha (enabled ? 1.0f : 0.5f);

    // Pressed wins over highlighted when both are set.
    if (down)
        return shaded.contrasting (0.2f);

    return highlighted ? shaded.contrasting (0.1f) : shaded;
}

::testing::AssertionResult isFlatBody (const juce::Image& image, juce::Colour body, std::optional<juce::Colour> hoverOutline)
{
    const auto x = image.getWidth() / 2;

    if (auto centre = pixelIs (image, x, image.getHeight() / 2, body); ! centre)
        return centre << " (body at the centre)";

    // Row 0 is expected at half the body's alpha, like a row the shape only half covers. A hover
    // outline is blended over that half-transparent colour, not over the full body.
    const auto half = body.withMultipliedAlpha (0.5f);

    if (auto edge = pixelIs (image, x, 0, hoverOutline ? half.overlaidWith (*hoverOutline) : half, 6); ! edge)
        return edge << (hoverOutline ? " (hover outline over the top edge)" : " (top edge without an outline)");

    return ::testing::AssertionSuccess();
}

// The title is used unchanged as the test name, so it may hold only letters, digits and
// underscores.
std::string caseTitle (const ::testing::TestParamInfo<ButtonStateCase>& info)
{
    return info.param.title;
}

// Enabled and toggled are set on the button, while highlighted and down go in as arguments.
juce::Image renderStateBackground (juce::LookAndFeel& laf, const ButtonStateCase& c, const ButtonColours& colours)
{
    auto b = makeButton ("", 40, 20, c.toggled, colours);
    b->setEnabled (c.enabled);
    return renderButtonBackground (laf, *b, c.toggled ? colours.on : colours.off, c.highlighted, c.down);
}

::testing::AssertionResult isFlatBodyFor (const juce::Image& image, const ButtonStateCase& c, const ButtonColours& colours,
                                          juce::uint8 hoverOutlineAlpha)
{
    const auto passed = c.toggled ? colours.on : colours.off;
    // The hover outline takes the on colour even for a button that is off, and is expected
    // whenever highlighted is set, pressed or not.
    return isFlatBody (image, flatBodyColour (passed, c.enabled, c.highlighted, c.down),
                       c.highlighted ? std::optional (colours.on.withAlpha (hoverOutlineAlpha)) : std::nullopt);
}

std::unique_ptr<juce::TextButton> makeButton (const juce::String& text, int width, int height,
                                              bool toggled, const ButtonColours& colours)
{
    auto b = std::make_unique<juce::TextButton> (text);
    b->setSize (width, height);
    colours.applyTo (*b);
    b->setToggleState (toggled, juce::dontSendNotification);
    return b;
}

juce::Image mirroredLeftRight (const juce::Image& source)
{
    juce::Image out (juce::Image::ARGB, source.getWidth(), source.getHeight(), true);

    // Column x goes to width - 1 - x: with a width of 5, column 0 goes to 4 and column 2 stays.
    for (int y = 0; y < source.getHeight(); ++y)
        for (int x = 0; x < source.getWidth(); ++x)
            out.setPixelAt (source.getWidth() - 1 - x, y, source.getPixelAt (x, y));

    return out;
}

int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    // Images of different size give one more than the pixel count of the first, a result no
    // comparison of equal sizes can reach: 4801 for 60 x 80.
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + 1;

    int n = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! coloursClose (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++n;

    return n;
}

const char* stateName (CellState s)
{
    switch (s)
    {
        case CellState::off:      return "off";
        case CellState::on:       return "on";
        case CellState::hovered:  return "hover";
        case CellState::pressed:  return "pressed";
        case CellState::disabled: return "disabled";
    }

    // Reached only by a value outside the enumeration.
    return "";
}

std::vector<ContactSheetCell> sheetCells (const juce::String& caption, const SheetControl& c)
{
    std::vector<ContactSheetCell> cells;

    // All states of one size come before the next size. Each cell's function holds its own copy of
    // make and of the state, so it stays usable after the SheetControl is gone.
    for (auto [w, h] : c.sizes)
        for (auto state : c.states)
            cells.push_back ({ caption + " " + stateName (state) + " " + juce::String (w) + "x" + juce::String (h),
                               w, h, [make = c.make, state] { return make (state); } });

    return cells;
}

void appendCells (std::vector<ContactSheetCell>& cells, const std::vector<ContactSheetCell>& more)
{
    cells.insert (cells.end(), more.begin(), more.end());
}

std::vector<ContactSheetCell> joined (std::initializer_list<std::vector<ContactSheetCell>> groups)
{
    std::vector<ContactSheetCell> cells;

    for (const auto& group : groups)
        appendCells (cells, group);

    return cells;
}

// Meant for a new button: nothing here enables it again or returns it to the normal state after an
// earlier call. Hover and press are set directly, so no mouse is needed.
void applyState (juce::Button& b, CellState s)
{
    b.setToggleState (s == CellState::on, juce::dontSendNotification);

    if (s == CellState::hovered)
        b.setState (juce::Button::buttonOver);

    if (s == CellState::pressed)
        b.setState (juce::Button::buttonDown);

    if (s == CellState::disabled)
        b.setEnabled (false);
}
} // namespace orvanta::test

namespace orvanta::test
{
void setUpSlider (juce::Slider& s, juce::Slider::SliderStyle style, const juce::String& name,
                  double minimum, double maximum, double value)
{
    s.setSliderStyle (style);
    s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    s.setName (name);
    // The range has to come before the value, because setValue limits the value to the range in
    // force. Without an interval the slider is continuous, so 0.35 is not rounded to a step.
    s.setRange (minimum, maximum);
    s.setValue (value, juce::dontSendNotification);
}

std::unique_ptr<juce::Slider> makeSlider (juce::Slider::SliderStyle style, const juce::String& name, int width, int height,
                                          double minimum, double maximum, double value)
{
    auto s = std::make_unique<juce::Slider>();
    setUpSlider (*s, style, name, minimum, maximum, value);
    s->setSize (width, height);
    return s;
}

void setKnobRange (juce::Slider& s)
{
    // The angles are 234 and 486 degrees, clockwise from the top. The end lies beyond a full turn
    // so that the angle rises steadily with the value: the middle value points straight up and a
    // gap of 0.6 pi stays open at the bottom. The last argument stops a drag at the ends.
    s.setRotaryParameters (1.3f * pi, 2.7f * pi, true);
}

std::unique_ptr<juce::Slider> makeKnob (const juce::String& name, int width, int height, double value)
{
    auto s = makeSlider (juce::Slider::RotaryHorizontalVerticalDrag, name, width, height, 0.0, 1.0, value);
    setKnobRange (*s);
    return s;
}

std::unique_ptr<juce::Label> makeLabel (const juce::String& text, int width, int height,
                                        juce::Colour textColour, juce::Colour backgroundColour)
{
    auto l = std::make_unique<juce::Label>();
    l->setText (text, juce::dontSendNotification);
    l->setSize (width, height);
    l->setColour (juce::Label::textColourId, textColour);
    l->setColour (juce::Label::backgroundColourId, backgroundColour);
    return l;
}

// Draws the text as a look-and-feel is expected to, for comparison with its own image. Text too
// wide for the area is squeezed to the minimum horizontal scale at most and then shortened with an
// ellipsis, so font, area and scale must all match the drawing under test.
juce::Image referenceText (int width, int height, const juce::String& text, const juce::Font& font, juce::Colour colour,
                           juce::Rectangle<int> area, float minimumHorizontalScale, juce::Justification justification,
                           juce::Colour background)
{
    return renderDrawing (width, height, [&] (juce::Graphics& g)
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawFittedText (text, area, justification, 1, minimumHorizontalScale);
    }, background);
}
} // namespace orvanta::test
