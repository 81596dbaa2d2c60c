/*
 * Gives the sub-panels of a generator unit their common frame and background, and builds the
 * settings of their radio rows. Resizing computes the rectangles, and painting then reads the
 * frame. A row starts from its unit's colours, and its descriptor adds texts, joined edges and a
 * layout function that derives the button positions from the row's size.
 */
#include "gui/editor/Orvanta_ModPanel_Base.h"

#include "gui/editor/Orvanta_EditorControls.h"

#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using Orvanta_SeqLayoutMath::truncatedFraction;

Orvanta_ModPanel_Base::Orvanta_ModPanel_Base() = default;
Orvanta_ModPanel_Base::~Orvanta_ModPanel_Base() = default;

void Orvanta_ModPanel_Base::updateFrame()
{
    const int w = getWidth(), h = getHeight();
    // The margin comes from the width alone and is at least one pixel. A width of 300 gives 4.2,
    // so 4, and a frame 292 wide.
    const int m = juce::jmax (1, juce::roundToInt (0.014f * (float) w));
    bounds = { 0, 0, w, h };
    frame = { m, m, juce::jmax (0, w - 2 * m), juce::jmax (0, h - 2 * m) };
}

void Orvanta_ModPanel_Base::resized()
{
    updateFrame();
}

void Orvanta_ModPanel_Base::paint (juce::Graphics& g)
{
    Orvanta_EditorControls::paintFramedBackground (g, frame.toFloat(), unitColour (0xCC));
}

Orvanta_RadioSelectorRow::ButtonColours Orvanta_ModColours::buttonColours (int unitIndex, juce::uint8 offAlpha)
{
    return { onColour (unitIndex), unit (unitIndex, offAlpha), Orvanta_Palette::backgroundColour(), unit (unitIndex, 0xB3) };
}

Orvanta_RadioSelectorRow::Settings Orvanta_ModColours::rowSettings (int unitIndex, juce::uint8 offAlpha,
                                                                    juce::StringArray texts, juce::StringArray tooltips,
                                                                    int radioGroupId, juce::String sliderName)
{
    Orvanta_RadioSelectorRow::Settings s;
    s.texts = std::move (texts);
    s.tooltips = std::move (tooltips);
    s.radioGroupId = radioGroupId;
    s.colours = buttonColours (unitIndex, offAlpha);
    s.buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_FlatButton>();
    s.sliderName = std::move (sliderName);
    return s;
}

//==============================================================================
namespace
{
constexpr int bothSides = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
} // namespace

// The descriptors hold strings and arrays built at program start, and a row reads them in its
// constructor. A row must therefore not be built as a static object in another source file, where
// the order of initialisation is not fixed.
const Orvanta_ModRowDescriptor Orvanta_ModRows::seqDirection {
    { ">", "<", "><1", "><2", "R1", "R2" },
    { "running direction : forward,  e.g. 1>2>3...",
      "running direction : backward,  e.g. 3>2>1...",
      "running direction : for/back1,  e.g. 1>2>3>2>1>2...",
      "running direction : for/back2,  e.g. 1>2>3>3>2>1>1>2...",
      "running direction : random1,  e.g. 5>1>10>2>1>7...",
      "running direction : random2(random walk),  e.g. 1>2>1>2>3>4>3>2>3..." },
    0x26,
    "Seq Dir",
    { juce::Button::ConnectedOnRight, bothSides, bothSides, bothSides, bothSides, juce::Button::ConnectedOnLeft },
    [] (Orvanta_RadioSelectorRow::Layout& l) { l.inRow (0, juce::jmax (0, truncatedFraction (l.w, 0.16666667f))); },
};

const Orvanta_ModRowDescriptor Orvanta_ModRows::modType {
    { "LFO", "STEP", "GRID" },
    { "modulator type : lfo", "modulator type : step sequencer", "modulator type : grid sequencer" },
    0x1E,
    "Mod Type",
    { Orvanta_RadioSelectorRow::allEdges },
    [] (Orvanta_RadioSelectorRow::Layout& l)
    {
        // "STEP" centred, "LFO" above it, "GRID" below it.
        const int bh = juce::jmax (0, truncatedFraction (l.h, 0.32f));
        // For a height of 110 the buttons are 35 high and the first starts at 55 - 17 - 35 = 3,
        // which puts the middle one at 38 and the last at 73.
        l.inColumn (l.h / 2 - bh / 2 - bh, bh);
    },
};
