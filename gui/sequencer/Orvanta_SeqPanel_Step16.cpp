/*
 * Assembles the Step16 page: the constructor binds the step rows, side boxes and push buttons to
 * the parameter state, and the layout code divides the page between a wide step area and a narrow
 * side column. A resize first recomputes the rectangles in updateLayout and then moves the
 * children onto them. The tables of texts and parameter IDs are matched by position with the
 * page's enums, so a change of order in one needs the same change in the other.
 */
#include "gui/sequencer/Orvanta_SeqPanel_Step16.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;

namespace
{
Orvanta_RadioSelectorRow::Settings stepButtonSettings()
{
    using B = juce::Button;

    // The eight entries of texts, tooltips and connectedEdges are in value order, which the
    // column-by-column layout turns into the left column from top to bottom, then the right one.
    Orvanta_RadioSelectorRow::Settings s;
    s.texts = { "x1", "x2", "x3", "x4", "M", "S", "<", "R" };
    s.tooltips = { "step behavior : normal",
                   "step behavior : repeat( x2 )",
                   "step behavior : repeat( x3 )",
                   "step behavior : repeat( x4 )",
                   "step behavior : mute",
                   "step behavior : skip",
                   "step behavior : change running direction backward",
                   "step behavior : return to start point" };
    s.radioGroupId = Step16_StepButton::radioGroup;
    // Edges where a button touches a neighbour are marked connected. The outer rows join sideways
    // as well as vertically; the middle rows join only above and below.
    s.connectedEdges = { B::ConnectedOnRight | B::ConnectedOnBottom, B::ConnectedOnTop | B::ConnectedOnBottom,
                         B::ConnectedOnTop | B::ConnectedOnBottom,   B::ConnectedOnRight | B::ConnectedOnTop,
                         B::ConnectedOnLeft | B::ConnectedOnBottom,  B::ConnectedOnTop | B::ConnectedOnBottom,
                         B::ConnectedOnTop | B::ConnectedOnBottom,   B::ConnectedOnLeft | B::ConnectedOnTop };
    s.colours = Orvanta_RadioSelectorRow::accentSelectorColours();
    s.buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_StepButton>();
    s.sliderName = "Seq Dir";
    s.sliderCarriesParameterId = false;
    s.layout = [] (Orvanta_RadioSelectorRow::Layout& l)
    {
        // The grid is placed around the cell's centre. A cell of 50 by 100 gives bw 23 and bh 24,
        // so the columns start at 2 and 25 and the rows at 2, 26, 50 and 74.
        const int bw = truncatedFraction (l.w, 0.475f);
        const int bh = truncatedFraction (l.h, 0.249f);
        l.inGrid (roundedFraction (l.w, 0.5f) - bw, roundedFraction (l.h, 0.5f) - 2 * bh, bw, bh, 4,
                  Orvanta_RadioSelectorRow::GridOrder::columnByColumn);
    };
    return s;
}

// Indexed by Box, so the order here must follow that enum.
const char* const boxCaptionTexts[] = { "Start", "Size", "Velo", "Gate", "Repeat Prob" };

const Orvanta_SeqPanel_Base::NumberBoxBinding boxBindings[] = {
    { "step16_velo", "velo", "velocity value of output midi note" },
    { "step16_gate", "gate", "gate time,  actual gate length = global clock * gate" },
    { "step16_repeatprob", "gate", "triggered probability of repeated step, this param is for step behav x2, x3, x4" },
};

// Both tables are indexed by Caption: entry i names a row and gives the group of its
// randomise/clear pair.
const char* const captionTexts[] = { "Pitch", "Oct", "Behav", "All" };
const char* const captionGroups[] = { "step16_pitch", "step16_oct", "step16_action", "step16_all" };

Orvanta_SeqPanel_LockButtonx16::Settings lockSettings()
{
    const auto accent = Orvanta_Palette::seqAccentColour();

    Orvanta_SeqPanel_LockButtonx16::Settings s;
    s.look = Orvanta_SharedLook::get<WymCLAF_LockButton2>();
    s.buttonOn = accent;
    s.button = accentAlpha (0x3F);
    s.textOn = accent.brighter (0.2f);
    s.textOff = accentAlpha (0x3F);
    return s;
}
} // namespace

//==============================================================================
Step16_StepButton::Step16_StepButton() : Orvanta_RadioSelectorRow (stepButtonSettings()) {}

//==============================================================================
Step16_LockButtonx16::Step16_LockButtonx16() : Orvanta_SeqPanel_LockButtonx16 (lockSettings()) {}

//==============================================================================
Step16_StepLedx16::Step16_StepLedx16()
    : Orvanta_StepLedRow (Orvanta_SharedLook::get<WymCLAF_StepLed2>()),
      onColour (Step16_StepLedUnit::onColour()),
      offColour (Step16_StepLedUnit::offColour())
{
    // With this off, setPositionValue queues no update, so the bars keep the text colour of the
    // unit's constructor, which is neither onColour nor offColour, until the position changes or
    // the row is enabled.
    showOnFollow = false;
}

//==============================================================================
Orvanta_SeqPanel_Step16::Orvanta_SeqPanel_Step16 (WymParameterState& state,
                                                  juce::Button::Listener* commandListener, juce::Value stepPosition)
{
    addShiftArrows (commandListener);

    // The order of these calls does not set the order on the page: the octave row is added after
    // the behaviour row but stands above it, as updateLayout decides.
    addStepRow (knobRow, state, "step16_pitch_step");
    addStepRow (behaviourRow, state, "step16_action_step");
    addStepRow (octaveRow, state, "step16_oct_step");
    addStepRow (lockRow, state, "step16_lock_step");
    addStepLights (ledRow, stepPosition);

    // The LEDs are never dimmed.
    addControlGroups (commandListener, state, { captionTexts, captionGroups, boxCaptionTexts, "step16", boxBindings },
                      { &knobRow, &octaveRow, &behaviourRow, &lockRow });
    // Every press acts once and leaves the button off.
    addRestartAndResync (restartButton, resyncButton, *pushButtonLook, state, "step16", true);
}

void Orvanta_SeqPanel_Step16::refreshStepButtons()
{
    behaviourRow.refreshSelection();
}

// The behaviour selectors are the radio rows of this page, so refreshing them is all that is
// needed when the page is shown again.
void Orvanta_SeqPanel_Step16::refreshSelectors()
{
    refreshStepButtons();
}

// Only computes rectangles and moves no component. Many areas are derived from ones set earlier in
// this method, so the order of the blocks matters.
void Orvanta_SeqPanel_Step16::updateLayout()
{
    const auto [w, h, m] = startLayout();

    // Step area and side column.
    const int innerW = juce::jmax (0, w - 2 * m);
    const int innerH = juce::jmax (0, h - 2 * m);
    // The side part is what 85 percent leaves over, so the rounding remainder falls to it: innerW
    // = 990 gives 990 - 841 = 149.
    const int stepX = innerW - truncatedFraction (innerW, 0.85f);
    const int r85 = rw (0.85f);
    frameArea = nonNegative (stepX, m, r85 - juce::jmin (m, r85), innerH);
    // In a column narrower than two margins the left edge moves back from m, while the width is
    // held at zero or above.
    const int sideX = juce::jmin (m, stepX - m);
    sideArea = nonNegative (sideX, m, stepX - 2 * m, innerH);

    // Step rows.
    const int rowX = stepRowsX();
    const int rowW = stepRowsWidth();
    // From here down each row hangs from the bottom of the one above, so a changed height or gap
    // moves the rows that follow.
    ledRowArea = nonNegative (rowX, truncatedFraction (innerH, 0.07f), rowW, truncatedFraction (innerH, 0.02f));
    knobRowArea = nonNegative (rowX, ledRowArea.getBottom() + atLeast1 (rh (0.025f)), rowW, rh (0.31f));
    const int gap = atLeast1 (rh (0.035f));
    octRowArea = nonNegative (rowX, knobRowArea.getBottom() + gap, rowW, rh (0.05f));
    behaviourRowArea = nonNegative (rowX, octRowArea.getBottom() + gap, rowW, rh (0.308f));
    // The lock row's bottom is fixed and the row takes the height left over. If the rows above
    // already reach past it, lockY stops at lockBottom and the height is 0, not negative.
    const int lockBottom = rh (0.937f);
    const int lockY = juce::jmin (behaviourRowArea.getBottom() + atLeast1 (rh (0.031f)), lockBottom);
    lockRowArea = nonNegative (rowX, lockY, rowW, lockBottom - lockY);

    // Row captions and their randomise/clear pairs.
    const int captionX = stepX + rw (0.004f);
    const int captionW = rw (0.0365f);
    // Caption height follows the octave row: a row of 22 gives lh 27, and pairH below becomes 32.
    const int lh = truncatedFraction (octRowArea.getHeight(), 1.25f);
    rowNameAreas[pitchCaption] = nonNegative (captionX, centredOn (knobRowArea, lh) + rh (0.033f), captionW, lh);
    rowNameAreas[octCaption] = nonNegative (captionX, centredOn (octRowArea, lh), captionW, lh);
    rowNameAreas[behavCaption] = nonNegative (captionX, centredOn (behaviourRowArea, lh), captionW, lh);
    // This caption belongs to no single row, so it gets a fixed height on the page instead of
    // being centred on one.
    rowNameAreas[allCaption] = nonNegative (captionX, rh (0.1f), captionW, lh);

    const int captionRight = captionX + captionW;
    const int pairRight = rowX - m;
    // If the captions reach beyond pairRight, the pair starts at pairRight with width 0 and does
    // not run into the step rows.
    const int pairX = juce::jmin (captionRight, pairRight);
    const int pairH = truncatedFraction (lh, 1.2f);
    for (int i = 0; i < numCaptions; ++i)
        pairAreas[static_cast<size_t> (i)] =
            nonNegative (pairX, centredOn (rowNameAreas[static_cast<size_t> (i)], pairH), pairRight - pairX, pairH);

    // Shift arrows.
    const int arrowsLeft = juce::jmin (captionX, pairRight);
    const int s = atLeast1 (rw (0.008f));
    const int span = juce::jmax (0, pairRight - arrowsLeft - 2 * s);
    // Takes the larger half of the span. For span = 31 each arrow is 16 wide, so the second goes
    // one pixel into the right margin, which s keeps at 1 or more.
    const int arrowW = span - juce::jmin (span, truncatedFraction (span, 0.5f));
    const int arrowY = rh (0.83f);
    const int arrowH = rh (0.065f);
    extraArea1 = nonNegative (arrowsLeft + s, arrowY, arrowW, arrowH);
    extraArea2 = nonNegative (arrowsLeft + s + arrowW, arrowY, arrowW, arrowH);

    // Side column.
    const int sideW = sideArea.getWidth();
    const int rx = sideArea.getX() + rw (0.01f);
    const int rowWidth = juce::jmax (0, sideW - 2 * rw (0.01f));
    const int rowH = rh (0.08f);
    // Half the row less a share of the column's width, which opens a gap between the left and
    // right boxes. With rowWidth 119 and sideW 139, hw is 59 - 6 = 53 and the gap is 13.
    const int hw = juce::jmax (0, rowWidth / 2 - atLeast1 (truncatedFraction (sideW, 0.05f)));
    const int inset = atLeast1 (truncatedFraction (sideW, 0.03f));
    const int bw = juce::jmax (0, hw - 2 * inset);
    const int a = atLeast1 (rh (0.03f));
    const int b = atLeast1 (rh (0.035f));
    const int rightX = rx + rowWidth - hw;

    // Lays out two captions side by side with their boxes below. The left box is set in by inset,
    // the right one centred under its caption.
    auto placePair = [&] (Box left, Box right, int captionY)
    {
        captionAreas[left] = nonNegative (rx, captionY, hw, rowH);
        captionAreas[right] = nonNegative (rightX, captionY, hw, rowH);
        const int boxY = captionY + rowH + a;
        boxAreas[left] = nonNegative (rx + inset, boxY, bw, rowH);
        boxAreas[right] = nonNegative (rightX + hw / 2 - bw / 2, boxY, bw, rowH);
    };

    // The order is fixed: the second call reads the start box's bottom, the repeat caption reads
    // the velocity box's, and the push buttons read the repeat box's.
    placePair (startBox, sizeBox, rh (0.093f));
    placePair (veloBox, gateBox, boxAreas[startBox].getBottom() + b);

    captionAreas[repeatBox] = nonNegative (rx, boxAreas[veloBox].getBottom() + b, rowWidth, rowH);
    const int repeatW = truncatedFraction (bw, 1.8f);
    boxAreas[repeatBox] = nonNegative (rx + rowWidth / 2 - repeatW / 2, captionAreas[repeatBox].getBottom() + a,
                                       repeatW, rowH);

    // The two buttons touch. An odd rowWidth leaves one pixel free at the right: 119 gives two of
    // 59.
    const int pushW = truncatedFraction (rowWidth, 0.5f);
    const int pushH = truncatedFraction (rowH, 1.23f);
    const int pushY = boxAreas[repeatBox].getBottom() + atLeast1 (rh (0.06f));
    restartArea = nonNegative (rx, pushY, pushW, pushH);
    resyncArea = nonNegative (rx + pushW, pushY, pushW, pushH);
}

void Orvanta_SeqPanel_Step16::resized()
{
    // The areas must be fresh before place reads them; otherwise the children would get the
    // rectangles of the former size.
    updateLayout();
    place ({ { &behaviourRow, behaviourRowArea },
             { &lockRow, lockRowArea },
             { &restartButton, restartArea },
             { &resyncButton, resyncArea } });
    placeColumnPageChildren();
}
