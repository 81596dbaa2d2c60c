/*
 * Provides the general look of the editor: plain buttons, popup menu backgrounds and alert
 * windows. applyEditorColours stores colours in the look, and the drawing methods look them up
 * when they paint. For an alert, createAlertWindow builds the window and takes the shortcuts of
 * each button from alertButtonKeys, while drawAlertBox paints its background, icon and message.
 * The return values and the shortcuts are both chosen by button position and count, so they must
 * be changed together.
 */
#include "gui/lookandfeel/WymCLAF_Main.h"

using namespace WymCLAF_Draw;

WymCLAF_Main::WymCLAF_Main() = default;
WymCLAF_Main::~WymCLAF_Main() = default;

// The constructor does not call this, so the colours below take effect only once it has run on the
// look.
void WymCLAF_Main::applyEditorColours()
{
    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0x90006A6C));
    setColour (juce::AlertWindow::textColourId, juce::Colour (0xBBFFFFFF));
    // Colours are written as ARGB with the alpha byte first; 0x00 here means that a fill in either
    // button colour paints nothing.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x0035E3C3));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0035E3C3));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xBBFFFFFF));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0x00E9FCF8));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFFD3D3D3));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF0A0A0A));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xFF121212));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xFFCCCCCC));
    setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xCCCCCCCC));
}

void WymCLAF_Main::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                         bool, bool)
{
    juce::Path body;
    body.addRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight());
    // The passed colour and the mouse flags are ignored, so the body does not react to hovering or
    // pressing, only to the toggle state.
    g.setColour (toggledButtonColour (button));
    g.fillPath (body);
}

void WymCLAF_Main::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The lower limit keeps the font height above zero for a button of no height. A height of 30
    // gives 24.
    const auto font = boldFontWithHeight (Orvanta_Typeface::robotMedium,
                                          juce::jlimit (0.1f, 10000.0f,
                                                        (float) juce::roundToInt ((float) button.getHeight() * 0.8f)));
    g.setFont (font);

    // This look-and-feel's own text colours; a colour set on the button is
    // not consulted and a disabled button is not dimmed.
    g.setColour (findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                     : juce::TextButton::textColourOffId));

    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // A side joined to another button gets a smaller indent. For a 100 by 30 button cornerSize is
    // 15, so a free side gets 2 + 15 / 2 = 9 and a joined one 2 + 15 / 4 = 5, each capped by
    // fontHeight.
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // On a very narrow button the indents use up the width, and the text is left out.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth,
                          button.getHeight() - yIndent * 2, juce::Justification::centred, 1);
}

void WymCLAF_Main::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    // withAlpha replaces the text colour's own alpha, so the frame has the same strength whatever
    // alpha that colour has.
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x99));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
}

juce::Array<juce::KeyPress> WymCLAF_Main::alertButtonKeys (int buttonIndex, int numButtons,
                                                           const juce::String& button1, const juce::String& button2)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const juce::KeyPress returnKey (juce::KeyPress::returnKey);

    // A single button answers to both keys, so either one closes the alert.
    if (numButtons == 1)
        return buttonIndex == 0 ? juce::Array<juce::KeyPress> { escape, returnKey } : juce::Array<juce::KeyPress>();

    const juce::KeyPress letter1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
    juce::KeyPress letter2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);

    // The first button keeps a shared letter: with "Save" and "Skip", s belongs to "Save" and the
    // second button gets no letter.
    if (letter1 == letter2)
        letter2 = juce::KeyPress();

    // An empty text gives no letter key at all.
    const auto withLetter = [] (juce::Array<juce::KeyPress> keys, const juce::KeyPress& letter)
    {
        if (letter.isValid())
            keys.add (letter);
        return keys;
    };

    // With "OK" and "Cancel", Return or o presses the first button and Escape or c the second.
    if (numButtons == 2)
    {
        if (buttonIndex == 0) return withLetter ({ returnKey }, letter1);
        if (buttonIndex == 1) return withLetter ({ escape }, letter2);
        return {};
    }

    // With three buttons Return is assigned to none of them. The first two have only their
    // letters, and the third has only Escape.
    if (numButtons == 3)
    {
        if (buttonIndex == 0) return withLetter ({}, letter1);
        if (buttonIndex == 1) return withLetter ({}, letter2);
        if (buttonIndex == 2) return { escape };
    }

    // Reached for a count outside 1 to 3 or an index with no button; the result is no shortcut.
    return {};
}

juce::AlertWindow* WymCLAF_Main::createAlertWindow (const juce::String& title, const juce::String& message,
                                                    const juce::String& button1, const juce::String& button2,
                                                    const juce::String& button3, juce::MessageBoxIconType iconType,
                                                    int numButtons, juce::Component* associatedComponent)
{
    // Handed to the caller as a raw pointer; nothing here deletes it.
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);

    const juce::String texts[] = { button1, button2, button3 };
    // One row per button count, one column per button. The last button in use returns 0, and it is
    // also the one that has Escape, so Escape gives 0 for each count: two buttons return 1 and 0,
    // three return 1, 2 and 0.
    const int returnValues[3][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 2, 0 } };

    // Limited to the three texts and table rows available. A count of 0 skips the loop, so the row
    // index count - 1 is never negative.
    const int count = juce::jlimit (0, 3, numButtons);

    for (int i = 0; i < count; ++i)
    {
        // A list holds at most two keys, matching the two shortcut arguments of addButton; unused
        // places get an invalid key press.
        const auto keys = alertButtonKeys (i, count, button1, button2);
        window->addButton (texts[i], returnValues[count - 1][i],
                           keys.size() > 0 ? keys[0] : juce::KeyPress(),
                           keys.size() > 1 ? keys[1] : juce::KeyPress());
    }

    return window;
}

void WymCLAF_Main::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                 const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    constexpr int iconWidth = 80;
    int iconSize = juce::jmin (iconWidth + 50, alert.getHeight() + 20);

    // With extra components or a third button the icon is also tied to the text height: a text
    // area 60 high limits it to 110 instead of 130.
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    // The negative origin pushes the icon partly out of the top-left corner: a size of 130 starts
    // at -13 and ends at 117.
    const juce::Rectangle<int> iconRect (iconSize / -10, iconSize / -10, iconSize, iconSize);
    int iconSpaceUsed = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::uint32 colour;
        char character;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            colour = 0x55FF5555;
            character = '!';
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(),
                              (float) iconRect.getX(), (float) iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            // The warning type and the type without an icon are already handled, so whatever is
            // not info here gets the question mark.
            const bool info = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
            colour = info ? 0x605555FFu : 0x40B69900u;
            character = info ? 'i' : '?';
            icon.addEllipse (iconRect.toFloat());
        }

        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ((float) iconRect.getHeight() * 0.9f, juce::Font::bold),
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                              (float) iconRect.getX(), (float) iconRect.getY(),
                              (float) iconRect.getWidth(), (float) iconRect.getHeight(),
                              juce::Justification::centred, false);
        // Adds the character's outline to the same path as the shape behind it, so one fill draws
        // both.
        glyphs.createPath (icon);

        // Selects the even-odd rule: the character lies inside the shape, is counted twice and
        // becomes a hole. Without it the character could merge into the shape.
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        // The text moves by this fixed 80 and not by the icon's size, so it can overlap a large
        // icon; it is drawn afterwards and stays on top.
        iconSpaceUsed = iconWidth;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpaceUsed, textArea.getY(),
                                              textArea.getWidth() - iconSpaceUsed, textArea.getHeight()).toFloat());

    const auto w = (float) alert.getWidth();
    const auto h = (float) alert.getHeight();
    // A faint slanted highlight over the left side, drawn last so that it also tints the icon and
    // message. In a 400 by 200 alert its right edge runs from x = 220 at the top to x = 40 at the
    // bottom.
    juce::Path sheen;
    sheen.startNewSubPath (0.0f, 0.0f);
    sheen.lineTo (0.55f * w, 0.0f);
    sheen.lineTo (0.1f * w, h);
    sheen.lineTo (0.0f, h);
    sheen.closeSubPath();
    g.setColour (juce::Colour (0x11FFFFFF));
    g.fillPath (sheen);
}

int WymCLAF_Main::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int WymCLAF_Main::getAlertWindowButtonHeight()
{
    // At this height drawButtonText asks for a font height of 22, from 28 * 0.8 = 22.4 rounded.
    return 28;
}

juce::Font WymCLAF_Main::getAlertWindowTitleFont()
{
    return boldFontWithHeight (Orvanta_Typeface::robotMedium, 11.2f);
}

juce::Font WymCLAF_Main::getAlertWindowMessageFont()
{
    // Larger than the title's 11.2, which makes the message the prominent text of the alert.
    return boldFontWithHeight (Orvanta_Typeface::robotMedium, 19.6f);
}

juce::Font WymCLAF_Main::getAlertWindowFont()
{
    return boldFontWithHeight (Orvanta_Typeface::robotMedium, 14.0f);
}
