#pragma once

#include "gui/lookandfeel/WymCLAF_Looks.h"

// Look-and-feels of the top menu bar (buttons, MIDI channel selector), the
// engine-mode buttons, the step-record button, the pattern/MIDI tab button,
// the power buttons, the invisible control slider and two label styles, as
// faces of the configured looks (WymCLAF_Looks.h).
//
// Colours come from the control (juce::Component::findColour, then its
// look-and-feel): for buttons the four juce::TextButton colour IDs, for labels
// juce::Label::textColourId.
//
// The menu-bar buttons share their body: a rounded rectangle (corners square
// on connected edges) drawn with drawGradientShape in the button colour,
// shaded for focus, enabled state, press and hover, rebuilt when the button's
// size changes.
namespace WymCLAF_MenuBarFaces
{
extern const WymCLAF_ButtonFace menuButton, muteLearn, undoRedo, seqMode, stepRecord, patternMidi, power;
extern const WymCLAF_ComboFace channel;
extern const WymCLAF_LinearSliderFace invisible;
extern const WymCLAF_LabelFace caption, helpLine;
} // namespace WymCLAF_MenuBarFaces

//==============================================================================
// Menu-bar text buttons and the "<" / ">" arrow buttons: the texts "<" and
// ">" are drawn as triangles, any other text in 0xFFDDDDDD.
using WymCLAF_MenuButton2 = WymCLAF_FacedButton<WymCLAF_MenuBarFaces::menuButton>;

// The menu bar's MIDI mute, MIDI learn and step-record toggles.
using WymCLAF_MidiMuteLearnButton = WymCLAF_FacedButton<WymCLAF_MenuBarFaces::muteLearn>;

// Undo and redo: a curved arrow instead of the text, pointing left when the
// button's component ID is exactly "undo", else right.
using WymCLAF_UndoRedoButton = WymCLAF_FacedButton<WymCLAF_MenuBarFaces::undoRedo>;

//==============================================================================
// The MIDI channel selector: the combo box itself is not drawn; its text
// label is a shaded 0xFF121212 body with the text in the label's text colour.
// The menu bar sets the popup-menu colours on this object.
class WymCLAF_MidiChCombo : public WymCLAF_FacedCombo<WymCLAF_MenuBarFaces::channel>
{
public:
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

//==============================================================================
// Draws nothing: the slider stays invisible and still takes mouse input (the
// hidden slider of the radio rows).
using WymCLAF_CtrlSlider = WymCLAF_FacedLinearSlider<WymCLAF_MenuBarFaces::invisible>;

// The engine-mode buttons: nothing but the text while off; while on a faint
// fill (the on colour at alpha 0x14) between two 2-pixel side lines.
using Orvanta_CLAF_SeqModeButton = WymCLAF_FacedButton<WymCLAF_MenuBarFaces::seqMode>;

// The step-record button: its number in a caption strip over an outlined
// box; while on the box says "Waiting for Midi Note" on five lines.
class WymCLAF_StepRecButton : public WymCLAF_FacedButton<WymCLAF_MenuBarFaces::stepRecord>
{
public:
    static constexpr const char* waitingText = "Waiting\n \nfor\n \nMidi Note";
};

// The two-part tab button: "PTTRN" above "MIDI"; the upper half is selected
// while off, the lower half while on.
using WymCLAF_PatternMidiButton = WymCLAF_FacedButton<WymCLAF_MenuBarFaces::patternMidi>;

// The power (on/off) buttons: a ring open at the top with a stem, in the
// button colour; a frame while the mouse is over the button. No text.
using WymCLAF_PowerButton = WymCLAF_FacedButton<WymCLAF_MenuBarFaces::power>;

//==============================================================================
// Plain captions: "Robot Bold" at 0.8 of the label height, always centred.
using WymCLAF_TextLabel = WymCLAF_FacedLabel<WymCLAF_MenuBarFaces::caption>;

// The main window's help line: "Robot SemiBold" at 0.55 of the height, in
// the label's own justification.
using WymCLAF_TooltipLabel = WymCLAF_FacedLabel<WymCLAF_MenuBarFaces::helpLine>;
