#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_Leds.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/sequencer/Orvanta_MomentaryButton.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "gui/sequencer/Orvanta_SeqPanel_ColumnPage.h"
#include "gui/sequencer/Orvanta_StepRows.h"
#include "processor/WymParameterState.h"

// Sixteen Step16 knob units (vertical bars); unit i's knob is named "i + 1".
using Step16_Knobx16 = Orvanta_KnobRow<Step16_KnobUnit>;

// One step's behaviour selector: eight buttons in two columns of four, "x1",
// "x2", "x3", "x4" on the left and "M", "S", "<", "R" on the right, standing
// for the behaviour values 0..7 (normal, repeat two to four times, mute,
// skip, turn backward, return to the start). Every button carries the
// parameter ID; the hidden slider ("Seq Dir") none. bw = trunc (0.475 W),
// bh = trunc (0.249 H), cx = round (0.5 W), cy = round (0.5 H); left column
// at cx - bw, right column at cx, rows at cy - 2 bh, cy - bh, cy, cy + bh.
class Step16_StepButton : public Orvanta_RadioSelectorRow
{
public:
    static constexpr int radioGroup = 1008;

    Step16_StepButton();
};

// Sixteen behaviour selectors (getSelector, refreshSelection).
using Step16_StepButtonx16 = Orvanta_SelectorRowx16<Step16_StepButton>;

// Sixteen lock toggles drawn as the word "LOCK" (WymCLAF_LockButton2), text
// on accent brighter (0.2), off accent alpha 0x3F; cells 2 px shorter than
// the row.
class Step16_LockButtonx16 : public Orvanta_SeqPanel_LockButtonx16
{
public:
    Step16_LockButtonx16();
};

// Sixteen flat bars following the engine's step position (Step16_StepLedUnit):
// the running step's bar in the on colour, the others in the off colour, all
// off while stopped (-1); a position above 15 lights the last bar. Never
// dimmed. Until the first position change the bars keep their first colour
// (following the position does not show it at once).
class Step16_StepLedx16 : public Orvanta_StepLedRow<Step16_StepLedUnit>
{
public:
    Step16_StepLedx16();

    juce::Label& getCell (int stepIndex) { return getUnit (stepIndex); }
    int getLitIndex() const noexcept { return getLastLitIndex(); }

    const juce::Colour onColour;  // accent brighter (0.2): 0xFF49C3CA
    const juce::Colour offColour; // accent with alpha 0x2E
};

//==============================================================================
// The Step16 engine's page: per step a pitch bar with its note name, an
// octave selector, a behaviour selector and a lock toggle, and a running-step
// LED bar above them; beside the rows their names with randomise/clear pairs
// and the two shift arrows; in the side column the step window (start,
// size), velocity, gate and repeat probability, and the ReStart and ReSync
// buttons. Every control is bound to a Step16 parameter; the command buttons
// (shift, randomise, clear) go to the command listener by component ID.
class Orvanta_SeqPanel_Step16 : public Orvanta_SeqPanel_ColumnPage<Step16_Knobx16, Step16_StepLedx16, 4, 5, 5>
{
public:
    Orvanta_SeqPanel_Step16 (WymParameterState& state, juce::Button::Listener* commandListener,
                             juce::Value stepPosition);

    // Lights every behaviour selector's present value again.
    void refreshStepButtons();

    void refreshSelectors() override;

    void resized() override;
    void updateLayout() override;

    // The row names (captions of the rows) and the boxes.
    enum Caption { pitchCaption, octCaption, behavCaption, allCaption, numCaptions };
    enum Box { startBox, sizeBox, veloBox, gateBox, repeatBox, numBoxes };
    static_assert (numCaptions == 4 && numBoxes == 5, "the column page's counts");

    Step16_StepButtonx16& getBehaviourRow() noexcept { return behaviourRow; }
    Step16_LockButtonx16& getLockRow() noexcept { return lockRow; }
    // The row name of a row (Caption).
    juce::Label& getCaption (int caption) { return getRowName (caption); }
    // The side column's caption of a box.
    juce::Label& getBoxCaption (int box) { return captions[static_cast<size_t> (box)]; }
    juce::TextButton& getRestartButton() noexcept { return restartButton; }
    juce::TextButton& getResyncButton() noexcept { return resyncButton; }

    // Layout (updateLayout): frameArea is the step area, sideArea the side
    // column; extraArea1 and extraArea2 hold the shift arrows.
    juce::Rectangle<int> behaviourRowArea, lockRowArea;
    juce::Rectangle<int> restartArea, resyncArea;

private:
    std::shared_ptr<WymCLAF_FlatPushButton> pushButtonLook = Orvanta_SharedLook::get<WymCLAF_FlatPushButton>();

    Step16_StepButtonx16 behaviourRow;
    Step16_LockButtonx16 lockRow;
    Orvanta_MomentaryButton restartButton, resyncButton;
};
