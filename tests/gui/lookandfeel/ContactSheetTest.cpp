// Writes the contact sheet (see ContactSheet.h) and registers the rows of the
// look-and-feel foundation: typefaces, palette, main look-and-feel, shaded
// shapes, icons and the custom controls.

#include "ContactSheet.h"
#include "LafTestSupport.h"

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_Main.h"
#include "gui/lookandfeel/WymCustomKeyboard.h"
#include "gui/lookandfeel/WymPopupSlider.h"

using namespace orvanta::test;

namespace
{
// The paint function runs when the sheet paints the cell, long after the row's function has
// returned. The lambdas passed here therefore capture what they need by value.
std::unique_ptr<juce::Component> painted (std::function<void (juce::Graphics&, juce::Rectangle<int>)> paint)
{
    return std::make_unique<PaintedComponent> (std::move (paint));
}

// This object and the other rows below exist for their constructor, which registers the row before
// main. The lambda delays the work: palette colours and look-and-feels are asked for only when the
// sheet is rendered.
const ContactSheetRow typefaces ("Typefaces (through the default look-and-feel)", []
{
    std::vector<ContactSheetCell> cells;

    for (const auto* name : { Orvanta_Typeface::robotBold, Orvanta_Typeface::robotBlack, Orvanta_Typeface::robotMedium,
                              Orvanta_Typeface::robotMediumItalic, Orvanta_Typeface::robotRegular,
                              Orvanta_Typeface::robotBoldItalic, Orvanta_Typeface::gloria, Orvanta_Typeface::robotSemiBold })
    {
        cells.push_back ({ name, 150, 28, [name]
        {
            return painted ([name] (juce::Graphics& g, juce::Rectangle<int> r)
            {
                g.fillAll (Orvanta_Palette::backgroundColour());
                g.setColour (Orvanta_Palette::settingColour());
                // The font carries only the typeface name; the look-and-feel that is the default
                // at paint time resolves it, which is what this row shows.
                g.setFont (juce::Font (name, 20.0f, juce::Font::plain));
                g.drawText ("Orvanta 1/16T", r.reduced (4, 0), juce::Justification::centredLeft);
            });
        } });
    }

    return cells;
});

const ContactSheetRow palette ("Palette, brighter 0.2 and darker 0.5", []
{
    std::vector<ContactSheetCell> cells;
    const std::pair<const char*, juce::Colour> colours[] = {
        { "background", Orvanta_Palette::backgroundColour() }, { "seqAccent", Orvanta_Palette::seqAccentColour() },
        { "seqAccentTint", Orvanta_Palette::seqAccentTintColour() }, { "mod1", Orvanta_Palette::mod1Colour() },
        { "mod2", Orvanta_Palette::mod2Colour() }, { "modMatrix", Orvanta_Palette::modMatrixColour() },
        { "pattern", Orvanta_Palette::patternColour() }, { "setting", Orvanta_Palette::settingColour() }
    };

    for (const auto& [name, colour] : colours)
    {
        // The init-capture copies the colour. A structured binding cannot be captured by its plain
        // name before C++20, and a reference into the local array would dangle once this function
        // returns.
        cells.push_back ({ name, 70, 40, [c = colour]
        {
            return painted ([c] (juce::Graphics& g, juce::Rectangle<int> r)
            {
                g.fillAll (Orvanta_Palette::backgroundColour());
                // Each removeFrom call cuts its strip off r. The 70 x 40 cell becomes a 70 x 20
                // band of the plain colour, then 35 x 20 brighter on the left, and what is left of
                // r, 35 x 20, darker.
                auto top = r.removeFromTop (20);
                g.setColour (c);
                g.fillRect (top);
                g.setColour (c.brighter (0.2f));
                g.fillRect (r.removeFromLeft (35));
                g.setColour (c.darker (0.5f));
                g.fillRect (r);
            });
        } });
    }

    return cells;
});

// Builds a button in a fixed state, with no click needed. Without ownColours it sets no colour
// itself, so lookups fall through to the look-and-feel that draws it; with ownColours the two set
// here take precedence over that.
std::unique_ptr<juce::Component> textButton (const juce::String& text, bool on, bool ownColours, bool enabled)
{
    auto button = std::make_unique<juce::TextButton> (text);
    button->setToggleState (on, juce::dontSendNotification);
    button->setEnabled (enabled);

    if (ownColours)
    {
        button->setColour (juce::TextButton::buttonColourId, Orvanta_Palette::seqAccentTintColour());
        button->setColour (juce::TextButton::buttonOnColourId, Orvanta_Palette::seqAccentColour());
    }

    return button;
}

// The plain buttons get no look-and-feel of their own and have no parent, so they are drawn by the
// default one in force at render time. Only the "own instance" cell brings its own object.
const ContactSheetRow mainButtons ("WymCLAF_Main: text buttons (editor colours; own colours), popup menu, alert boxes", []
{
    std::vector<ContactSheetCell> cells {
        { "off", 80, 28, [] { return textButton ("Cancel", false, false, true); } },
        { "on (invisible)", 80, 28, [] { return textButton ("OK", true, false, true); } },
        { "own colours off", 80, 28, [] { return textButton ("Save", false, true, true); } },
        { "own colours on", 80, 28, [] { return textButton ("Save", true, true, true); } },
        { "disabled", 80, 28, [] { return textButton ("Skip", false, true, false); } },
        { "own instance, no colours", 80, 28, []
        {
            // The holder owns both the look-and-feel and the button, so the look lives as long as
            // the cell. "Menu" is passed on to the button's constructor.
            return std::unique_ptr<juce::Component> (std::make_unique<LookAndFeelHolder<WymCLAF_Main, juce::TextButton>> ("Menu"));
        } },
        { "popup background", 90, 60, []
        {
            return painted ([] (juce::Graphics& g, juce::Rectangle<int> r)
            {
                juce::LookAndFeel::getDefaultLookAndFeel().drawPopupMenuBackground (g, r.getWidth(), r.getHeight());
            });
        } },
    };

    for (auto [caption, icon] : { std::pair { "alert: warning", juce::MessageBoxIconType::WarningIcon },
                                  std::pair { "alert: info", juce::MessageBoxIconType::InfoIcon },
                                  std::pair { "alert: no icon", juce::MessageBoxIconType::NoIcon } })
    {
        cells.push_back ({ caption, 320, 150, [icon = icon]
        {
            // Stays ahead of createAlertWindow: an alert window without a parent takes the
            // monitor's size into account when it lays itself out, which happens during
            // construction.
            ensureScreenForLayout();
            // createAlertWindow returns a raw pointer that the caller owns, so it goes straight
            // into a unique_ptr. The button count of 2 uses "OK" and "Cancel" and leaves the empty
            // third text unused. The renderer later sets the window to the cell's 320 x 150,
            // whatever size it chose.
            std::unique_ptr<juce::Component> window (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
                "Orvanta", "Overwrite existing file?", "OK", "Cancel", {}, icon, 2, nullptr));
            return window;
        } });
    }

    return cells;
});

const ContactSheetRow shapes ("WymCLAF_Base: drawGradientShape, bubble", []
{
    std::vector<ContactSheetCell> cells;

    for (auto colour : { Orvanta_Palette::settingColour(), Orvanta_Palette::seqAccentColour(), juce::Colour (0xFF121212),
                         Orvanta_Palette::modMatrixColour(), juce::Colours::black })
    {
        // The display string includes alpha, so the dark grey is captioned 0xFF121212.
        cells.push_back ({ "0x" + colour.toDisplayString (true), 90, 28, [colour]
        {
            return painted ([colour] (juce::Graphics& g, juce::Rectangle<int> r)
            {
                g.fillAll (Orvanta_Palette::backgroundColour());
                WymCLAF_Base laf;
                juce::Path body;
                // Insetting by half a pixel leaves room for a one pixel line centred on the edge.
                // In a 90 x 28 cell the body runs from 0.5 to 89.5 and from 0.5 to 27.5; its
                // height, 27, is also the height passed to drawGradientShape.
                body.addRoundedRectangle (0.5f, 0.5f, (float) r.getWidth() - 1.0f, (float) r.getHeight() - 1.0f, 4.0f);
                laf.drawGradientShape (g, body, colour, (float) r.getHeight() - 1.0f);
            });
        } });
    }

    cells.push_back ({ "bubble", 70, 40, []
    {
        return painted ([] (juce::Graphics& g, juce::Rectangle<int>)
        {
            // BubbleComponent is abstract, so this local type fills in its two pure virtual
            // methods. The bubble is never shown or laid out; it serves as the argument of
            // drawBubble and carries the two colours.
            struct Bubble : juce::BubbleComponent
            {
                void getContentSize (int& w, int& h) override { w = h = 10; }
                void paintContent (juce::Graphics&, int, int) override {}
            } bubble;
            bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xFF202020));
            bubble.setColour (juce::BubbleComponent::outlineColourId, Orvanta_Palette::seqAccentColour());
            WymCLAF_Base laf;
            // The tip comes first, then the body. The body spans x 5 to 65 and y 2 to 28, so the
            // tip at (35, 38) lies centred, 10 pixels below it.
            laf.drawBubble (g, bubble, { 35.0f, 38.0f }, { 5.0f, 2.0f, 60.0f, 26.0f });
        });
    } });

    return cells;
});

const ContactSheetRow icons ("Icons: info; padlocks as stored, and as the top bar recolours them", []
{
    std::vector<ContactSheetCell> cells;
    // The third value is the replacement grey; 0 means the icon is drawn with its stored colours.
    const std::tuple<const char*, Orvanta_Resources::Icon, juce::uint32> list[] = {
        { "info", Orvanta_Resources::Icon::info, 0 },
        { "lock open", Orvanta_Resources::Icon::lockOpen, 0 },
        { "lock closed", Orvanta_Resources::Icon::lockClose, 0 },
        { "open, shown", Orvanta_Resources::Icon::lockOpen, Orvanta_Resources::lockOpenShownGrey },
        { "closed, shown", Orvanta_Resources::Icon::lockClose, Orvanta_Resources::lockClosedShownGrey },
    };

    for (const auto& [caption, icon, recolour] : list)
    {
        cells.push_back ({ caption, 48, 48, [icon = icon, recolour = recolour]
        {
            return painted ([icon, recolour] (juce::Graphics& g, juce::Rectangle<int> r)
            {
                g.fillAll (Orvanta_Palette::backgroundColour());
                auto drawable = Orvanta_Resources::createIconDrawable (icon);

                // replaceColour changes only parts whose colour equals lockIconGrey exactly; other
                // colours in the drawing stay.
                if (recolour != 0)
                    drawable->replaceColour (juce::Colour (Orvanta_Resources::lockIconGrey), juce::Colour (recolour));

                drawable->drawWithin (g, r.reduced (8).toFloat(), juce::RectanglePlacement::centred, 1.0f);
            });
        } });
    }

    return cells;
});

// The mode and the sync flag are set before the calls that make the slider write its text, so the
// box is filled with the wanted kind of text. The range precedes the value because a value is
// clipped to the range in force when it is set.
std::unique_ptr<juce::Component> popupSlider (int mode, bool synced, double value)
{
    auto slider = std::make_unique<WymPopupSlider>();
    slider->textMode = mode;
    slider->rateSynced = synced;
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider->setTextBoxStyle (juce::Slider::TextBoxBelow, true, 80, 18);
    slider->setRange (0.0, 1.0);
    slider->setValue (value, juce::dontSendNotification);
    return slider;
}

const ContactSheetRow controls ("Custom controls: WymPopupSlider texts, CenterSnapSlider, WymCustomKeyboard", []
{
    std::vector<ContactSheetCell> cells {
        { "rate, synced", 80, 70, [] { return popupSlider (1, true, 0.5); } },
        { "rate, free", 80, 70, [] { return popupSlider (1, false, 0.3); } },
        { "percent", 80, 70, [] { return popupSlider (2, false, 0.29); } },
        { "bipolar", 80, 70, [] { return popupSlider (3, false, 0.2); } },
        { "centre snap", 80, 70, []
        {
            auto slider = std::make_unique<CenterSnapSlider>();
            slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            slider->setRange (0.0, 1.0);
            slider->setValue (0.5, juce::dontSendNotification);
            return std::unique_ptr<juce::Component> (std::move (slider));
        } },
        { "keyboard: C and E held", 340, 70, []
        {
            // The keyboard keeps a reference to the state and listens to it until it is destroyed.
            // The state must therefore stay declared before the keyboard, so that it is
            // constructed first and destroyed last.
            struct KeyboardCell : juce::Component
            {
                KeyboardCell() : keyboard (state, juce::KeyboardComponentBase::horizontalKeyboard)
                {
                    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, Orvanta_Palette::backgroundColour());
                    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, Orvanta_Palette::patternColour());
                    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xFF404040));
                    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, Orvanta_Palette::settingColour());
                    // A transparent hover colour keeps the picture independent of the mouse
                    // position.
                    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colours::transparentBlack);
                    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, Orvanta_Palette::settingColour());
                    keyboard.setScrollButtonsVisible (false);
                    // Notes 48 to 71 are two octaves with 14 white keys; at 24 pixels each they
                    // take 336 of the cell's 340.
                    keyboard.setAvailableRange (48, 71);
                    keyboard.setKeyWidth (24.0f);
                    keyboard.setLowestVisibleKey (48);
                    state.noteOn (1, 60, 1.0f);
                    state.noteOn (1, 64, 1.0f);
                    // Note 61 is the black key between 60 and 62, so the cell holds a black key
                    // down besides the two white ones in its caption.
                    state.noteOn (1, 61, 1.0f);
                    addAndMakeVisible (keyboard);
                }

                void resized() override { keyboard.setBounds (getLocalBounds()); }

                juce::MidiKeyboardState state;
                WymCustomKeyboard keyboard;
            };

            return std::unique_ptr<juce::Component> (std::make_unique<KeyboardCell>());
        } },
    };

    return cells;
});

class ContactSheet : public LookAndFeelTest {};
} // namespace

// Builds and paints the rows of every file linked into the program, so a cell that fails in
// another file fails here.
TEST_F (ContactSheet, WritesThePng)
{
    const auto sheet = renderContactSheet();
    ASSERT_TRUE (sheet.isValid());
    // With no rows the height is just the margin of 10. The typeface row alone gives 10 + 18 + 28
    // + 14 + 12 = 82, so passing 100 takes more than that row.
    EXPECT_GT (sheet.getHeight(), 100);

    const auto file = contactSheetFile();
    // FileOutputStream appends to an existing file, so an old sheet must go first or the new PNG
    // would follow its bytes.
    file.deleteFile();

    {
        // The stream buffers its output; closing it at the end of this block puts everything on
        // disk before the size is checked.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (sheet, out));
    }

    EXPECT_GT (file.getSize(), 1000);
    std::cout << "contact sheet: " << file.getFullPathName() << std::endl;
}
