/*
 * Builds one sequencer page out of radio rows, step rows, labels and push buttons, ties them to
 * parameters whose ids start with "m5816", and computes where they go. The small classes first fix
 * the look and geometry of their own row, through a settings object or a constructor. The page
 * constructor then attaches those rows to the parameter state, after which the geometry is a
 * separate pass: resized() calls updateLayout(), which stores rectangles in the area members, and
 * then hands them to the children. Since updateLayout() derives many rectangles from earlier ones,
 * its statements depend on their order.
 */
#include "gui/sequencer/Orvanta_SeqPanel_M5816Seq.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;
using Orvanta_StepRows::numSteps;
using Orvanta_StepRows::stepId;

namespace
{
using Edges = juce::Button::ConnectedEdgeFlags;

using Layout = Orvanta_RadioSelectorRow::Layout;

// With W = 90 and H = 41, d is 31 and hh is 20: the first four buttons are 31 x 20 each, and "?"
// starts at x = 62 with width 89 - 62 = 27 and height 40, so it lines up with both rows.
Orvanta_RadioSelectorRow::Settings directionSettings()
{
    auto s = Orvanta_RadioSelectorRow::flatAccentSettings ({ ">", "<", "><1", "><2", "?" },
                         { "running direction : forward,   e.g. 1>2>3>...",
                           "running direction : backward,   e.g. 3>2>1>...",
                           "running direction : for/back1,   e.g. 1>2>3>2>1...",
                           "running direction : for/back2, e.g. 1>2>3>3>2>1>1>2...",
                           "running direction : random,   e.g. 7>1>5>4..." },
                         1000);
    s.layout = [] (Layout& l)
    {
        const int d = truncatedFraction (l.w, 0.35f);
        const int hh = truncatedFraction (l.h, 0.5f);
        l.inGrid (0, 0, d, hh, 2, Orvanta_RadioSelectorRow::GridOrder::rowByRow, 4);
        l.set (4, nonNegative (2 * d, 0, roundedFraction (l.w, 0.99f) - 2 * d, 2 * hh));
    };
    return s;
}

Orvanta_RadioSelectorRow::Settings repeatDivSettings()
{
    auto s = Orvanta_RadioSelectorRow::flatAccentSettings ({ "/1", "/2", "/3", "/4" },
                           { "repeat count will be divided by this value,  if /2, repeated step will be triggered "
                             "every 2 clock" },
                           1007);
    s.initialSelection = Orvanta_RadioSelectorRow::InitialSelection::atAttach;
    s.layout = [] (Layout& l)
    {
        // Truncating c keeps four buttons within the width, and the leftover is split between the
        // two sides. For W = 200, c is 49, so 4 pixels remain, the first button starts at x = 2
        // and the last ends at 198.
        const int c = truncatedFraction (l.w, 0.2499f);
        l.inRow (truncatedFraction (l.w - 4 * c, 0.5f), c);
    };
    return s;
}

Orvanta_RadioSelectorRow::Settings behaviourSettings()
{
    Orvanta_RadioSelectorRow::Settings s;
    s.texts = { "1", "2", "3", "4" };
    // JUCE applies a radio group only among buttons with the same parent, so the blocks of
    // different steps can use one id.
    s.radioGroupId = 1006;
    // Each button is flagged as joined on its two inner sides, in the order top left, top right,
    // bottom left, bottom right. This order has to follow the texts above.
    s.connectedEdges = { Edges::ConnectedOnRight | Edges::ConnectedOnBottom,
                         Edges::ConnectedOnLeft | Edges::ConnectedOnBottom,
                         Edges::ConnectedOnRight | Edges::ConnectedOnTop,
                         Edges::ConnectedOnLeft | Edges::ConnectedOnTop };
    s.colours = Orvanta_RadioSelectorRow::accentSelectorColours();
    s.buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_StepBehaveButton>();
    s.sliderCarriesParameterId = true;
    s.layout = [] (Layout& l)
    {
        const int a = truncatedFraction (l.w, 0.5f);
        // The left inset b is at least one pixel, but capped at a so that the button width a - b
        // can't go negative. At W = 41, a is 20 and b is 2, giving buttons 18 wide; at W = 1, a is
        // 0 and b falls back to 0.
        const int b = juce::jmin (a, atLeast1 (truncatedFraction (a, 0.14f)));
        l.inGrid (b, 0, a - b, truncatedFraction (l.h, 0.5f), 2);
    };
    return s;
}

// The velocity wedges and step-count menus are inset by round (0.004 W) on
// both sides of their columns.
constexpr float cellInset = 0.004f;

// Indexed by RowName, as are the group names below: a new or moved row needs the same change in
// both tables and in the enum.
const char* const rowNameTexts[] = { "Pitch", "Oct", "Velo", "Count", "Gate", "Slide", "Skip", "All" };
const char* const rowGroups[] = { "m5816_pitch", "m5816_oct",   "m5816_velo",  "m5816_count",
                                  "m5816_gate",  "m5816_slide", "m5816_skip", "m5816_all" };
// Same order as the Caption enum, whose values index captionAreas in updateLayout().
const char* const captionTexts[] = { "Direction", "Start", "Size", "Gate", "Repeat Division" };

// Of the three boxes in the Box enum, only gate has an entry in this table.
const Orvanta_SeqPanel_Base::NumberBoxBinding boxBindings[] = {
    { "m5816_gate", "gate", "gate time,  actual gate length = global clock * gate" },
};
} // namespace

//==============================================================================
WymM5816_SeqDirButton::WymM5816_SeqDirButton() : Orvanta_RadioSelectorRow (directionSettings()) {}
WymM5816_RepeatDivButton::WymM5816_RepeatDivButton() : Orvanta_RadioSelectorRow (repeatDivSettings()) {}
WymM5816_StepBehaveButton::WymM5816_StepBehaveButton() : Orvanta_RadioSelectorRow (behaviourSettings()) {}

//==============================================================================
void WymM5816_KnobUnitx16::attachStep (int stepIndex, WymParameterState& state,
                                       const juce::String& pitchId, const juce::String& lockId)
{
    // An index that is negative or not below numSteps is ignored, so getUnit() is reached only
    // with a valid step.
    if (juce::isPositiveAndBelow (stepIndex, numSteps))
        getUnit (stepIndex).attachToParameters (state, pitchId, lockId);
}

//==============================================================================
WymM5816_VeloSliderx16::WymM5816_VeloSliderx16()
    : Orvanta_StepRow (Orvanta_SharedLook::get<WymCLAF_VeloSlider>())
{
    cellInsetFraction = cellInset;

    for (auto& slider : cells)
    {
        slider.setSliderStyle (juce::Slider::LinearBar);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setColour (juce::Slider::backgroundColourId, accentAlpha (0x33));
        slider.setColour (juce::Slider::trackColourId, Orvanta_Palette::seqAccentColour().brighter (0.2f));
        // Alpha zero makes the outline fully transparent, leaving the wedge without a frame.
        slider.setColour (juce::Slider::textBoxOutlineColourId, accentAlpha (0x00));
    }
}

//==============================================================================
namespace
{
// The step-count menus' look with their colours (their popup menu's and
// their own), all set before a menu takes it.
std::shared_ptr<juce::LookAndFeel> stepCountMenuLook()
{
    // The look is a fresh instance, so colours set here don't reach other WymCLAF_FlatMenu
    // objects. Highlighting swaps the scheme: normal items are background-coloured text on a
    // darkened accent, the highlighted one is accent-coloured text on the background colour.
    const auto accent = Orvanta_Palette::seqAccentColour();
    auto look = std::make_shared<WymCLAF_FlatMenu>();
    look->setColour (juce::PopupMenu::backgroundColourId, Orvanta_SeqColours::darkened (accent, 2.0f / 3.0f));
    look->setColour (juce::PopupMenu::textColourId, Orvanta_Palette::backgroundColour());
    look->setColour (juce::PopupMenu::highlightedTextColourId, accent.brighter (0.15f));
    look->setColour (juce::PopupMenu::highlightedBackgroundColourId, Orvanta_Palette::backgroundColour());
    look->setColour (juce::ComboBox::backgroundColourId, Orvanta_Palette::backgroundColour());
    look->setColour (juce::ComboBox::textColourId, accent);
    look->setColour (juce::ComboBox::outlineColourId, accentAlpha (0x7F));
    return look;
}
} // namespace

WymM5816_StepMultiplierx16::WymM5816_StepMultiplierx16()
    : Orvanta_StepRow (stepCountMenuLook())
{
    cellInsetFraction = cellInset;

    for (auto& menu : cells)
    {
        // Item ids start at 1 because JUCE reserves 0 for "nothing selected". "x3" therefore has
        // id 3 but index 2, and it is the index that equals the parameter value.
        for (int n = 1; n <= 8; ++n)
            menu.addItem ("x" + juce::String (n), n);

        menu.setEditableText (false);
        menu.setJustificationType (juce::Justification::centredLeft);
        menu.setScrollWheelEnabled (true);
    }
}

//==============================================================================
Orvanta_SeqPanel_M5816Seq::Orvanta_SeqPanel_M5816Seq (WymParameterState& state,
                                                      juce::Button::Listener* commandListener,
                                                      juce::Value stepPosition)
{
    addAndMakeVisible (repeatDivRow);
    repeatDivRow.attachToParameter (state, "m5816_repeatdiv");

    addShiftArrows (commandListener);

    addAndMakeVisible (knobRow);
    for (int i = 0; i < numSteps; ++i)
        knobRow.attachStep (i, state, stepId ("m5816_pitch_step", i), stepId ("m5816_lock_step", i));

    addStepRow (veloRow, state, "m5816_velo_step");
    addStepRow (countRow, state, "m5816_stepcount_step");
    addStepRow (behaviourRow, state, "m5816_gateaction_step");
    addStepRow (octaveRow, state, "m5816_oct_step");
    addStepLights (ledRow, stepPosition);

    addAndMakeVisible (directionRow);
    directionRow.attachToParameter (state, "m5816_direction");

    addStepRow (slideRow, state, "m5816_slide_step");
    addStepRow (skipRow, state, "m5816_skip_step");

    addControlGroups (commandListener, state, { rowNameTexts, rowGroups, captionTexts, "m5816", boxBindings },
                      { &knobRow, &octaveRow, &veloRow, &behaviourRow, &countRow, &slideRow, &skipRow, &ledRow },
                      { &slideRow, &skipRow });
    // The look goes in by reference. Its owner, pushButtonLook, is declared ahead of both buttons,
    // so it is destroyed after them.
    addRestartAndResync (restartButton, resyncButton, *pushButtonLook, state, "m5816", false);
}

// The main panel calls this when the page is shown again after having been hidden. A radio row
// left out here could go on showing an outdated choice after a page switch.
void Orvanta_SeqPanel_M5816Seq::refreshSelectors()
{
    behaviourRow.refreshSelection();
    directionRow.refreshSelection();
    repeatDivRow.refreshSelection();
}

void Orvanta_SeqPanel_M5816Seq::updateLayout()
{
    // Steps area and side panel.
    const auto [w, h, m] = layOutStepsFrame();
    const int innerH = h - 2 * m;
    const int stepsX = frameArea.getX();
    // One margin stays free on both sides: with m = 4 and stepsX = 200 the side panel runs from x
    // = 4 to 196.
    sideArea = nonNegative (m, m, stepsX - 2 * m, innerH);

    // Step rows, from the top.
    const int rowX = stepRowsX();
    const int rowW = stepRowsWidth();
    // Gaps are held to at least one pixel so that the rows stay apart at small sizes.
    const int g = atLeast1 (rh (0.03f));
    auto below = [&] (const juce::Rectangle<int>& above, int gap, int height)
    { return nonNegative (rowX, above.getBottom() + gap, rowW, height); };

    // The LED row anchors the stack; the rows after it hang from the bottom edge of the one
    // before. For innerH = 510 it starts at y = 39, is 22 high, and the knob row's gap begins at
    // 61.
    ledRowArea = nonNegative (rowX, truncatedFraction (innerH, 0.078f), rowW, truncatedFraction (innerH, 0.045f));
    knobRowArea = below (ledRowArea, atLeast1 (rh (0.018f)), rh (0.2f));
    octRowArea = below (knobRowArea, atLeast1 (rh (0.043f)), rh (0.043f));
    veloRowArea = below (octRowArea, g, rh (0.055f));
    countRowArea = below (veloRowArea, g, rh (0.058f));
    behaviourRowArea = below (countRowArea, g, rh (0.14f));
    slideRowArea = below (behaviourRowArea, atLeast1 (rh (0.028f)), rh (0.055f));
    // Takes the slide row's height rather than its own fraction, so the two rows of cells match.
    skipRowArea = below (slideRowArea, atLeast1 (rh (0.02f)), slideRowArea.getHeight());

    // Row names with their randomise/clear pairs.
    const int nameX = stepsX + rw (0.004f);
    const int nameW = rw (0.0365f);
    const int nameH = truncatedFraction (octRowArea.getHeight(), 1.25f);
    const int pairRight = rowX - atLeast1 (rw (0.005f));
    // Must keep the RowName order from octName to skipName, because the loop below pairs entry i
    // with octName + i.
    const juce::Rectangle<int>* centredRows[] = { &octRowArea,   &veloRowArea,  &countRowArea,
                                                  &behaviourRowArea, &slideRowArea, &skipRowArea };

    // A name and its pair share top and height; the pair fills what is left between the name's
    // right edge and pairRight.
    auto placeName = [&] (int name, int y)
    {
        rowNameAreas[static_cast<size_t> (name)] = nonNegative (nameX, y, nameW, nameH);
        pairAreas[static_cast<size_t> (name)] = nonNegative (nameX + nameW, y, pairRight - (nameX + nameW), nameH);
    };

    // The pitch name sits lower than the middle of the knob row, by rh (0.033).
    placeName (pitchName, knobRowArea.getY() + knobRowArea.getHeight() / 2 + rh (0.033f) - nameH / 2);
    // Centres the name on its row: a row at y = 100 with height 30 and nameH = 26 gives 100 + 15 -
    // 13 = 102.
    for (int i = 0; i < 6; ++i)
        placeName (octName + i, centredRows[i]->getY() + centredRows[i]->getHeight() / 2 - nameH / 2);
    // "All" has no step row of its own, so it hangs from the LED row. It has to be placed before
    // the arrows, which take their span from it.
    placeName (allName, ledRowArea.getY() + rh (0.065f));

    // Shift arrows above the row names.
    const int spanLeft = rowNameAreas[allName].getX();
    const int s = pairAreas[allName].getRight() - spanLeft;
    const int arrowTop = truncatedFraction (frameArea.getHeight(), 0.065f);
    const int arrowBottom = rowNameAreas[allName].getY() - atLeast1 (rh (0.035f));
    // A width despite its name: the larger half of the span. With s = 57 it is 29; an inset of 4
    // then puts the arrows at 4 to 29 and 29 to 54 from the span's left edge.
    const int arrowH = s - truncatedFraction (s, 0.5f);
    const int inset = juce::jmin (arrowH, atLeast1 (rw (0.008f)));
    extraArea1 = nonNegative (spanLeft + inset, arrowTop, arrowH - inset, arrowBottom - arrowTop);
    extraArea2 = nonNegative (extraArea1.getRight(), arrowTop, arrowH - inset, arrowBottom - arrowTop);

    // Side panel.
    const int sideW = sideArea.getWidth();
    const int cx = m + rw (0.01f);
    const int c = juce::jmax (0, sideW - 2 * rw (0.01f));
    const int ch = rh (0.068f);
    const int b = atLeast1 (truncatedFraction (sideW, 0.03f));

    captionAreas[directionCaption] = nonNegative (cx, rh (0.06f), c, ch);
    // The minimum height of 2 leaves one pixel for each of the two button rows, since the
    // direction row truncates half its height.
    directionArea = nonNegative (cx, captionAreas[directionCaption].getBottom() + atLeast1 (rh (0.03f)), c,
                                 juce::jmax (2, rh (0.16f)));

    // Reduces to c / 2 minus a gap, because cx cancels out. With sideW = 210 and c = 206 it is 103
    // - 10 = 93, which leaves 20 pixels between the left and right columns.
    const int halfW = (cx + c / 2 - atLeast1 (truncatedFraction (sideW, 0.05f))) - cx;
    const int captionY = directionArea.getBottom() + rh (0.043f);
    captionAreas[startCaption] = nonNegative (cx, captionY, halfW, ch);
    captionAreas[sizeCaption] = nonNegative (cx + c - halfW, captionY, halfW, ch);

    const int boxW = halfW - 2 * b;
    const int boxY = captionAreas[startCaption].getBottom() + atLeast1 (rh (0.03f));
    boxAreas[startBox] = nonNegative (cx + b, boxY, boxW, ch);
    const auto& sizeCap = captionAreas[sizeCaption];
    // Centring gives the same inset b as the start box has: for halfW = 93 and b = 6, boxW is 81
    // and the offset is 46 - 40 = 6.
    boxAreas[sizeBox] = nonNegative (sizeCap.getX() + sizeCap.getWidth() / 2 - boxW / 2, boxY, boxW, ch);

    captionAreas[gateCaption] = nonNegative (cx, boxAreas[startBox].getBottom() + atLeast1 (rh (0.035f)), halfW, ch);
    boxAreas[gateBox] = nonNegative (cx + b, captionAreas[gateCaption].getBottom() + atLeast1 (rh (0.03f)), boxW, ch);

    const int pushH = rh (0.073f);
    // ReStart and ReSync use the right column beside the gate caption and box, stacked without a
    // gap.
    restartArea = nonNegative (sizeCap.getX(), captionAreas[gateCaption].getY() + atLeast1 (rh (0.01f)), halfW, pushH);
    resyncArea = nonNegative (sizeCap.getX(), restartArea.getBottom(), halfW, pushH);

    captionAreas[repeatDivCaption] = nonNegative (cx, boxAreas[gateBox].getBottom() + atLeast1 (rh (0.035f)), c, ch);
    repeatDivArea = bottomSideControl (cx + b, captionAreas[repeatDivCaption].getBottom(), c - 2 * b, ch);
}

void Orvanta_SeqPanel_M5816Seq::resized()
{
    updateLayout();
    // The areas must be fresh before this point. Only children held by this class are listed; the
    // ones the base class owns, such as the knob row, are left to the call after it.
    place ({ { &veloRow, veloRowArea },
             { &countRow, countRowArea },
             { &behaviourRow, behaviourRowArea },
             { &slideRow, slideRowArea },
             { &skipRow, skipRowArea },
             { &directionRow, directionArea },
             { &repeatDivRow, repeatDivArea },
             { &restartButton, restartArea },
             { &resyncButton, resyncArea } });
    placeColumnPageChildren();
}
