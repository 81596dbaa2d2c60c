/*
 * Builds two radio selector rows from settings: the engine-mode row and the running-direction row.
 * Each settings function fills in texts, tooltips, group and a layout function, and the row's
 * constructor hands the result to its base class. Texts and tooltips are matched by position, so
 * both lists must keep the same order.
 */
#include "gui/sequencer/Orvanta_SeqPanel_SelectorRows.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;

namespace
{
Orvanta_RadioSelectorRow::Settings seqModeSettings()
{
    const auto accent = Orvanta_Palette::seqAccentColour();

    Orvanta_RadioSelectorRow::Settings s;
    s.texts = { "ACID", "DARK", "M5816", "STEP16", "HEXA" };
    s.tooltips = { "sequencer mode : acid", "sequencer mode : dark", "sequencer mode : m5816",
                   "sequencer mode : step16", "sequencer mode : hexa" };
    s.radioGroupId = Orvanta_SeqPanel_SeqModeButton::radioGroup;
    s.connectedEdges = { Orvanta_RadioSelectorRow::allEdges };
    s.colours = { accent.withAlpha (static_cast<juce::uint8> (0x7F)), accent.withAlpha (static_cast<juce::uint8> (0)),
                  accent.brighter (0.15f), juce::Colour (0xFF363636) };
    s.buttonLookAndFeel = Orvanta_SharedLook::get<Orvanta_CLAF_SeqModeButton>();
    s.sliderName = "Seq Type";
    s.layout = [] (Orvanta_RadioSelectorRow::Layout& l)
    {
        // Truncation leaves spare pixels, which are split to centre the cells. With l.w = 500, c
        // is 98, the five cells take 490, the row starts at 5 and the gap is 7.
        const int c = truncatedFraction (l.w, 0.197f);
        l.inRow (truncatedFraction (l.w - 5 * c, 0.5f), c, atLeast1 (truncatedFraction (l.w, 0.015f)));
    };
    return s;
}

Orvanta_RadioSelectorRow::Settings seqDirSettings (int radioGroupId)
{
    auto s = Orvanta_RadioSelectorRow::flatAccentSettings (
        { ">", "<", "><1", "><2", "?1", "?2" },
        { "running direction : forward,   e.g. 1>2>3>...",
          "running direction : backward,   e.g. 3>2>1>...",
          "running direction : for/back1,   e.g. 1>2>3>2>1...",
          "running direction : for/back2, e.g. 1>2>3>3>2>1>1>2...",
          "running direction : random,   e.g. 7>1>5>4...",
          "running direction : random walk,   e.g. 1>2>1>2>3>4>3>4..." },
        radioGroupId);
    s.sliderName = "Seq Dir";
    s.layout = [] (Orvanta_RadioSelectorRow::Layout& l)
    {
        // The middle column is centred and one d is taken off for the column before it. With l.w =
        // 110, d is 35 and the columns start at 3, 38 and 73.
        const int d = truncatedFraction (l.w, 0.32f);
        l.inGrid (l.w / 2 - d / 2 - d, 0, d, truncatedFraction (l.h, 0.5f), 3);
    };
    return s;
}
} // namespace

//==============================================================================
Orvanta_SeqPanel_SeqModeButton::Orvanta_SeqPanel_SeqModeButton() : Orvanta_RadioSelectorRow (seqModeSettings()) {}

void Orvanta_SeqPanel_SeqModeButton::paint (juce::Graphics& g)
{
    // The grey has to go first: it stays visible only where the rounded rectangle does not reach,
    // such as outside its corners.
    g.fillAll (Orvanta_Palette::frameGreyColour());
    g.setColour (Orvanta_Palette::backgroundColour());
    g.fillRoundedRectangle (bounds.toFloat(), 4.0f);
}

//==============================================================================
Orvanta_SeqPanel_SeqDirPanel1::Orvanta_SeqPanel_SeqDirPanel1 (int radioGroupId)
    : Orvanta_RadioSelectorRow (seqDirSettings (radioGroupId))
{
}
