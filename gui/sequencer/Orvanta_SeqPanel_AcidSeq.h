#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "gui/sequencer/Orvanta_SeqPanel_ColumnPage.h"
#include "gui/sequencer/Orvanta_SeqPanel_SelectorRows.h"
#include "gui/sequencer/Orvanta_StepRows.h"
#include "processor/WymParameterState.h"

// The Acid engine's page: per step a pitch knob with its note name, an octave
// selector, accent, slide and on/off cells, a lock toggle and a running-step
// LED; beside the rows their names and randomise/clear pairs; in the side
// column the running direction, the step window (start, size), velocity,
// gate and accent level; under the rows the two shift arrows. Every control
// is bound to an Acid parameter; the command buttons (shift, randomise,
// clear) go to the command listener by component ID.
class Orvanta_SeqPanel_AcidSeq
    : public Orvanta_SeqPanel_ColumnPage<Orvanta_SeqPanel_Knobx16, Orvanta_SeqPanel_StepLedx16, 6, 6, 5>
{
public:
    Orvanta_SeqPanel_AcidSeq (WymParameterState& state, juce::Button::Listener* commandListener,
                              juce::Value stepPosition);

    void refreshSelectors() override;
    // Passes the text to the sixteen knob units.
    void setScaleMap (const juce::String& scaleMapText);

    void resized() override;
    void updateLayout() override;

    enum RowName { pitchName, octName, accName, slideName, onOffName, allName, numRowNames };
    enum Box { startBox, sizeBox, veloBox, gateBox, accLevelBox, numBoxes };
    enum Title { directionTitle, startTitle, sizeTitle, veloTitle, gateTitle, accLevelTitle, numTitles };
    static_assert (numRowNames == 6 && numTitles == 6 && numBoxes == 5, "the column page's counts");

    Orvanta_SeqPanel_Grid16& getAccentRow() noexcept { return accentRow; }
    Orvanta_SeqPanel_Grid16& getSlideRow() noexcept { return slideRow; }
    Orvanta_SeqPanel_Grid16& getOnOffRow() noexcept { return onOffRow; }
    Orvanta_SeqPanel_LockButtonx16& getLockRow() noexcept { return lockRow; }
    // The side column's captions.
    juce::Label& getTitle (int title) { return captions[static_cast<size_t> (title)]; }
    Orvanta_SeqPanel_SeqDirPanel1& getDirectionRow() noexcept { return *directionRow; }

    // Layout (updateLayout); extraArea1 and extraArea2 hold the shift arrows,
    // frameArea the steps frame.
    juce::Rectangle<int> accRowArea, slideRowArea, onOffRowArea, lockRowArea;
    juce::Rectangle<int> directionArea;

private:
    Orvanta_SeqPanel_Grid16 accentRow, slideRow, onOffRow;
    Orvanta_SeqPanel_LockButtonx16 lockRow;
    std::unique_ptr<Orvanta_SeqPanel_SeqDirPanel1> directionRow;
};
