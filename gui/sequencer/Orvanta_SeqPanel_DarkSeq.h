#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"
#include "gui/sequencer/Orvanta_KnobUnits.h"
#include "gui/sequencer/Orvanta_MomentaryButton.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "gui/sequencer/Orvanta_SeqPanel_Base.h"
#include "gui/sequencer/Orvanta_StepRows.h"
#include "processor/WymParameterAttachments.h"

//==============================================================================
// Radio rows of the Dark page.

// One column of three stacked step buttons of a Dark step: "On", "Off",
// "Skip" (what the step plays) or "Cont", "Jump", "Stop" (what the sequence
// does at the step). Built with the first texts and no radio group;
// setButtonTexts picks the configuration.
class WymDarkSeq_StepButton : public Orvanta_RadioSelectorRow
{
public:
    WymDarkSeq_StepButton();

    // Sets the three texts. Texts starting with "On" also set radio group
    // 1003 and the connected edges and tooltips of the On/Off/Skip column;
    // texts starting with "Cont" group 1004 and those of the Cont/Jump/Stop
    // column; other texts change nothing else. A click always writes the
    // clicked button's index, whatever it shows.
    void setButtonTexts (const juce::StringArray& texts);

    // Layout: c = trunc (0.332 H); the middle button (0, H/2 - c/2, W, c),
    // the first c above it, the third c below it.

    static constexpr int onOffSkipGroup = 1003;
    static constexpr int contJumpStopGroup = 1004;
};

// Running direction of one half of the steps: ">", "<", "?".
class WymDarkSeq_SeqDirButton : public Orvanta_RadioSelectorRow
{
public:
    // Layout: c = trunc (0.32 W); the middle button (W/2 - c/2, 0, c, H), the
    // others c to its left and right.
    WymDarkSeq_SeqDirButton();
};

// Octave transpose of one half of the steps: "-1", "0", "+1".
class WymDarkSeq_TranspButton : public Orvanta_RadioSelectorRow
{
public:
    // Layout as the direction row.
    WymDarkSeq_TranspButton();
};

// How many octaves the pitch knobs span: "1oct" .. "5oct".
class WymDarkSeq_KnobRangeButton : public Orvanta_RadioSelectorRow
{
public:
    // Layout: c = trunc (0.199 W); the third button (W/2 - c/2, 0, c, H), the
    // others at steps of c to its left and right.
    WymDarkSeq_KnobRangeButton();
};

//==============================================================================
// A Dark step: the pitch knob (0..60) with its note name, the step number, a
// running-step LED and the two step-button columns. The knob range (the
// shared "dark_knobrange" Value, 0..4) sets how many semitones the knob's
// 0..60 span: 12 r + 11. The note label names
//
//     (max (offset, 0) + trunc (v) x (12 r + 11) / 59) mod 12
//
// (integer division) under the scale map.
class WymDarkSeq_StepUnit : public Orvanta_KnobUnitBase
{
public:
    WymDarkSeq_StepUnit();
    ~WymDarkSeq_StepUnit() override;

    // Binds the knob to the pitch parameter and the two columns to
    // "dark_button1_step" and "dark_button2_step" followed by stepIndex + 1.
    void attachToParameters (WymParameterState& state, const juce::String& pitchId, int stepIndex);

    void setStepNumber (int number);
    // LED text colour: the accent when on, the accent with alpha 0x19 when off.
    void setLedOn (bool on);
    bool isLedOn() const noexcept { return ledOn; }
    // The knob range follows this Value (its text's leading integer, 0..4).
    void setKnobRangeValue (const juce::Value& range);
    void refreshSelectors();

    // The semitones a knob value reaches under a knob range.
    static int semitonesFor (double knobValue, int knobRange) noexcept;
    int getKnobRange() const;

    WymDarkSeq_StepButton& getButton1Row() noexcept { return button1Row; }
    WymDarkSeq_StepButton& getButton2Row() noexcept { return button2Row; }
    juce::Label& getStepNumberLabel() noexcept { return stepNumberLabel; }
    juce::Label& getLedLabel() noexcept { return ledLabel; }

    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;

    void updateLayout() override;

    juce::Rectangle<int> button1Area, button2Area, stepNumberArea, ledArea;

protected:
    void placeOtherChildren() override;

private:
    WymDarkSeq_StepButton button1Row, button2Row;
    juce::Label stepNumberLabel, ledLabel;
    juce::Value knobRange;
    bool ledOn = false;
};

//==============================================================================
// The Dark engine's page: sixteen step units in two rows of eight (steps
// 1-8 above, 9-16 below); in the left column the direction and transpose of
// each row, velocity, gate, knob range, ReStart and ReSync; left of each row
// its randomise/clear pairs, with the "All" pair above and the shift arrows
// below. The LEDs follow the engine's step position while the page is shown.
class Orvanta_SeqPanel_DarkSeq : public Orvanta_SeqPanel_Base
{
public:
    Orvanta_SeqPanel_DarkSeq (WymParameterState& state, juce::Button::Listener* commandListener,
                              juce::Value stepPosition, juce::Value darkKnobRange);
    ~Orvanta_SeqPanel_DarkSeq() override;

    static constexpr int numSteps = 16;

    enum Caption { direction1Caption, direction2Caption, transp1Caption, transp2Caption, veloCaption, gateCaption,
                   knobRangeCaption, numCaptions };
    // Groups of the randomise/clear pairs and their labels, in page order.
    enum Group { pitch1Group, button1Group1, button2Group1, pitch2Group, button1Group2, button2Group2, allGroup,
                 numGroups };

    juce::Array<Orvanta_KnobUnitBase*> getKnobUnits() override;
    void refreshSelectors() override;

    void valueChanged (juce::Value&) override;
    void enablementChanged() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    WymDarkSeq_StepUnit& getStepUnit (int stepIndex) { return stepUnits[static_cast<size_t> (stepIndex)]; }
    WymDarkSeq_SeqDirButton& getDirectionRow (int half) { return dirSelectors[static_cast<size_t> (half)]; }
    WymDarkSeq_TranspButton& getTranspRow (int half) { return transpSelectors[static_cast<size_t> (half)]; }
    WymDarkSeq_KnobRangeButton& getKnobRangeRow() noexcept { return knobRangeSelector; }
    Orvanta_SeqPanel_RndRstButton& getRandomiseClearPair (int group) { return rndRstButtons[static_cast<size_t> (group)]; }
    juce::TextButton& getRestartButton() noexcept { return restartButton; }
    juce::TextButton& getResyncButton() noexcept { return resyncButton; }
    juce::Label& getCaption (int caption) { return captions[static_cast<size_t> (caption)]; }
    juce::Label& getGroupLabel (int group) { return groupLabels[static_cast<size_t> (group)]; }
    juce::Slider& getVeloBox() noexcept { return veloBox; }
    juce::Slider& getGateBox() noexcept { return gateBox; }
    int getLitStep() const noexcept { return litStep; }

    // Layout (updateLayout); extraArea1 and extraArea2 hold the shift arrows.
    juce::Rectangle<int> topBlock, bottomBlock, leftColumn;
    std::array<juce::Rectangle<int>, numSteps> stepCells;
    std::array<juce::Rectangle<int>, numCaptions> captionAreas;
    std::array<juce::Rectangle<int>, 2> dirAreas, transpAreas;
    juce::Rectangle<int> veloArea, gateArea, knobRangeArea, restartArea, resyncArea;
    std::array<juce::Rectangle<int>, numGroups> groupLabelAreas, pairAreas;

private:
    void updateLeds();

    std::shared_ptr<WymCLAF_OutlinedParamLabel> captionLook = Orvanta_SharedLook::get<WymCLAF_OutlinedParamLabel>();
    std::shared_ptr<WymCLAF_NumbBoxSlider> numberBoxLook = Orvanta_SharedLook::get<WymCLAF_NumbBoxSlider>();
    std::shared_ptr<WymCLAF_TextLabel> groupLabelLook = Orvanta_SharedLook::get<WymCLAF_TextLabel>();
    std::shared_ptr<WymCLAF_FlatPushButton> pushButtonLook = Orvanta_SharedLook::get<WymCLAF_FlatPushButton>();

    std::array<WymDarkSeq_StepUnit, numSteps> stepUnits;
    std::array<WymDarkSeq_SeqDirButton, 2> dirSelectors;
    std::array<WymDarkSeq_TranspButton, 2> transpSelectors;
    WymDarkSeq_KnobRangeButton knobRangeSelector;
    std::array<Orvanta_SeqPanel_RndRstButton, numGroups> rndRstButtons;
    juce::Value stepPosition;
    int litStep = 0;

    Orvanta_MomentaryButton restartButton, resyncButton;
    std::array<juce::Label, numCaptions> captions;
    std::array<juce::Label, numGroups> groupLabels;
    Orvanta_Slider veloBox, gateBox;
    std::unique_ptr<WymSliderAttachment> veloAttachment, gateAttachment;
};
