#pragma once

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/sequencer/Orvanta_KnobUnits.h"

// Base of the five engine pages that Orvanta_SeqPanel_Main shows one at a
// time. A page is a class of its own deriving from this one: its constructor
// takes (value-tree state, command listener, step-position Value) (the Dark
// page also the Dark knob-range Value), it lays itself out in updateLayout
// and paints itself, and it overrides the three operations the frame calls
// that it needs:
//
// - getKnobUnits: its step knob units in step order; the frame pushes the
//   scale map and the note offset into them.
// - refreshSelectors: called each time the page is shown (and enabled)
//   again; it calls refreshSelection on each of its radio rows, whose clicks
//   were dropped while the page was disabled.
// - setCellsInterceptClicks: while MIDI learn is on, its grid and slider
//   cells take clicks themselves so a right click finds the cell's parameter.
//
// The default layout frames the page with a margin; the default paint
// outlines that frame.
//
// Pages with start and size number boxes hand them to followStepRangeBoxes:
// from then on a change of either box sets stepRangeStart / stepRangeSize and
// calls updateActiveRange, which the page overrides to dim the steps outside
// the window in its own step rows. readStepRangeBoxes takes both values over
// at once (end of the page's constructor); stopFollowingStepRangeBoxes goes in
// the page's destructor.
class Orvanta_SeqPanel_Base : public Orvanta_GuiCommon
{
public:
    Orvanta_SeqPanel_Base();
    ~Orvanta_SeqPanel_Base() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // bounds := (0, 0, W, H); margin m = max (1, round (0.005 W));
    // frameArea := (m, m, W - 2m, H - 2m).
    virtual void updateLayout();

    virtual juce::Array<Orvanta_KnobUnitBase*> getKnobUnits();
    virtual void refreshSelectors();
    virtual void setCellsInterceptClicks (bool intercept);

    // Dims the steps outside stepRangeStart / stepRangeSize in the page's step
    // rows; nothing by default.
    virtual void updateActiveRange();

    // From the start and size boxes: the step window follows them.
    void sliderValueChanged (juce::Slider*) override;

    juce::Rectangle<int> bounds;
    juce::Rectangle<int> frameArea;
    juce::Rectangle<int> extraArea1, extraArea2;

protected:
    void followStepRangeBoxes (juce::Slider& startBox, juce::Slider& sizeBox);
    void readStepRangeBoxes();
    void stopFollowingStepRangeBoxes();

private:
    juce::Slider* stepRangeStartBox = nullptr;
    juce::Slider* stepRangeSizeBox = nullptr;
};
