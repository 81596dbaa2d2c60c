#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// A piano keyboard with its own key drawing, in the colours its panel sets
// (white and black key, separator line, mouse-over and key-down overlays,
// label text):
// - white keys: a pressed or hovered key is marked by a thin frame in the
//   overlay colour, not a fill; every C carries its note name (sharps, octave
//   counted from the keyboard's middle-C octave) in the default typeface;
//   separator lines on the leading edge and after the last key;
// - black keys: the fill colour with the overlays; a pressed key gets a frame
//   in the plain fill colour, an unpressed one a brighter highlight.
class WymCustomKeyboard : public juce::MidiKeyboardComponent
{
public:
    WymCustomKeyboard (juce::MidiKeyboardState&, juce::KeyboardComponentBase::Orientation);

    void drawWhiteNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics&, juce::Rectangle<float> area,
                        bool isDown, bool isOver, juce::Colour noteFillColour) override;

    juce::KeyboardComponentBase::Orientation getKeyboardOrientation() const noexcept { return keyboardOrientation; }

private:
    const juce::KeyboardComponentBase::Orientation keyboardOrientation;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WymCustomKeyboard)
};
