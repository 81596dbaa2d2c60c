#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <initializer_list>
#include <memory>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/sequencer/Orvanta_KnobUnits.h"
#include "gui/sequencer/Orvanta_MomentaryButton.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "gui/sequencer/Orvanta_StepRows.h"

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
// The control groups that several pages have are set up here, once: the
// shift arrows, row names, side-column captions, number boxes, randomise/
// clear pairs and the ReStart / ReSync buttons (add... below), and the
// page's frames (paintFrames). A page declares the look-and-feels it passes
// before the controls that use them, so they outlive the controls.
//
// Pages with start and size number boxes hand them to followStepRangeBoxes
// (addStepWindowBoxes does): from then on a change of either box sets
// stepRangeStart / stepRangeSize and calls updateActiveRange, which the page
// overrides to dim the steps outside the window in its own step rows.
// readStepRangeBoxes takes both values over at once (end of the page's
// constructor). The page declares its boxes before their attachments, so the
// attachments go first when it is destroyed.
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

    // A number box of a page's table: its parameter, its name (which picks
    // the value text, WymCLAF_NumbBoxSlider) and its tooltip.
    struct NumberBoxBinding
    {
        const char* parameterId;
        const char* name;
        const char* tooltip;
    };

    juce::Rectangle<int> bounds;
    juce::Rectangle<int> frameArea;
    juce::Rectangle<int> extraArea1, extraArea2;

protected:
    // The start of every page layout: bounds := (0, 0, W, H); W, H, the
    // margin m = max (1, round (0.005 W)) and the rounded fractions of W and H.
    struct LayoutStart
    {
        int w, h, m;
        Orvanta_SeqLayoutMath::RoundedFractionOf rw, rh;
    };
    LayoutStart startLayout();

    void followStepRangeBoxes (juce::Slider& startBox, juce::Slider& sizeBox);
    void readStepRangeBoxes();

    // The number boxes of a page with a step window, in the order of their
    // bindings: the first two are the start and size boxes, which the step
    // window follows (before the attachments are made, so the first values
    // arrive too); then every box is bound. The page calls
    // readStepRangeBoxes once the rows exist.
    template <size_t N>
    void addStepWindowBoxes (std::array<juce::Slider, N>& boxes,
                             std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, N>& attachments,
                             const NumberBoxBinding (&bindings)[N], juce::LookAndFeel& look,
                             juce::AudioProcessorValueTreeState& state)
    {
        static_assert (N >= 2, "the start and size boxes come first");

        for (size_t i = 0; i < N; ++i)
            addNumberBox (boxes[i], look, bindings[i].name, bindings[i].tooltip);

        followStepRangeBoxes (boxes[0], boxes[1]);

        for (size_t i = 0; i < N; ++i)
            attachments[i] = attachNumberBox (state, boxes[i], bindings[i].parameterId);
    }

    // Each adds the control as a visible child and sets it up.

    // The shift arrows "<" and ">" (component IDs "shiftStepValues_left" and
    // "shiftStepValues_right", tooltips "shifting step values left" /
    // "right"), drawn by arrowLook (WymCLAF_ArrowButton) in the background
    // colour and the accent; the command listener, when there is one, hears
    // their clicks.
    void addShiftArrows (juce::TextButton& left, juce::TextButton& right, juce::Button::Listener* commandListener,
                         juce::LookAndFeel& arrowLook);
    // The name of a row (WymCLAF_TextLabel): centred, accent alpha 0xBF,
    // transparent to the mouse.
    void addRowName (juce::Label& label, juce::LookAndFeel& look, const juce::String& text);
    // A caption of the side column (WymCLAF_OutlinedParamLabel): centred,
    // text accent alpha 0xE6 in an outline of accent alpha 0x91, transparent
    // to the mouse.
    void addCaption (juce::Label& label, juce::LookAndFeel& look, const juce::String& text);
    // A number box (WymCLAF_NumbBoxSlider, which formats the value by the
    // box's name): dragged up and down or sideways, no text box, arc 1.3 pi
    // to 2.7 pi with stops, up-down resize cursor; outline accent alpha 0xCC,
    // text accent, background the background colour.
    void addNumberBox (juce::Slider& box, juce::LookAndFeel& look, const juce::String& name, const juce::String& tooltip);
    // Binds a number box to its parameter and gives it the ID as component ID.
    static std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
        attachNumberBox (juce::AudioProcessorValueTreeState& state, juce::Slider& box, const juce::String& parameterId);
    // The randomise/clear pair of a parameter group ("rnd_" / "rst_" + group).
    void addRandomiseClearPair (Orvanta_SeqPanel_RndRstButton& pair, juce::Button::Listener* commandListener,
                                const juce::String& group);
    // ReStart or ReSync (WymCLAF_FlatPushButton): a momentary button joined
    // to its partner on the given edges, on accent brighter (0.15), off
    // accent alpha 0x26, text the background colour / accent alpha 0xB3,
    // bound to its parameter.
    void addMomentaryButton (Orvanta_MomentaryButton& button, juce::LookAndFeel& look, const juce::String& text,
                             const juce::String& tooltip, int connectedEdges, juce::AudioProcessorValueTreeState& state,
                             const juce::String& parameterId);

    // Fills the page with the background colour and outlines each frame as a
    // rounded rectangle (corner 4, line 1) in accent alpha 0xD4.
    static void paintFrames (juce::Graphics& g, std::initializer_list<juce::Rectangle<int>> frames);

private:
    juce::Slider* stepRangeStartBox = nullptr;
    juce::Slider* stepRangeSizeBox = nullptr;
};
