#pragma once

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "gui/sequencer/Orvanta_SeqColours.h"

// Common base of a generator unit's sub-panels (LFO, STEP, GRID): the unit
// index, the panel rectangle and the frame rectangle, and the framed
// background the sub-panels draw.
class Orvanta_ModPanel_Base : public Orvanta_GuiCommon
{
public:
    Orvanta_ModPanel_Base();
    ~Orvanta_ModPanel_Base() override;

    // Background, then the frame outlined in the unit colour (alpha 0xCC).
    void paint (juce::Graphics&) override;
    // bounds = (0, 0, W, H); frame = bounds shrunk by max (1, round (0.014 W)).
    void resized() override;

    int getUnitIndex() const noexcept { return unitIndex; }

    // The unit's colour: generator 1 green, generator 2 yellow.
    juce::Colour unitColour() const noexcept { return Orvanta_Palette::modGeneratorColour (unitIndex); }
    juce::Colour unitColour (juce::uint8 alpha) const noexcept { return unitColour().withAlpha (alpha); }

    // Layout (from the panel's size), for the layout tests.
    juce::Rectangle<int> getPanelBounds() const noexcept { return bounds; }
    juce::Rectangle<int> getFrame() const noexcept { return frame; }

protected:
    juce::Rectangle<int> bounds, frame;

    // Fills bounds and frame from the size (what resized does).
    void updateFrame();

    int unitIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_ModPanel_Base)
};

// A generator's published step position as an int; values that are not a
// finite number within the int range give -1.
inline int stepPositionFromValue (const juce::Value& value) noexcept
{
    const double d = value.getValue();

    if (! (d > -2147483648.0 && d < 2147483648.0))
        return -1;

    return (int) d;
}

// Shades of a unit colour with the bytes the modulation panels use.
namespace Orvanta_ModColours
{
// The unit colour of generator 0 or 1.
inline juce::Colour unit (int unitIndex) noexcept { return Orvanta_Palette::modGeneratorColour (unitIndex); }
inline juce::Colour unit (int unitIndex, juce::uint8 alpha) noexcept { return unit (unitIndex).withAlpha (alpha); }
// lightened by 1/1.15 and by 1/1.2
inline juce::Colour onColour (int unitIndex) noexcept { return Orvanta_SeqColours::lightened (unit (unitIndex), 0.86956525f); }
inline juce::Colour lightColour (int unitIndex) noexcept { return Orvanta_SeqColours::lightened (unit (unitIndex), 0.8333333f); }

// The colours of a unit's toggle and radio buttons: on = onColour, off = the
// unit colour at offAlpha, text on = backgroundColour, text off = the unit
// colour at alpha 0xB3.
Orvanta_RadioSelectorRow::ButtonColours buttonColours (int unitIndex, juce::uint8 offAlpha);

// The settings of a unit's radio row: texts, tooltips and radio group, the
// buttonColours at offAlpha, drawn by WymCLAF_FlatButton, the hidden slider
// named sliderName.
Orvanta_RadioSelectorRow::Settings rowSettings (int unitIndex, juce::uint8 offAlpha, juce::StringArray texts,
                                                juce::StringArray tooltips, int radioGroupId, juce::String sliderName);
} // namespace Orvanta_ModColours

// What a generator unit's radio row is: its texts and tooltips, the alpha of
// its buttons when off, the name of its hidden slider, the joined edges of
// its buttons (rowSettings with these), and its layout rule.
struct Orvanta_ModRowDescriptor
{
    juce::StringArray texts, tooltips;
    juce::uint8 offAlpha;
    const char* sliderName;
    juce::Array<int> connectedEdges;
    Orvanta_RadioSelectorRow::LayoutRule layout;
};

// A generator unit's radio row as its descriptor says, in the unit's colours.
template <const Orvanta_ModRowDescriptor& descriptor>
class Orvanta_ModPanel_UnitRow : public Orvanta_RadioSelectorRow
{
public:
    Orvanta_ModPanel_UnitRow (int unitIndex, int radioGroupId)
        : Orvanta_RadioSelectorRow (makeSettings (unitIndex, radioGroupId))
    {
    }

private:
    static Settings makeSettings (int unitIndex, int radioGroupId)
    {
        auto s = Orvanta_ModColours::rowSettings (unitIndex, descriptor.offAlpha, descriptor.texts, descriptor.tooltips,
                                                  radioGroupId, descriptor.sliderName);
        s.connectedEdges = descriptor.connectedEdges;
        s.layout = descriptor.layout;
        return s;
    }
};

// The radio rows of a generator unit.
namespace Orvanta_ModRows
{
// The running direction of a step or grid generator: ">", "<", "><1", "><2",
// "R1", "R2", joined side by side, each trunc (W x 1/6) wide.
extern const Orvanta_ModRowDescriptor seqDirection;
// The LFO / STEP / GRID selector, stacked vertically: full-width buttons
// trunc (0.32 H) high; "STEP" centred, "LFO" above it, "GRID" below it.
extern const Orvanta_ModRowDescriptor modType;
} // namespace Orvanta_ModRows

using Orvanta_ModPanel_SeqDirButton = Orvanta_ModPanel_UnitRow<Orvanta_ModRows::seqDirection>;
using Orvanta_ModPanel_ModTypeButton = Orvanta_ModPanel_UnitRow<Orvanta_ModRows::modType>;
