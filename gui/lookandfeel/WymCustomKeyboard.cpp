/*
 * Draws the keys of JUCE's MIDI keyboard component, which calls one of the two draw methods per
 * key with its area, state and colours. Both pick edges and proportions by the orientation stored
 * at construction, so that copy has to match the one the base class lays the keys out with. Each
 * method settles the key's state colour first and then adds details on top, so the order of the
 * drawing calls matters.
 */
#include "gui/lookandfeel/WymCustomKeyboard.h"

WymCustomKeyboard::WymCustomKeyboard (juce::MidiKeyboardState& keyboardState,
                                      juce::KeyboardComponentBase::Orientation initialOrientation)
    : juce::MidiKeyboardComponent (keyboardState, initialOrientation),
      keyboardOrientation (initialOrientation)
{
}

void WymCustomKeyboard::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<float> area,
                                       bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    // Starting from transparent makes the frame of an idle key invisible, so it can be drawn
    // without a condition.
    auto c = juce::Colours::transparentWhite;

    if (isDown)
        c = findColour (keyDownOverlayColourId);

    // Blended over the pressed colour instead of replacing it, so a key that is both pressed and
    // hovered shows both.
    if (isOver)
        c = c.overlaidWith (findColour (mouseOverKeyOverlayColourId));

    g.setColour (c);
    g.drawRect (area, 1.0f);

    // MIDI notes divisible by 12 are the Cs; note 60 is labelled "C3" when the middle-C octave is
    // 3.
    if (note % 12 == 0)
    {
        const auto text = juce::MidiMessage::getMidiNoteName (note, true, true, getOctaveForMiddleC());

        // 0.9 of the key's width along the keyboard: the area's width on a
        // horizontal keyboard, its height on a vertical one (the area's width
        // there is the key's length, which would give labels as big as keys).
        const auto widthAlongKeyboard = keyboardOrientation == horizontalKeyboard ? area.getWidth() : area.getHeight();

        g.setColour (textColour);
        // The lower limit keeps the font height above zero for a key without any width; a key 16
        // wide gives 14.4.
        g.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, widthAlongKeyboard * 0.9f)).withHorizontalScale (0.8f));

        switch (keyboardOrientation)
        {
            case horizontalKeyboard:
                g.drawText (text, area.withTrimmedLeft (1.0f).withTrimmedBottom (2.0f), juce::Justification::centredBottom, false);
                break;
            case verticalKeyboardFacingLeft:
                g.drawText (text, area.reduced (2.0f), juce::Justification::centredLeft, false);
                break;
            case verticalKeyboardFacingRight:
                g.drawText (text, area.reduced (2.0f), juce::Justification::centredRight, false);
                break;
        }
    }

    if (! lineColour.isTransparent())
    {
        g.setColour (lineColour);

        switch (keyboardOrientation)
        {
            case horizontalKeyboard:          g.fillRect (area.withWidth (1.0f)); break;
            case verticalKeyboardFacingLeft:  g.fillRect (area.withHeight (1.0f)); break;
            case verticalKeyboardFacingRight: g.fillRect (area.withTrimmedTop (area.getHeight() - 1.0f)); break;
        }

        // Each key draws just its leading edge, as the next key's line closes it. The last key has
        // no such neighbour and draws the opposite edge too.
        if (note == getRangeEnd())
        {
            switch (keyboardOrientation)
            {
                case horizontalKeyboard:          g.fillRect (area.withTrimmedLeft (area.getWidth() - 1.0f)); break;
                case verticalKeyboardFacingLeft:  g.fillRect (area.withTrimmedTop (area.getHeight() - 1.0f)); break;
                case verticalKeyboardFacingRight: g.fillRect (area.withHeight (1.0f)); break;
            }
        }
    }
}

void WymCustomKeyboard::drawBlackNote (int, juce::Graphics& g, juce::Rectangle<float> area,
                                       bool isDown, bool isOver, juce::Colour noteFillColour)
{
    auto c = noteFillColour;

    if (isDown)
        c = c.overlaidWith (findColour (keyDownOverlayColourId));

    if (isOver)
        c = c.overlaidWith (findColour (mouseOverKeyOverlayColourId));

    g.setColour (c);
    g.fillRect (area);

    // Returning here leaves out the highlight below, so a pressed key looks flat.
    if (isDown)
    {
        g.setColour (noteFillColour);
        g.drawRect (area, 1.0f);
        return;
    }

    g.setColour (c.brighter());

    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // A horizontal key of 12 x 70 gives t = 1 (1.5 cut) and a highlight 10 wide and 61.25 high.
    // The strip left over at the key's front end keeps the darker colour c, which makes the key
    // look raised.
    const auto t = (float) juce::jmax (1, (int) (juce::jmin (w, h) / 8.0f));

    switch (keyboardOrientation)
    {
        case horizontalKeyboard:          g.fillRect (x + t, y, w - 2.0f * t, h * 7.0f / 8.0f); break;
        case verticalKeyboardFacingLeft:  g.fillRect (x + w / 8.0f, y + t, w * 7.0f / 8.0f, h - 2.0f * t); break;
        case verticalKeyboardFacingRight: g.fillRect (x, y + t, w * 7.0f / 8.0f, h - 2.0f * t); break;
    }
}
