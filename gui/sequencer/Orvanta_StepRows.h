#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>

#include "gui/lookandfeel/MultiSlider_MouseCover.h"
#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/Orvanta_KeptOutlines.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_LinearSliders.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/sequencer/Orvanta_KnobUnits.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

// Rows of sixteen step cells, step 1 at the left, each cell trunc (W / 16)
// wide and full height (what is left of the width stays empty at the right).
// The pages stack them so that a column is one step.
//
// The parameter rows bind cell i (0..15) with attachStep (state, id, i), the
// pages passing the family prefix followed by i + 1 ("acid_pitch_step1"...);
// the cell gets the ID as component ID, which MIDI learn uses.
//
// Step window: setActiveRange (start, size) shows cell (start + n) mod 16 at
// the row's activeAlpha for n = 0..size and every other cell at its
// inactiveAlpha (component alpha: dimmed cells still work). The pages pass
// their start and size parameters (0..15); any start wraps into 0..15.
namespace Orvanta_StepRows
{
constexpr int numSteps = 16;

// Makes each drag across the row (and each wheel move over it) one undo step
// of the plug-in, however many controls it passes. Does nothing when the
// state's processor keeps no undo steps of its own.
void makeEachDragOneUndoStep (MultiSlider_MouseCover& row, WymParameterState& state);

// Cell i of a row of the given size: (i c, 0, c, height), c = trunc (W / 16).
juce::Rectangle<int> cellArea (int index, int rowWidth, int height) noexcept;

// The parameter ID of step stepIndex (0..15) of a family: the prefix
// followed by the step number stepIndex + 1 ("acid_pitch_step" -> "acid_pitch_step1").
inline juce::String stepId (const juce::String& prefix, int stepIndex)
{
    return prefix + juce::String (stepIndex + 1);
}

// Sixteen controls of one kind, each bound to its own parameter; the
// attachments go before the controls.
template <typename Control, typename Attachment>
class BoundCells
{
public:
    Control& operator[] (int stepIndex) { return controls[static_cast<size_t> (stepIndex)]; }
    auto begin() noexcept { return controls.begin(); }
    auto end() noexcept { return controls.end(); }

    // Binds control stepIndex (0..15; others are ignored), replacing any
    // earlier binding, and gives it the parameter ID as component ID.
    void attach (WymParameterState& state, const juce::String& parameterId, int stepIndex)
    {
        if (! juce::isPositiveAndBelow (stepIndex, numSteps))
            return;

        auto& control = controls[static_cast<size_t> (stepIndex)];
        auto& attachment = attachments[static_cast<size_t> (stepIndex)];
        attachment.reset();
        attachment = std::make_unique<Attachment> (state, parameterId, control);
        control.setComponentID (parameterId);
    }

private:
    std::array<Control, numSteps> controls;
    std::array<std::unique_ptr<Attachment>, numSteps> attachments;
};

using SliderCells = BoundCells<Orvanta_Slider, WymSliderAttachment>;

// An octave selector: a linear slider whose values 0..4 are the five cells
// WymCLAF_OctSlider draws. A click, a drag or a wheel step writes the value
// of the drawn cell under the mouse (WymCLAF_OctSlider::cellIndexAt), not of
// a position along an evenly divided length, so the two agree at every size.
class OctaveSlider : public Orvanta_Slider
{
public:
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

private:
    juce::Rectangle<int> sliderRegion();
};

using OctaveCells = BoundCells<OctaveSlider, WymSliderAttachment>;
using ToggleCells = BoundCells<juce::TextButton, WymButtonAttachment>;
using MenuCells = BoundCells<Orvanta_ComboBox, WymComboBoxAttachment>;

// Sixteen units that bind themselves (knob units, radio selector rows) or
// show a step (LED units), by value.
template <typename Unit>
using Units = std::array<Unit, numSteps>;

// Binds cell stepIndex (0..15; others are ignored) of a row to a parameter:
// through the cell's attachment, or through the unit's own
// attachToParameter, which also gives it the ID.
template <typename Control, typename Attachment>
void attachCell (BoundCells<Control, Attachment>& cells, WymParameterState& state,
                 const juce::String& parameterId, int stepIndex)
{
    cells.attach (state, parameterId, stepIndex);
}

template <typename Unit>
void attachCell (Units<Unit>& units, WymParameterState& state, const juce::String& parameterId,
                 int stepIndex)
{
    if (juce::isPositiveAndBelow (stepIndex, numSteps))
        units[static_cast<size_t> (stepIndex)].attachToParameter (state, parameterId);
}

// Pointers to knob units in their order, as the page frame takes them.
template <typename KnobUnits>
juce::Array<Orvanta_KnobUnitBase*> knobUnitsOf (KnobUnits& units)
{
    juce::Array<Orvanta_KnobUnitBase*> pointers;

    for (auto& unit : units)
        pointers.add (&unit);

    return pointers;
}

// The running-step display of units that have setLedOn (bool): a negative
// position (the engine stopped) switches every unit off and keeps litIndex;
// otherwise the unit at litIndex (when it is one, and another) goes off and
// the unit of the position (the last unit for a position beyond them) goes
// on and becomes litIndex. A unit repaints only when its light changes, so
// a step change repaints the two steps concerned and nothing else.
template <typename LedUnits>
void lightStep (LedUnits& units, int& litIndex, int position)
{
    const int count = static_cast<int> (std::size (units));

    if (position < 0)
    {
        for (auto& unit : units)
            unit.setLedOn (false);

        return;
    }

    const int next = juce::jmin (position, count - 1);

    if (juce::isPositiveAndBelow (litIndex, count) && litIndex != next)
        units[static_cast<size_t> (litIndex)].setLedOn (false);

    litIndex = next;
    units[static_cast<size_t> (litIndex)].setLedOn (true);
}
} // namespace Orvanta_StepRows

//==============================================================================
// A row a page's step window reaches (every Orvanta_StepRow): it shows cell
// (start + n) mod 16 at its activeAlpha for n = 0..size and the others at
// its inactiveAlpha.
class Orvanta_StepWindowRow
{
public:
    virtual ~Orvanta_StepWindowRow() = default;
    virtual void setActiveRange (int start, int size) = 0;
};

//==============================================================================
// A row of sixteen step cells: Cells is a BoundCells or Units<...>, Base
// Orvanta_GuiCommon or a class derived from it. The row keeps the cells' look-
// and-feel when it is given one (it outlives the cells; most rows are given
// the one every row of the editor shares, Orvanta_SharedLook::get), adds every cell as
// a visible child, is opaque and paints only its background. Rows that
// differ only in look-and-feel and colours are configurations of one row
// class (see the lock row); a row whose cells are narrower or shorter
// than cellArea says so in cellInsetFraction and cellHeightCut.
template <typename Cells, typename Base = Orvanta_GuiCommon>
class Orvanta_StepRow : public Base, public Orvanta_StepWindowRow
{
public:
    explicit Orvanta_StepRow (std::shared_ptr<juce::LookAndFeel> cellLookAndFeel = nullptr)
        : cellLook (std::move (cellLookAndFeel))
    {
        for (auto& cell : cells)
        {
            if (cellLook != nullptr)
                cell.setLookAndFeel (cellLook.get());

            this->addAndMakeVisible (cell);
        }

        this->setOpaque (true);
    }

    // Binds cell stepIndex (0..15) to the parameter and gives it the ID as
    // component ID.
    void attachStep (WymParameterState& state, const juce::String& parameterId, int stepIndex)
    {
        Orvanta_StepRows::attachCell (cells, state, parameterId, stepIndex);
        if constexpr (std::is_base_of_v<MultiSlider_MouseCover, Base>)
            Orvanta_StepRows::makeEachDragOneUndoStep (*this, state);
    }

    // Binds cell N - 1 to prefix + N, N = 1..16.
    void attachSteps (WymParameterState& state, const juce::String& prefix)
    {
        for (int i = 0; i < Orvanta_StepRows::numSteps; ++i)
            attachStep (state, Orvanta_StepRows::stepId (prefix, i), i);
    }

    // The step window on the sixteen cells, with the row's own alphas.
    void setActiveRange (int start, int size) override
    {
        this->stepRangeStart = start;
        this->stepRangeSize = size;
        this->applyStepWindow (cells);
    }

    void paint (juce::Graphics& g) override { Orvanta_SeqColours::fillBackground (g); }

    // Cell i: cellArea (i, W, H - cellHeightCut), narrowed on both sides by
    // round (cellInsetFraction x W).
    void resized() override
    {
        const int w = this->getWidth();
        const int inset = Orvanta_SeqLayoutMath::roundedFraction (w, cellInsetFraction);
        const int height = juce::jmax (0, this->getHeight() - cellHeightCut);

        int i = 0;
        for (auto& cell : cells)
            cell.setBounds (Orvanta_StepRows::cellArea (i++, w, height).reduced (inset, 0));
    }

protected:
    // What a row's cells leave free: both set by the row's constructor.
    float cellInsetFraction = 0.0f;
    int cellHeightCut = 0;

    std::shared_ptr<juce::LookAndFeel> cellLook;
    Cells cells;
};

//==============================================================================
// Sixteen knob units; unit i's knob is named "i + 1". The Acid row
// (Orvanta_SeqPanel_Knobx16), the Step16 row (Step16_Knobx16) and the M5816
// row (WymM5816_KnobUnitx16) are this row of their units.
template <typename Unit>
class Orvanta_KnobRow : public Orvanta_StepRow<Orvanta_StepRows::Units<Unit>>
{
public:
    Orvanta_KnobRow()
    {
        int number = 1;
        for (auto& unit : this->cells)
            unit.setKnobName (juce::String (number++));
    }

    Unit& getUnit (int stepIndex) { return this->cells[static_cast<size_t> (stepIndex)]; }
    juce::Array<Orvanta_KnobUnitBase*> getKnobUnits() { return Orvanta_StepRows::knobUnitsOf (this->cells); }

    // Pass the input to every unit in step order.
    void setScaleMap (const juce::String& scaleMapText)
    {
        for (auto& unit : this->cells)
            unit.setScaleMap (scaleMapText);
    }

    void setNoteOffset (int offset)
    {
        for (auto& unit : this->cells)
            unit.setNoteOffset (offset);
    }
};

// Sixteen radio selectors, one per step (the Step16 behaviour selectors, the
// M5816 gate-behaviour blocks).
template <typename Selector>
class Orvanta_SelectorRowx16 : public Orvanta_StepRow<Orvanta_StepRows::Units<Selector>>
{
public:
    Selector& getSelector (int stepIndex) { return this->cells[static_cast<size_t> (stepIndex)]; }

    // Lights every selector's present value again (after the page was hidden).
    void refreshSelection()
    {
        for (auto& selector : this->cells)
            selector.refreshSelection();
    }
};

//==============================================================================
// Sixteen Acid knob units; unit i's knob is named "i + 1".
using Orvanta_SeqPanel_Knobx16 = Orvanta_KnobRow<Orvanta_SeqPanel_KnobUnit>;

//==============================================================================
// Sixteen octave selectors (linear sliders 0..4, shown as -2..+2).
class Orvanta_SeqPanel_OctButtonx16 : public Orvanta_StepRow<Orvanta_StepRows::OctaveCells>
{
public:
    Orvanta_SeqPanel_OctButtonx16();

    juce::Slider& getSlider (int stepIndex) { return cells[stepIndex]; }
};

//==============================================================================
// Sixteen on/off cells edited by drag painting: the cells ignore the mouse,
// the row catches it. A press flips the cell under it; dragging on sets every
// cell passed over to that first cell's new state, the cells the mouse
// jumped over between two events included (x left of the row paints cell 0,
// right of the last cell cell 15). While setCellsInterceptClicks (true) is
// in force (MIDI learn), the cells take clicks themselves.
class Orvanta_SeqPanel_Grid16 : public Orvanta_StepRow<Orvanta_StepRows::ToggleCells, MultiSlider_MouseCover>
{
public:
    Orvanta_SeqPanel_Grid16();

    void setCellsInterceptClicks (bool intercept);

    juce::TextButton& getCell (int stepIndex) { return cells[stepIndex]; }
    // The cell (0..15) whose drawn bounds hold an x position of the row
    // (left of the first cell the first, right of the last the last).
    int cellIndexAt (float x);

    void coverMouseEvent (const juce::MouseEvent&) override;

    // The next painted cell starts a new stroke.
    bool paintStart = false;
    // The state the current stroke paints.
    bool paintValue = false;

private:
    void paintAt (const juce::MouseEvent&);
};

//==============================================================================
// What the Acid and M5816 LED units share: the LED path (laid out by the
// unit's updateLayout), stroked in accent alpha 0x4C and filled in ledColour
// (accent alpha 0x33 at first) over the background.
class Orvanta_StepLedUnitBase : public Orvanta_GuiCommon
{
public:
    // ledColour := accent when on, accent alpha 0x26 when off; repaints
    // when that changes the colour.
    void setLedOn (bool on);
    juce::Colour getLedColour() const noexcept { return ledColour; }

    void paint (juce::Graphics&) override;
    // bounds := (0, 0, W, H), then updateLayout.
    void resized() override;
    virtual void updateLayout() = 0;

protected:
    Orvanta_StepLedUnitBase();

    juce::Rectangle<int> bounds;
    juce::Path ledPath;

private:
    juce::Colour ledColour;
    // ledPath's 1-unit outline, built once per size and pixel scale (the
    // lights repaint at every step).
    Orvanta_KeptStroke ledOutline { juce::PathStrokeType (1.0f) };
};

// One running-step LED: a rounded bar, lit in the accent.
class Orvanta_SeqPanel_StepLedUnit : public Orvanta_StepLedUnitBase
{
public:
    // ledPath: (m, 1, W - 2m, H - 2) with corner 3, m = max (1, round (0.1 W)).
    void updateLayout() override;
};

// The M5816 LED: a small LED at the left and the step number at the right.
class WymM5816_StepLedUnit : public Orvanta_StepLedUnitBase
{
public:
    void paint (juce::Graphics&) override;
    void updateLayout() override;

    int stepIndex = 0; // 0..15, set by the row; the number shown is stepIndex + 1
    juce::Rectangle<int> ledArea, textArea;
};

// The Step16 LED: a label filled whole with its text colour (the row draws
// it with WymCLAF_StepLed2), the accent brighter (0.2) when on and the accent
// with alpha 0x2E when off (alpha 0x3F until the first update); no text, no
// mouse.
class Step16_StepLedUnit : public juce::Label
{
public:
    Step16_StepLedUnit();

    void setLedOn (bool on);

    static juce::Colour onColour();  // 0xFF49C3CA
    static juce::Colour offColour(); // 0x2E25B7C0
};

//==============================================================================
// Follows the engine's step position (SeqPosition) for a row or panel that
// lights the running step: a change of the position calls showStepPosition
// (the position read as an integer; a text that is not a number reads 0)
// at once (Value listeners run on the message thread), but only while the
// component and all its parents are enabled: changes while its page is
// hidden are dropped, and when it is enabled again it catches up there and
// then, before the page's first frame.
class Orvanta_StepPositionFollower : public Orvanta_GuiCommon
{
public:
    ~Orvanta_StepPositionFollower() override;

    // Follows the given Value (the engine's step position) and, unless
    // showOnFollow is off, shows its present value.
    void setPositionValue (const juce::Value& position);

    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;
    void enablementChanged() override;

protected:
    virtual void showStepPosition (int position) = 0;

    bool showOnFollow = true;

private:
    juce::Value stepPosition;
};

// Sixteen LEDs following the engine's step position: the LED of the running
// step is lit (a position above 15 lights the last), all are off while the
// transport is stopped (-1). One row class for every LED unit: the Acid row
// (Orvanta_SeqPanel_StepLedx16), the M5816 row (WymM5816_StepLedx16, whose
// unit i shows the step number i + 1) and the Step16 row (Step16_StepLedx16).
template <typename LedUnit>
class Orvanta_StepLedRow : public Orvanta_StepRow<Orvanta_StepRows::Units<LedUnit>, Orvanta_StepPositionFollower>
{
    using Row = Orvanta_StepRow<Orvanta_StepRows::Units<LedUnit>, Orvanta_StepPositionFollower>;

public:
    // unitLook (may be null) draws the units.
    explicit Orvanta_StepLedRow (std::shared_ptr<juce::LookAndFeel> unitLook = nullptr);

    LedUnit& getUnit (int stepIndex) { return this->cells[static_cast<size_t> (stepIndex)]; }
    int getLastLitIndex() const noexcept { return lastLitIndex; }

protected:
    void showStepPosition (int position) override;

private:
    int lastLitIndex = -1;
};

using Orvanta_SeqPanel_StepLedx16 = Orvanta_StepLedRow<Orvanta_SeqPanel_StepLedUnit>;
using WymM5816_StepLedx16 = Orvanta_StepLedRow<WymM5816_StepLedUnit>;

//==============================================================================
// Sixteen lock toggles (a locked step keeps its values on randomise and
// clear); the cells are 2 pixels shorter than the row. The Acid row draws
// lock icons (WymCLAF_LockButton); other pages configure the look-and-feel
// and colours (Step16_LockButtonx16).
class Orvanta_SeqPanel_LockButtonx16 : public Orvanta_StepRow<Orvanta_StepRows::ToggleCells>
{
public:
    struct Settings
    {
        std::shared_ptr<juce::LookAndFeel> look;             // WymCLAF_LockButton when null
        juce::Colour buttonOn, button;                       // accent, accent alpha 0x3F
        std::optional<juce::Colour> textOn, textOff;         // left unset when not given
    };

    Orvanta_SeqPanel_LockButtonx16();
    explicit Orvanta_SeqPanel_LockButtonx16 (Settings settings);

    juce::TextButton& getCell (int stepIndex) { return cells[stepIndex]; }

private:
    static Settings defaultSettings();
};

//==============================================================================
// The randomise ("R") and clear ("C") pair of one parameter group. Each click
// is one command to the editor, which reads the command from the component
// ID: "rnd_" + group and "rst_" + group.
class Orvanta_SeqPanel_RndRstButton : public Orvanta_GuiCommon
{
public:
    Orvanta_SeqPanel_RndRstButton();
    ~Orvanta_SeqPanel_RndRstButton() override;

    // A null listener is registered nowhere; the IDs are set either way.
    void setupGroup (juce::Button::Listener* commandListener, const juce::String& group);

    juce::TextButton& getRandomiseButton() noexcept { return randomiseButton; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::shared_ptr<WymCLAF_RndRstButton> buttonLook;
    juce::TextButton randomiseButton, clearButton;
    juce::Rectangle<int> bounds, randomiseArea, clearArea;
};
