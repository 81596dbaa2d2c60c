#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_LinearSliders.h"
#include "gui/sequencer/Orvanta_KnobUnits.h"
#include "gui/sequencer/Orvanta_MomentaryButton.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "gui/sequencer/Orvanta_SeqPanel_ColumnPage.h"
#include "gui/sequencer/Orvanta_StepRows.h"
#include "processor/WymParameterState.h"

//==============================================================================
// Radio rows of the M5816 page.

// Running direction ">", "<", "><1", "><2", "?" (0..4): the first four in two
// rows of two, "?" as a tall button at the right. d = trunc (0.35 W),
// hh = trunc (0.5 H): ">" (0, 0, d, hh), "<" (d, 0), "><1" (0, hh),
// "><2" (d, hh), "?" (2d, 0, round (0.99 W) - 2d, 2 hh).
class WymM5816_SeqDirButton : public Orvanta_RadioSelectorRow
{
public:
    WymM5816_SeqDirButton();
};

// Repeat division "/1" .. "/4" of a repeated step (values 0..3).
// c = trunc (0.2499 W), x0 = trunc ((W - 4c) x 0.5); button i at x0 + i c,
// full height.
class WymM5816_RepeatDivButton : public Orvanta_RadioSelectorRow
{
public:
    WymM5816_RepeatDivButton();
};

// The gate behaviour of one step, "1" .. "4" (values 0..3) in a 2 x 2 block.
// a = trunc (0.5 W), hh = trunc (0.5 H), b = min (a, max (1, trunc (0.14 a))):
// "1" (b, 0, a - b, hh), "2" (a, 0), "3" (b, hh), "4" (a, hh).
class WymM5816_StepBehaveButton : public Orvanta_RadioSelectorRow
{
public:
    WymM5816_StepBehaveButton();
};

//==============================================================================
// Step rows of the M5816 page.

// Sixteen M5816 knob units (pitch knob, note name, lock toggle).
class WymM5816_KnobUnitx16 : public Orvanta_KnobRow<WymM5816_KnobUnit>
{
public:
    void attachStep (int stepIndex, WymParameterState&, const juce::String& pitchId,
                     const juce::String& lockId);
};

// Sixteen velocity wedges, each column inset by round (0.004 W) on both sides.
class WymM5816_VeloSliderx16 : public Orvanta_StepRow<Orvanta_StepRows::SliderCells>
{
public:
    WymM5816_VeloSliderx16();

    juce::Slider& getSlider (int stepIndex) { return cells[stepIndex]; }
};

// Sixteen step-count menus "x1" .. "x8" (item "x" + n is the value n - 1),
// inset like the velocity wedges.
class WymM5816_StepMultiplierx16 : public Orvanta_StepRow<Orvanta_StepRows::MenuCells>
{
public:
    WymM5816_StepMultiplierx16();

    juce::ComboBox& getMenu (int stepIndex) { return cells[stepIndex]; }
};

// Sixteen gate-behaviour blocks.
class WymM5816_StepBehavex16 : public Orvanta_SelectorRowx16<WymM5816_StepBehaveButton>
{
public:
    WymM5816_StepBehaveButton& getBlock (int stepIndex) { return getSelector (stepIndex); }
};

//==============================================================================
// The M5816 engine's page: per step a pitch knob with its note name and lock,
// an octave selector, a velocity wedge, a step count, a gate behaviour, slide
// and skip cells and a running-step LED; beside the rows their names and
// randomise/clear pairs, above them the shift arrows; in the side panel the
// direction, the step window (start, size), gate, ReStart, ReSync and the
// repeat division.
class Orvanta_SeqPanel_M5816Seq
    : public Orvanta_SeqPanel_ColumnPage<WymM5816_KnobUnitx16, WymM5816_StepLedx16, 8, 5, 3>
{
public:
    Orvanta_SeqPanel_M5816Seq (WymParameterState& state, juce::Button::Listener* commandListener,
                               juce::Value stepPosition);

    enum RowName { pitchName, octName, veloName, countName, gateName, slideName, skipName, allName, numRowNames };
    enum Caption { directionCaption, startCaption, sizeCaption, gateCaption, repeatDivCaption, numCaptions };
    enum Box { startBox, sizeBox, gateBox, numBoxes };
    static_assert (numRowNames == 8 && numCaptions == 5 && numBoxes == 3, "the column page's counts");

    void refreshSelectors() override;

    void resized() override;
    void updateLayout() override;

    WymM5816_VeloSliderx16& getVeloRow() noexcept { return veloRow; }
    WymM5816_StepMultiplierx16& getCountRow() noexcept { return countRow; }
    WymM5816_StepBehavex16& getBehaviourRow() noexcept { return behaviourRow; }
    Orvanta_SeqPanel_Grid16& getSlideRow() noexcept { return slideRow; }
    Orvanta_SeqPanel_Grid16& getSkipRow() noexcept { return skipRow; }
    WymM5816_RepeatDivButton& getRepeatDivRow() noexcept { return repeatDivRow; }
    WymM5816_SeqDirButton& getDirectionRow() noexcept { return directionRow; }
    juce::Label& getCaption (int caption) { return captions[static_cast<size_t> (caption)]; }
    juce::TextButton& getRestartButton() noexcept { return restartButton; }
    juce::TextButton& getResyncButton() noexcept { return resyncButton; }

    // Layout (updateLayout); frameArea is the steps area, extraArea1 and
    // extraArea2 hold the shift arrows.
    juce::Rectangle<int> veloRowArea, countRowArea, behaviourRowArea, slideRowArea, skipRowArea;
    juce::Rectangle<int> directionArea, repeatDivArea, restartArea, resyncArea;

private:
    std::shared_ptr<WymCLAF_FlatPushButton> pushButtonLook = Orvanta_SharedLook::get<WymCLAF_FlatPushButton>();

    WymM5816_VeloSliderx16 veloRow;
    WymM5816_StepMultiplierx16 countRow;
    WymM5816_StepBehavex16 behaviourRow;
    Orvanta_SeqPanel_Grid16 slideRow, skipRow;
    WymM5816_RepeatDivButton repeatDivRow;
    WymM5816_SeqDirButton directionRow;
    Orvanta_MomentaryButton restartButton, resyncButton;
};
