#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "gui/lookandfeel/WymCLAF_NumberBoxes.h"
#include "gui/sequencer/Orvanta_SeqPanel_Base.h"
#include "gui/sequencer/Orvanta_StepRows.h"
#include "processor/WymParameterAttachments.h"

// A page of sixteen-step rows in a steps frame beside a side column: the
// Acid, M5816 and Step16 pages. It holds what those pages have in common:
//
// - the knob row (KnobRow), the octave row and the running-step lights
//   (LedRow); the page adds them, in its own order, with addStepRow and
//   addStepLights, and lays them out in knobRowArea, octRowArea and
//   ledRowArea;
// - the row names beside the rows with their randomise/clear pairs, the
//   captions of the side column and its number boxes, the first two of them
//   the step window's start and size boxes; addControlGroups adds them from
//   the page's Tables, after the page's rows, and placeControlGroups places
//   them in rowNameAreas, pairAreas, captionAreas and boxAreas;
// - the paint: the steps frame (frameArea) and the side column (sideArea).
//
// The look-and-feels are declared before the controls that use them and the
// number boxes before their attachments.
template <typename KnobRow, typename LedRow, size_t NumRowNames, size_t NumCaptions, size_t NumBoxes>
class Orvanta_SeqPanel_ColumnPage : public Orvanta_SeqPanel_Base
{
public:
    static_assert (NumBoxes >= 2, "the start and size boxes come first");

    // What a page passes for its control groups.
    struct Tables
    {
        const char* const (&rowNames)[NumRowNames];
        // The randomise/clear group of each row name.
        const char* const (&groups)[NumRowNames];
        const char* const (&captions)[NumCaptions];
        // The start and size boxes are bound to enginePrefix + "_start" and
        // "_size" (named "step", tooltips "start step ( 1 to 16 )" and
        // "step size ( 1 to 16 )").
        const char* enginePrefix;
        // The boxes after start and size.
        const NumberBoxBinding (&otherBoxes)[NumBoxes - 2];
    };

    juce::Array<Orvanta_KnobUnitBase*> getKnobUnits() override { return knobRow.getKnobUnits(); }

    // The grid rows addControlGroups was given.
    void setCellsInterceptClicks (bool intercept) override
    {
        for (auto* row : learnGridRows)
            row->setCellsInterceptClicks (intercept);
    }

    void paint (juce::Graphics& g) override { paintFrames (g, { frameArea, sideArea }); }

    KnobRow& getKnobRow() noexcept { return knobRow; }
    Orvanta_SeqPanel_OctButtonx16& getOctaveRow() noexcept { return octaveRow; }
    LedRow& getLedRow() noexcept { return ledRow; }
    juce::Label& getRowName (int rowName) { return rowNames[static_cast<size_t> (rowName)]; }
    Orvanta_SeqPanel_RndRstButton& getRandomiseClearPair (int rowName)
    {
        return randomiseClearPairs[static_cast<size_t> (rowName)];
    }
    juce::Slider& getNumberBox (int box) { return numberBoxes[static_cast<size_t> (box)]; }

    // Layout (updateLayout).
    juce::Rectangle<int> sideArea;
    juce::Rectangle<int> ledRowArea, knobRowArea, octRowArea;
    std::array<juce::Rectangle<int>, NumRowNames> rowNameAreas, pairAreas;
    std::array<juce::Rectangle<int>, NumCaptions> captionAreas;
    std::array<juce::Rectangle<int>, NumBoxes> boxAreas;

protected:
    // Row names, randomise/clear pairs, captions, then the number boxes,
    // whose step window dims the given rows. The cells of the grid rows take
    // clicks themselves while MIDI learn is on (setCellsInterceptClicks).
    void addControlGroups (juce::Button::Listener* commandListener, WymParameterState& state,
                           const Tables& tables, std::initializer_list<Orvanta_StepWindowRow*> dimmedRows,
                           std::initializer_list<Orvanta_SeqPanel_Grid16*> gridRows = {})
    {
        learnGridRows = gridRows;

        addRowNames (rowNames, *rowNameLook, tables.rowNames);
        addRandomiseClearPairs (randomiseClearPairs, commandListener, tables.groups);
        addCaptions (captions, *captionLook, tables.captions);

        const juce::String prefix (tables.enginePrefix);
        const auto startId = prefix + "_start";
        const auto sizeId = prefix + "_size";
        NumberBoxBinding bindings[NumBoxes] = { { startId.toRawUTF8(), "step", "start step ( 1 to 16 )" },
                                                { sizeId.toRawUTF8(), "step", "step size ( 1 to 16 )" } };

        for (size_t i = 2; i < NumBoxes; ++i)
            bindings[i] = tables.otherBoxes[i - 2];

        addStepWindowBoxes (numberBoxes, boxAttachments, bindings, *numberBoxLook, state, dimmedRows);
    }

    // The LED, knob and octave rows, the shift arrows (extraArea1,
    // extraArea2) and the control groups get their areas.
    void placeColumnPageChildren()
    {
        place ({ { &ledRow, ledRowArea },
                 { &knobRow, knobRowArea },
                 { &octaveRow, octRowArea },
                 { &shiftLeft, extraArea1 },
                 { &shiftRight, extraArea2 } });
        placeEach (rowNames, rowNameAreas);
        placeEach (randomiseClearPairs, pairAreas);
        placeEach (captions, captionAreas);
        placeEach (numberBoxes, boxAreas);
    }

    std::shared_ptr<WymCLAF_TextLabel> rowNameLook = Orvanta_SharedLook::get<WymCLAF_TextLabel>();
    std::shared_ptr<WymCLAF_OutlinedParamLabel> captionLook = Orvanta_SharedLook::get<WymCLAF_OutlinedParamLabel>();
    std::shared_ptr<WymCLAF_NumbBoxSlider> numberBoxLook = Orvanta_SharedLook::get<WymCLAF_NumbBoxSlider>();

    KnobRow knobRow;
    Orvanta_SeqPanel_OctButtonx16 octaveRow;
    LedRow ledRow;
    std::array<Orvanta_SeqPanel_RndRstButton, NumRowNames> randomiseClearPairs;
    std::array<juce::Label, NumRowNames> rowNames;
    std::array<juce::Label, NumCaptions> captions;
    std::array<Orvanta_Slider, NumBoxes> numberBoxes;
    std::array<std::unique_ptr<WymSliderAttachment>, NumBoxes> boxAttachments;

private:
    std::vector<Orvanta_SeqPanel_Grid16*> learnGridRows;
};
