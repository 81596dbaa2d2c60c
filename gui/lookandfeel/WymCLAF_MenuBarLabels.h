#pragma once

#include "gui/lookandfeel/WymCLAF_Base.h"

// Look-and-feels of the top menu bar (buttons, MIDI channel selector), the
// engine-mode buttons, the step-record button, the pattern/MIDI tab button,
// the power buttons, the invisible control slider and two label styles.
//
// Colours come from the control (juce::Component::findColour, then its
// look-and-feel): for buttons the four juce::TextButton colour IDs, for labels
// juce::Label::textColourId.

//==============================================================================
// Shared body of the menu-bar buttons: a rounded rectangle (corners square on
// connected edges) drawn with drawGradientShape in the button colour, shaded
// for focus, enabled state, press and hover. The geometry is rebuilt when the
// button's size changes.
class WymCLAF_MenuBarButtonBody : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;

protected:
    // Rebuilds the cached rectangles and body path when the button's size
    // differs from the last one drawn; true when it did.
    bool updateGeometry (const juce::Button&);
    void drawBody (juce::Graphics&, const juce::Button&, juce::Colour, bool isMouseOverButton, bool isButtonDown) const;

    SizeKey builtFor;
    int bodyHeight = 0;
    juce::Rectangle<int> inner, textArea;
    juce::Path body;
};

// Menu-bar text buttons and the "<" / ">" arrow buttons: the texts "<" and
// ">" are drawn as triangles, any other text in 0xFFDDDDDD.
class WymCLAF_MenuButton2 : public WymCLAF_MenuBarButtonBody
{
public:

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Path leftArrow, rightArrow;
};

// The menu bar's MIDI mute, MIDI learn and step-record toggles.
class WymCLAF_MidiMuteLearnButton : public WymCLAF_MenuBarButtonBody
{
public:

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

// Undo and redo: a curved arrow instead of the text, pointing left when the
// button's component ID is exactly "undo", else right.
class WymCLAF_UndoRedoButton : public WymCLAF_MenuBarButtonBody
{
public:

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

//==============================================================================
// The MIDI channel selector: the combo box itself is not drawn; its text
// label is a shaded 0xFF121212 body with the text in the label's text colour.
// The menu bar sets the popup-menu colours on this object.
class WymCLAF_MidiChCombo : public WymCLAF_Base
{
public:

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    juce::Colour bodyColour { 0xFF121212 };
    int bodyHeight = 0;
    juce::Rectangle<int> labelBounds;
    juce::Path body;
};

//==============================================================================
// Draws nothing: the slider stays invisible and still takes mouse input (the
// hidden slider of the radio rows).
class WymCLAF_CtrlSlider : public WymCLAF_Base
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
};

// The engine-mode buttons: nothing but the text while off; while on a faint
// fill (the on colour at alpha 0x14) between two 2-pixel side lines.
class Orvanta_CLAF_SeqModeButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

// The step-record button: its number in a caption strip over an outlined
// box; while on the box says "Waiting for Midi Note" on five lines.
class WymCLAF_StepRecButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

    static constexpr const char* waitingText = "Waiting\n \nfor\n \nMidi Note";

private:
    juce::Rectangle<int> captionStrip, lowerBox;
};

// The two-part tab button: "PTTRN" above "MIDI"; the upper half is selected
// while off, the lower half while on. Relies on the background being drawn
// before the text.
class WymCLAF_PatternMidiButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Rectangle<int> upperHalf, lowerHalf;
    bool lowerSelected = false;
};

// The power (on/off) buttons: a ring open at the top with a stem, in the
// button colour; a frame while the mouse is over the button. No text.
class WymCLAF_PowerButton : public WymCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};

//==============================================================================
// Plain captions: "Robot Bold" at 0.8 of the label height, always centred.
class WymCLAF_TextLabel : public WymCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// The main window's help line: "Robot SemiBold" at 0.55 of the height, in
// the label's own justification.
class WymCLAF_TooltipLabel : public WymCLAF_Base
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
