#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/lookandfeel/MultiSlider_MouseCover.h"
#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_LinearSliders.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/sequencer/Orvanta_KnobUnits.h"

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

// Cell i of a row of the given size: (i c, 0, c, height), c = trunc (W / 16).
juce::Rectangle<int> cellArea (int index, int rowWidth, int height) noexcept;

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
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int stepIndex)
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

using SliderCells = BoundCells<juce::Slider, juce::AudioProcessorValueTreeState::SliderAttachment>;

// An octave selector: a linear slider whose values 0..4 are the five cells
// WymCLAF_OctSlider draws. A click, a drag or a wheel step writes the value
// of the drawn cell under the mouse (WymCLAF_OctSlider::cellIndexAt), not of
// a position along an evenly divided length, so the two agree at every size.
class OctaveSlider : public juce::Slider
{
public:
    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

private:
    juce::Rectangle<int> sliderRegion();
};

using OctaveCells = BoundCells<OctaveSlider, juce::AudioProcessorValueTreeState::SliderAttachment>;
using ToggleCells = BoundCells<juce::TextButton, juce::AudioProcessorValueTreeState::ButtonAttachment>;
} // namespace Orvanta_StepRows

//==============================================================================
// Sixteen Acid knob units; unit i's knob is named "i + 1".
class Orvanta_SeqPanel_Knobx16 : public Orvanta_GuiCommon
{
public:
    Orvanta_SeqPanel_Knobx16();

    void attachStep (juce::AudioProcessorValueTreeState&, const juce::String& parameterId, int stepIndex);
    void setActiveRange (int start, int size);
    // Pass the input to every unit in step order.
    void setScaleMap (const juce::String& scaleMapText);
    void setNoteOffset (int offset);

    Orvanta_SeqPanel_KnobUnit& getUnit (int stepIndex) { return units[static_cast<size_t> (stepIndex)]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::array<Orvanta_SeqPanel_KnobUnit, Orvanta_StepRows::numSteps> units;
};

//==============================================================================
// Sixteen octave selectors (linear sliders 0..4, shown as -2..+2).
class Orvanta_SeqPanel_OctButtonx16 : public Orvanta_GuiCommon
{
public:
    Orvanta_SeqPanel_OctButtonx16();

    void attachStep (juce::AudioProcessorValueTreeState&, const juce::String& parameterId, int stepIndex);
    void setActiveRange (int start, int size);

    juce::Slider& getSlider (int stepIndex) { return sliders[stepIndex]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    WymCLAF_OctSlider octaveLook;
    Orvanta_StepRows::OctaveCells sliders;
};

//==============================================================================
// Sixteen on/off cells edited by drag painting: the cells ignore the mouse,
// the row catches it. A press flips the cell under it; dragging on sets every
// cell passed over to that first cell's new state (x left of the row paints
// cell 0, right of the last cell cell 15). While setCellsInterceptClicks
// (true) is in force (MIDI learn), the cells take clicks themselves.
class Orvanta_SeqPanel_Grid16 : public MultiSlider_MouseCover
{
public:
    Orvanta_SeqPanel_Grid16();

    void attachStep (juce::AudioProcessorValueTreeState&, const juce::String& parameterId, int stepIndex);
    void setActiveRange (int start, int size);
    void setCellsInterceptClicks (bool intercept);

    juce::TextButton& getCell (int stepIndex) { return cells[stepIndex]; }
    // The cell (0..15) an x position of the row falls in.
    int cellIndexAt (float x) const noexcept;

    void coverMouseEvent (const juce::MouseEvent&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Width of one cell as a fraction of the row's width (0.0625 until laid out).
    float cellFraction = 0.0625f;
    // The next painted cell starts a new stroke.
    bool paintStart = false;
    // The state the current stroke paints.
    bool paintValue = false;

private:
    void paintAt (const juce::MouseEvent&);

    WymCLAF_GridButton cellLook;
    Orvanta_StepRows::ToggleCells cells;
};

//==============================================================================
// One running-step LED: a rounded bar, lit in the accent.
class Orvanta_SeqPanel_StepLedUnit : public Orvanta_GuiCommon
{
public:
    Orvanta_SeqPanel_StepLedUnit();

    // ledColour := accent when on, accent alpha 0x26 when off; repaints.
    void setLedOn (bool on);
    juce::Colour getLedColour() const noexcept { return ledColour; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::Rectangle<int> bounds;
    juce::Path ledPath;
    juce::Colour ledColour;
};

// The M5816 LED: a small LED at the left and the step number at the right.
class WymM5816_StepLedUnit : public Orvanta_GuiCommon
{
public:
    WymM5816_StepLedUnit();

    void setLedOn (bool on);
    juce::Colour getLedColour() const noexcept { return ledColour; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout();

    int stepIndex = 0; // 0..15, set by the row; the number shown is stepIndex + 1
    juce::Rectangle<int> bounds, ledArea, textArea;

private:
    juce::Path ledPath;
    juce::Colour ledColour;
};

// Sixteen LEDs following the engine's step position (SeqPosition): the LED
// of the running step is lit (a position above 15 lights the last), all are
// off while the transport is stopped (-1). Position changes are dropped while
// the row or a parent is disabled (its page hidden); when it is enabled again
// the row catches up. One row class for both LED units: the Acid row
// (Orvanta_SeqPanel_StepLedx16) and the M5816 row (WymM5816_StepLedx16,
// whose unit i shows the step number i + 1).
template <typename LedUnit>
class Orvanta_StepLedRow : public Orvanta_GuiCommon
{
public:
    Orvanta_StepLedRow();
    ~Orvanta_StepLedRow() override;

    // Follows the given Value (the engine's step position).
    void setPositionValue (const juce::Value& position);
    void setActiveRange (int start, int size);

    LedUnit& getUnit (int stepIndex) { return units[static_cast<size_t> (stepIndex)]; }
    int getLastLitIndex() const noexcept { return lastLitIndex; }

    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;
    void enablementChanged() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::array<LedUnit, Orvanta_StepRows::numSteps> units;
    juce::Value stepPosition;
    int lastLitIndex = -1;
};

using Orvanta_SeqPanel_StepLedx16 = Orvanta_StepLedRow<Orvanta_SeqPanel_StepLedUnit>;
using WymM5816_StepLedx16 = Orvanta_StepLedRow<WymM5816_StepLedUnit>;

//==============================================================================
// Sixteen lock toggles (a locked step keeps its values on randomise and
// clear); the cells are 2 pixels shorter than the row.
class Orvanta_SeqPanel_LockButtonx16 : public Orvanta_GuiCommon
{
public:
    Orvanta_SeqPanel_LockButtonx16();

    void attachStep (juce::AudioProcessorValueTreeState&, const juce::String& parameterId, int stepIndex);
    void setActiveRange (int start, int size);

    juce::TextButton& getCell (int stepIndex) { return cells[stepIndex]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    WymCLAF_LockButton lockLook;
    Orvanta_StepRows::ToggleCells cells;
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
    WymCLAF_RndRstButton buttonLook;
    juce::TextButton randomiseButton, clearButton;
    juce::Rectangle<int> bounds, randomiseArea, clearArea;
};
