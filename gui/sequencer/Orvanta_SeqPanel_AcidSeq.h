#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"
#include "gui/sequencer/Orvanta_SeqPanel_Base.h"
#include "gui/sequencer/Orvanta_SeqPanel_SelectorRows.h"
#include "gui/sequencer/Orvanta_StepRows.h"

// The Acid engine's page: per step a pitch knob with its note name, an octave
// selector, accent, slide and on/off cells, a lock toggle and a running-step
// LED; beside the rows their names and randomise/clear pairs; in the side
// column the running direction, the step window (start, size), velocity,
// gate and accent level; under the rows the two shift arrows. Every control
// is bound to an Acid parameter; the command buttons (shift, randomise,
// clear) go to the command listener by component ID.
class Orvanta_SeqPanel_AcidSeq : public Orvanta_SeqPanel_Base
{
public:
    Orvanta_SeqPanel_AcidSeq (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* commandListener,
                              juce::Value stepPosition);

    juce::Array<Orvanta_KnobUnitBase*> getKnobUnits() override;
    void refreshSelectors() override;
    void setCellsInterceptClicks (bool intercept) override;
    // Passes the text to the sixteen knob units.
    void setScaleMap (const juce::String& scaleMapText);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    enum RowName { pitchName, octName, accName, slideName, onOffName, allName, numRowNames };
    enum Box { startBox, sizeBox, veloBox, gateBox, accLevelBox, numBoxes };
    enum Title { directionTitle, startTitle, sizeTitle, veloTitle, gateTitle, accLevelTitle, numTitles };

    Orvanta_SeqPanel_Knobx16& getKnobRow() noexcept { return knobRow; }
    Orvanta_SeqPanel_OctButtonx16& getOctaveRow() noexcept { return octaveRow; }
    Orvanta_SeqPanel_StepLedx16& getLedRow() noexcept { return ledRow; }
    Orvanta_SeqPanel_Grid16& getAccentRow() noexcept { return accentRow; }
    Orvanta_SeqPanel_Grid16& getSlideRow() noexcept { return slideRow; }
    Orvanta_SeqPanel_Grid16& getOnOffRow() noexcept { return onOffRow; }
    Orvanta_SeqPanel_LockButtonx16& getLockRow() noexcept { return lockRow; }
    Orvanta_SeqPanel_RndRstButton& getRandomiseClearPair (int rowName) { return randomiseClearPairs[static_cast<size_t> (rowName)]; }
    juce::Label& getRowName (int rowName) { return rowNames[static_cast<size_t> (rowName)]; }
    juce::Label& getTitle (int title) { return titles[static_cast<size_t> (title)]; }
    juce::Slider& getNumberBox (int box) { return numberBoxes[static_cast<size_t> (box)]; }
    Orvanta_SeqPanel_SeqDirPanel1& getDirectionRow() noexcept { return *directionRow; }

    // Layout (updateLayout); extraArea1 and extraArea2 hold the shift arrows,
    // frameArea the steps frame.
    juce::Rectangle<int> sideArea;
    juce::Rectangle<int> ledRowArea, knobRowArea, octRowArea, accRowArea, slideRowArea, onOffRowArea, lockRowArea;
    std::array<juce::Rectangle<int>, numRowNames> rowNameAreas, pairAreas;
    std::array<juce::Rectangle<int>, numTitles> titleAreas;
    juce::Rectangle<int> directionArea;
    std::array<juce::Rectangle<int>, numBoxes> boxAreas;

private:
    WymCLAF_TextLabel rowNameLook;
    WymCLAF_OutlinedParamLabel titleLook;
    WymCLAF_NumbBoxSlider numberBoxLook;

    Orvanta_SeqPanel_Knobx16 knobRow;
    Orvanta_SeqPanel_OctButtonx16 octaveRow;
    Orvanta_SeqPanel_StepLedx16 ledRow;
    Orvanta_SeqPanel_Grid16 accentRow, slideRow, onOffRow;
    Orvanta_SeqPanel_LockButtonx16 lockRow;
    std::array<Orvanta_SeqPanel_RndRstButton, numRowNames> randomiseClearPairs;
    std::array<juce::Label, numRowNames> rowNames;
    std::array<juce::Label, numTitles> titles;
    std::array<juce::Slider, numBoxes> numberBoxes;
    std::unique_ptr<Orvanta_SeqPanel_SeqDirPanel1> directionRow;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numBoxes> boxAttachments;
};
