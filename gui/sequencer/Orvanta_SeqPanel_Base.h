#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/sequencer/Orvanta_KnobUnits.h"
#include "gui/sequencer/Orvanta_MomentaryButton.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "gui/sequencer/Orvanta_StepRows.h"
#include "processor/WymParameterAttachments.h"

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
// Every page is opaque. The default layout frames the page with a margin;
// the default paint outlines that frame.
//
// The control groups that several pages have are set up here, once (the
// add... operations): shift arrows, row names, side-column captions, number
// boxes, randomise/clear pairs, ReStart and ReSync; paintFrames draws a
// page's frames and startLayout begins its layout. A page declares the
// look-and-feels it passes before the controls that use them, so they
// outlive the controls.
//
// Step window: a page with start and size number boxes hands them, with the
// rows the window dims, to addStepWindowBoxes. From then on a change of
// either box sets stepRangeStart / stepRangeSize and updateActiveRange dims
// the steps outside the window in those rows. The page declares its boxes
// before their attachments, so the attachments go first when it is
// destroyed.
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

    // Applies stepRangeStart / stepRangeSize to the page's step-window rows
    // (setActiveRange), in the order addStepWindowBoxes was given them;
    // nothing on a page without a step window.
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

    // The shift arrows of a page that has them (addShiftArrows).
    juce::TextButton& getShiftLeft() noexcept { return shiftLeft; }
    juce::TextButton& getShiftRight() noexcept { return shiftRight; }

    juce::Rectangle<int> bounds;
    juce::Rectangle<int> frameArea;
    // The shift arrows' places on the pages that have them.
    juce::Rectangle<int> extraArea1, extraArea2;

protected:
    // The start of every page layout: bounds := (0, 0, W, H); W, H and the
    // margin m = max (1, round (0.005 W)).
    struct LayoutStart
    {
        int w, h, m;
    };
    LayoutStart startLayout();

    // round (fraction x W), round (fraction x H) of the page.
    int rw (float fraction) const noexcept;
    int rh (float fraction) const noexcept;

    // startLayout, then frameArea as the steps frame of the Acid and M5816
    // pages, right of their side column: x = Win - trunc (0.85 Win) with
    // Win = W - 2m, y = m, width round (0.85 W) - m, height H - 2m.
    LayoutStart layOutStepsFrame();

    // The last control of a side column (Acid, M5816), under its caption:
    // y = captionBottom + max (1, round (0.033 H)); where y + height passes
    // the limit round (0.94 H), y := min (y, limit) and height := limit - y.
    juce::Rectangle<int> bottomSideControl (int x, int captionBottom, int width, int height) const noexcept;

    // The step rows inside frameArea (Acid, M5816, Step16): x = frame x +
    // round (0.03 W) + round (0.04 W), width = frame width - 2 round (0.04 W).
    int stepRowsX() const noexcept;
    int stepRowsWidth() const noexcept;

    // Fills the page with the background colour and outlines each frame as a
    // rounded rectangle (corner 4, line 1) in accent alpha 0xD4.
    static void paintFrames (juce::Graphics& g, std::initializer_list<juce::Rectangle<int>> frames);

    // Gives children the rectangles updateLayout computed (resized).
    struct Placement
    {
        juce::Component* child;
        juce::Rectangle<int> area;
    };
    static void place (std::initializer_list<Placement> placements);

    // Child i gets areas[i].
    template <typename Children, typename Areas>
    static void placeEach (Children& children, const Areas& areas)
    {
        static_assert (std::tuple_size<Children>::value == std::tuple_size<Areas>::value, "one area per child");

        for (size_t i = 0; i < areas.size(); ++i)
            children[i].setBounds (areas[i]);
    }

    // Each add... adds its controls as visible children and sets them up.

    // The shift arrows shiftLeft "<" and shiftRight ">" (component IDs
    // "shiftStepValues_left" and "shiftStepValues_right", tooltips "shifting
    // step values left" / "right"), drawn by WymCLAF_ArrowButton in the
    // background colour and the accent; the command listener, when there is
    // one, hears their clicks. The page places them (resized), in extraArea1
    // and extraArea2.
    void addShiftArrows (juce::Button::Listener* commandListener);

    // A step row bound to a parameter family: cell N - 1 to prefix + N.
    template <typename Row>
    void addStepRow (Row& row, WymParameterState& state, const char* prefix)
    {
        addAndMakeVisible (row);
        row.attachSteps (state, prefix);
    }

    // A row or panel lighting the running step, following the engine's step
    // position.
    void addStepLights (Orvanta_StepPositionFollower& lights, const juce::Value& stepPosition);

    // Row names (WymCLAF_TextLabel): centred, accent alpha 0xBF, transparent
    // to the mouse.
    template <size_t N>
    void addRowNames (std::array<juce::Label, N>& labels, juce::LookAndFeel& look, const char* const (&texts)[N])
    {
        for (size_t i = 0; i < N; ++i)
            addLabel (labels[i], look, texts[i], false);
    }

    // Captions of the side column (WymCLAF_OutlinedParamLabel): centred, text
    // accent alpha 0xE6 in an outline of accent alpha 0x91, transparent to
    // the mouse.
    template <size_t N>
    void addCaptions (std::array<juce::Label, N>& labels, juce::LookAndFeel& look, const char* const (&texts)[N])
    {
        for (size_t i = 0; i < N; ++i)
            addLabel (labels[i], look, texts[i], true);
    }

    // The randomise/clear pairs of the parameter groups ("rnd_" / "rst_" +
    // group); the command listener, when there is one, hears their clicks.
    template <size_t N>
    void addRandomiseClearPairs (std::array<Orvanta_SeqPanel_RndRstButton, N>& pairs,
                                 juce::Button::Listener* commandListener, const char* const (&groups)[N])
    {
        for (size_t i = 0; i < N; ++i)
        {
            addAndMakeVisible (pairs[i]);
            pairs[i].setupGroup (commandListener, groups[i]);
        }
    }

    // A number box (WymCLAF_NumbBoxSlider, which formats the value by the
    // box's name), bound to its parameter, whose ID it carries: dragged up
    // and down or sideways, no text box, arc 1.3 pi to 2.7 pi with stops,
    // up-down resize cursor; outline accent alpha 0xCC, text accent,
    // background the background colour.
    void addNumberBox (juce::Slider& box, std::unique_ptr<WymSliderAttachment>& attachment,
                       const NumberBoxBinding& binding, juce::LookAndFeel& look,
                       WymParameterState& state);

    // The number boxes of a page with a step window, in the order of their
    // bindings; the first two are the start and size boxes. Every box is set
    // up first, then the step window follows the start and size boxes (so
    // their bound values arrive too) and dims the given rows, then every box
    // is bound; last the window takes both values over (the rows exist by
    // then).
    template <size_t N>
    void addStepWindowBoxes (std::array<Orvanta_Slider, N>& boxes,
                             std::array<std::unique_ptr<WymSliderAttachment>, N>& attachments,
                             const NumberBoxBinding (&bindings)[N], juce::LookAndFeel& look,
                             WymParameterState& state,
                             std::initializer_list<Orvanta_StepWindowRow*> dimmedRows)
    {
        static_assert (N >= 2, "the start and size boxes come first");

        for (size_t i = 0; i < N; ++i)
            setUpNumberBox (boxes[i], bindings[i], look);

        followStepWindow (boxes[0], boxes[1], dimmedRows);

        for (size_t i = 0; i < N; ++i)
            attachments[i] = attachNumberBox (boxes[i], bindings[i], state);

        readStepRangeBoxes();
    }

    // ReStart and ReSync (WymCLAF_FlatPushButton): momentary buttons bound to
    // enginePrefix + "_restart" and "_resync", on accent brighter (0.15), off
    // accent alpha 0x26, text the background colour / accent alpha 0xB3;
    // ReStart above ReSync, or left of it when sideBySide.
    void addRestartAndResync (Orvanta_MomentaryButton& restart, Orvanta_MomentaryButton& resync, juce::LookAndFeel& look,
                              WymParameterState& state, const juce::String& enginePrefix,
                              bool sideBySide);

    std::shared_ptr<WymCLAF_ArrowButton> arrowLook = Orvanta_SharedLook::get<WymCLAF_ArrowButton>();
    juce::TextButton shiftLeft, shiftRight;

private:
    void addLabel (juce::Label& label, juce::LookAndFeel& look, const juce::String& text, bool outlined);
    void setUpNumberBox (juce::Slider& box, const NumberBoxBinding& binding, juce::LookAndFeel& look);
    static std::unique_ptr<WymSliderAttachment>
        attachNumberBox (juce::Slider& box, const NumberBoxBinding& binding, WymParameterState& state);
    void followStepWindow (juce::Slider& startBox, juce::Slider& sizeBox,
                           std::initializer_list<Orvanta_StepWindowRow*> dimmedRows);
    void readStepRangeBoxes();

    juce::Slider* stepRangeStartBox = nullptr;
    juce::Slider* stepRangeSizeBox = nullptr;
    std::vector<Orvanta_StepWindowRow*> stepWindowRows;
};
