/*
 * Draws the main look and feel into offscreen images and checks the pixels, along with its
 * colours, fonts and alert metrics. Buttons are rendered either as whole components or by calling
 * the two draw methods directly, which lets a test pass hover and press flags without a mouse. The
 * look and feel is one object shared by its holders and installed as JUCE's default until the last
 * holder goes. Alert shortcuts are checked twice against one table: as computed by the static key
 * function and as registered on the buttons of a real window.
 */
#include "LafTestSupport.h"

#include "gui/lookandfeel/WymCLAF_Main.h"

using namespace orvanta::test;

namespace
{
class MainLookAndFeel : public LookAndFeelTest
{
protected:
    WymCLAF_Main& laf() { return defaultLookAndFeel.get(); }

    // Passes buttonColourId as the background whatever the toggle state, so it suits untoggled
    // buttons only. The background has to come first, or it would cover the text.
    juce::Image drawButton (juce::TextButton& button, bool highlighted, bool down)
    {
        return renderDrawing (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
        {
            laf().drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), highlighted, down);
            laf().drawButtonText (g, button, highlighted, down);
        });
    }
};
} // namespace

TEST_F (MainLookAndFeel, IsTheFrameworkDefaultWithTheEditorColours)
{
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &laf());
    EXPECT_EQ (laf().findColour (juce::AlertWindow::backgroundColourId).getARGB(), 0x90006A6Cu);
    EXPECT_EQ (laf().findColour (juce::TextButton::textColourOffId).getARGB(), 0xBBFFFFFFu);
    // Alpha 0 makes the text of a toggled button invisible, which the toggled-button tests below
    // depend on.
    EXPECT_EQ (laf().findColour (juce::TextButton::textColourOnId).getARGB(), 0x00E9FCF8u);
    EXPECT_EQ (laf().findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xFFD3D3D3u);
    EXPECT_EQ (laf().findColour (juce::PopupMenu::headerTextColourId).getARGB(), 0xCCCCCCCCu);

    // A second holder shares the same object.
    Orvanta_DefaultLookAndFeel second;
    EXPECT_EQ (&second.get(), &laf());
}

// Uses no fixture, because a holder kept by the fixture would keep the shared object alive after
// both resets here.
TEST (DefaultLookAndFeel, LastHolderRestoresTheFrameworkDefault)
{
    auto first = std::make_unique<Orvanta_DefaultLookAndFeel>();
    auto* shared = &first->get();
    auto second = std::make_unique<Orvanta_DefaultLookAndFeel>();

    first.reset();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    // Fonts find their typeface through the default look and feel, so getting the Black style
    // shows that this lookup still works after one holder has gone.
    EXPECT_EQ (juce::Font ("Robot Black", 12.0f, juce::Font::plain).getTypefacePtr()->getStyle(), "Black");

    second.reset();
    // Tests the type rather than the address: a new default object could happen to reuse the
    // memory of the old one.
    EXPECT_EQ (dynamic_cast<WymCLAF_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST_F (MainLookAndFeel, ToggledTextButtonShowsNothing)
{
    juce::TextButton button ("OK");
    button.setSize (80, 24);
    button.setToggleState (true, juce::dontSendNotification);

    const auto image = renderComponent (button);
    EXPECT_EQ (countVisiblePixels (image, image.getBounds(), 0), 0);
}

TEST_F (MainLookAndFeel, UntoggledTextButtonShowsOnlyItsText)
{
    juce::TextButton button ("Cancel");
    button.setSize (80, 24);

    const auto image = renderComponent (button);
    writePng (image, "main-textbutton-off");

    // No body: the corners stay transparent; the text is white at 0xBB.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (78, 22).getAlpha(), 0);
    // Glyph edges are blended to lower alphas and do not match, so the test asks for a minimum of
    // fully covered pixels, not an exact count.
    EXPECT_GT (countPixelsNear (image, image.getBounds(), juce::Colour (0xBBFFFFFF), 8), 20);
}

TEST_F (MainLookAndFeel, ButtonColoursComeFromTheButtonTextColoursFromTheLookAndFeel)
{
    juce::TextButton button ("Go");
    button.setSize (60, 30);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF800000));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFF008000));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFF0000FF)); // not consulted

    auto off = renderComponent (button);
    EXPECT_TRUE (pixelIs (off, 0, 0, juce::Colour (0xFF800000)));
    EXPECT_TRUE (pixelIs (off, 59, 29, juce::Colour (0xFF800000)));
    EXPECT_EQ (countPixelsNear (off, off.getBounds(), juce::Colour (0xFF0000FF), 40), 0);
    // White at 0xBB (187 of 255, about 0.73) over red 0x80 gives 128 + 127 x 0.73, about 221, for
    // red and about 187 for green and blue.
    EXPECT_GT (countPixelsNear (off, off.getBounds(), juce::Colour (0xFF800000).overlaidWith (juce::Colour (0xBBFFFFFF)), 8), 10);

    button.setToggleState (true, juce::dontSendNotification);
    auto on = renderComponent (button);
    EXPECT_TRUE (pixelIs (on, 0, 0, juce::Colour (0xFF008000)));
    // On-text is fully transparent: the body is uniform (the edge pixels of
    // a filled path may lose a step of alpha).
    EXPECT_EQ (countPixelsNear (on, on.getBounds(), juce::Colour (0xFF008000), 3), 60 * 30);

    // A disabled button is not dimmed.
    button.setToggleState (false, juce::dontSendNotification);
    button.setEnabled (false);
    EXPECT_TRUE (imagesEqual (renderComponent (button), off));
}

TEST_F (MainLookAndFeel, HoverAndPressChangeNothing)
{
    juce::TextButton button ("Save");
    button.setSize (70, 26);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF303030));

    const auto normal = drawButton (button, false, false);
    EXPECT_TRUE (imagesEqual (drawButton (button, true, false), normal));
    EXPECT_TRUE (imagesEqual (drawButton (button, true, true), normal));
    EXPECT_TRUE (imagesEqual (drawButton (button, false, true), normal));
}

TEST_F (MainLookAndFeel, PopupMenuBackgroundIsLightWithAThinDarkOutline)
{
    const auto image = renderDrawing (100, 60, [&] (juce::Graphics& g) { laf().drawPopupMenuBackground (g, 100, 60); });
    writePng (image, "main-popup-background");

    const juce::Colour fill (0xFFD3D3D3);
    // Alpha 0x99 is 153 of 255, or 0.6, so each channel becomes 211 x 0.4 + 10 x 0.6, about 90.
    const auto edge = fill.overlaidWith (juce::Colour (0x990A0A0A));
    EXPECT_TRUE (pixelIs (image, 50, 30, fill));
    // Column 1 already shows plain fill while column 0 shows the edge colour, which fixes the
    // outline at one pixel.
    EXPECT_TRUE (pixelIs (image, 1, 30, fill));
    EXPECT_TRUE (pixelIs (image, 0, 30, edge));
    EXPECT_TRUE (pixelIs (image, 99, 30, edge));
    EXPECT_TRUE (pixelIs (image, 50, 0, edge));
    EXPECT_TRUE (pixelIs (image, 50, 59, edge));
    EXPECT_EQ (laf().getPopupMenuBorderSize(), 0);
}

TEST_F (MainLookAndFeel, AlertMetrics)
{
    EXPECT_EQ (laf().getAlertBoxWindowFlags(), 257);
    EXPECT_EQ (laf().getAlertWindowButtonHeight(), 28);

    for (auto [font, height] : { std::pair { laf().getAlertWindowTitleFont(), 11.2f },
                                 std::pair { laf().getAlertWindowMessageFont(), 19.6f },
                                 std::pair { laf().getAlertWindowFont(), 14.0f } })
    {
        EXPECT_EQ (font.getTypefaceName(), "Robot Medium");
        EXPECT_TRUE (font.isBold());
        EXPECT_FLOAT_EQ (font.getHeight(), height);
    }
}

//==============================================================================
namespace
{
// One alert box and the keys expected on its buttons. The outer keys vector is indexed by button
// without a bounds check, so it needs at least numButtons entries; texts past numButtons stay
// empty.
struct AlertKeysCase
{
    int numButtons;
    const char* button1;
    const char* button2;
    const char* button3;
    std::vector<std::vector<juce::KeyPress>> keys; // per button
    std::vector<int> returnValues;
};

class AlertButtons : public LookAndFeelParamTest<AlertKeysCase> {};

const juce::KeyPress escape (juce::KeyPress::escapeKey);
const juce::KeyPress returnKey (juce::KeyPress::returnKey);
// JUCE compares letter key codes without regard to case, and a text character of 0 matches any
// other, so a lower-case letter here also equals a key built from a capital.
juce::KeyPress letter (char c) { return juce::KeyPress (c, 0, 0); }
} // namespace

TEST_P (AlertButtons, GetTheirShortcutKeys)
{
    const auto& c = GetParam();

    for (int i = 0; i < c.numButtons; ++i)
    {
        const auto keys = WymCLAF_Main::alertButtonKeys (i, c.numButtons, c.button1, c.button2);
        // Stops on a wrong count, which catches surplus keys and keeps the indexing below in
        // range.
        ASSERT_EQ ((size_t) keys.size(), c.keys[(size_t) i].size()) << "button " << i;

        for (size_t k = 0; k < c.keys[(size_t) i].size(); ++k)
            EXPECT_EQ (keys[(int) k], c.keys[(size_t) i][k]) << "button " << i << " key " << k;
    }

    // The window really carries them.
    ensureScreenForLayout();
    std::unique_ptr<juce::AlertWindow> window (defaultLookAndFeel.get().createAlertWindow (
        "Title", "Message", c.button1, c.button2, c.button3, juce::MessageBoxIconType::NoIcon, c.numButtons, nullptr));
    ASSERT_EQ (window->getNumButtons(), c.numButtons);

    // The child order is taken as the button order, so buttons[i] is compared with entry i of the
    // keys.
    juce::Array<juce::TextButton*> buttons;
    for (auto* child : window->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            buttons.add (b);

    ASSERT_EQ (buttons.size(), c.numButtons);

    for (int i = 0; i < c.numButtons; ++i)
        for (const auto& key : c.keys[(size_t) i])
            EXPECT_TRUE (buttons[i]->isRegisteredForShortcut (key)) << "button " << i;

    // Two buttons starting with the same letter: the second has no letter key.
    if (c.numButtons >= 2 && juce::String (c.button1).substring (0, 1).equalsIgnoreCase (juce::String (c.button2).substring (0, 1)))
        EXPECT_FALSE (buttons[1]->isRegisteredForShortcut (letter ((char) juce::CharacterFunctions::toLowerCase (c.button2[0]))));
}

// A single button takes both escape and return. Of two, the first takes return and the second
// escape, each with its first letter unless the second's repeats the first's: Yes and yep differ
// in case and still clash. Of three, none takes return and the last has escape alone.
INSTANTIATE_TEST_SUITE_P (
    Table, AlertButtons,
    ::testing::Values (
        AlertKeysCase { 1, "OK", "", "", { { escape, returnKey } }, { 0 } },
        AlertKeysCase { 2, "OK", "Cancel", "", { { returnKey, letter ('o') }, { escape, letter ('c') } }, { 1, 0 } },
        AlertKeysCase { 2, "Save", "Skip", "", { { returnKey, letter ('s') }, { escape } }, { 1, 0 } },
        AlertKeysCase { 2, "Yes", "yep", "", { { returnKey, letter ('y') }, { escape } }, { 1, 0 } },
        AlertKeysCase { 3, "Yes", "No", "Cancel", { { letter ('y') }, { letter ('n') }, { escape } }, { 1, 2, 0 } }));

//==============================================================================
namespace
{
// Leftmost column of the alert's text colour in the given rows.
int leftmostTextColumn (const juce::Image& image, juce::Rectangle<int> rows)
{
    // Goes column by column, so the first hit is the leftmost. The 0.75 limit parts white text
    // from the teal, whose strongest channel is 0x6C, or 108 / 255 = 0.42.
    for (int x = rows.getX(); x < rows.getRight(); ++x)
        for (int y = rows.getY(); y < rows.getBottom(); ++y)
            if (image.getPixelAt (x, y).getBrightness() > 0.75f)
                return x;

    // No bright pixel found. The position checks in the test then fail, since its text areas start
    // at 20 or further right.
    return -1;
}
} // namespace

TEST_F (MainLookAndFeel, AlertBoxTextMovesRightForAnIcon)
{
    ensureScreenForLayout();
    juce::Rectangle<int> textArea (20, 20, 260, 40);

    // The window supplies the icon type, while the text comes from a separately built layout that
    // is the same for each icon, so a shift can come from drawAlertBox alone.
    const auto drawAlert = [&] (juce::MessageBoxIconType icon, const juce::String& name)
    {
        juce::AlertWindow window ("", "Preset folder not found", icon);
        window.setSize (300, 120);

        juce::AttributedString text;
        text.append ("Preset folder not found", laf().getAlertWindowMessageFont(), juce::Colours::white);
        juce::TextLayout layout;
        layout.createLayout (text, (float) textArea.getWidth());

        const auto image = renderDrawing (300, 120, [&] (juce::Graphics& g) { laf().drawAlertBox (g, window, textArea, layout); });
        writePng (image, name);
        return image;
    };

    const auto plain = drawAlert (juce::MessageBoxIconType::NoIcon, "main-alert-noicon");
    const auto warning = drawAlert (juce::MessageBoxIconType::WarningIcon, "main-alert-warning");
    drawAlert (juce::MessageBoxIconType::InfoIcon, "main-alert-info");

    const int plainX = leftmostTextColumn (plain, textArea);
    // Starts at column 60 rather than 20 so that bright icon pixels to the left are not taken for
    // text, which is expected near column 100.
    const int warningX = leftmostTextColumn (warning, textArea.withX (textArea.getX() + 40));
    ASSERT_GE (plainX, textArea.getX());
    EXPECT_LE (plainX, textArea.getX() + 3);
    EXPECT_NEAR (warningX - plainX, 80, 1);

    // Background: teal at alpha 0x90 with the white sheen at the top left,
    // no sheen at the bottom right, and no outline.
    const juce::Colour background (0x90006A6C);
    EXPECT_TRUE (pixelIs (plain, 290, 110, background));
    EXPECT_TRUE (pixelIs (plain, 299, 119, background));
    EXPECT_TRUE (pixelIs (plain, 5, 110, background.overlaidWith (juce::Colour (0x11FFFFFF))));
    EXPECT_TRUE (pixelIs (plain, 150, 5, background.overlaidWith (juce::Colour (0x11FFFFFF))));
}
