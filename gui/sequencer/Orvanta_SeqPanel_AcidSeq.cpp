/*
 * Builds the page of a sixteen-step sequencer, binds its controls to "acid_" parameters and works
 * out where they go. The constructor leaves the wiring to inherited helpers, feeding them the text
 * tables below, which are matched by position to the enums of the class. On a resize, updateLayout
 * first computes the areas, many of them from the bottom edge of the area above, and only then are
 * the children moved into them.
 */
#include "gui/sequencer/Orvanta_SeqPanel_AcidSeq.h"

#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;

namespace
{
// Indexed by RowName, as is rowGroups, while titleTexts is indexed by Title; reordering an enum
// means reordering its tables too.
const char* const rowNameTexts[] = { "Pitch", "Oct", "Acc", "Slide", "On/Off", "All" };
const char* const rowGroups[] = { "acid_pitch", "acid_oct", "acid_acc", "acid_slide", "acid_onoff", "acid_all" };
const char* const titleTexts[] = { "Direction", "Start", "Size", "Velo", "Gate", "Acc Level" };

// In the order of the Box enum from veloBox on; startBox and sizeBox have no entry here.
const Orvanta_SeqPanel_Base::NumberBoxBinding boxBindings[] = {
    { "acid_velo", "velo", "velocity value of non-accent step" },
    { "acid_gate", "gate", "gate time,  actual gate length = global clock * gate" },
    { "acid_acclevel", "acclev", "velocity of accent step = base velo + (127 - base velo)* acc level" },
};
} // namespace

Orvanta_SeqPanel_AcidSeq::Orvanta_SeqPanel_AcidSeq (WymParameterState& state,
                                                    juce::Button::Listener* commandListener,
                                                    juce::Value stepPosition)
{
    addShiftArrows (commandListener);

    addStepRow (knobRow, state, "acid_pitch_step");
    addStepRow (octaveRow, state, "acid_oct_step");
    addStepRow (lockRow, state, "acid_lock_step");
    addStepLights (ledRow, stepPosition);

    // Must exist before the first resized(), because place() dereferences the pointer it is given
    // for this row.
    directionRow = std::make_unique<Orvanta_SeqPanel_SeqDirPanel1> (1000);
    addAndMakeVisible (*directionRow);
    directionRow->attachToParameter (state, "acid_direction");

    addStepRow (accentRow, state, "acid_acc_step");
    addStepRow (slideRow, state, "acid_slide_step");
    addStepRow (onOffRow, state, "acid_onoff_step");

    addControlGroups (commandListener, state, { rowNameTexts, rowGroups, titleTexts, "acid", boxBindings },
                      { &knobRow, &octaveRow, &accentRow, &slideRow, &onOffRow, &ledRow, &lockRow },
                      { &accentRow, &slideRow, &onOffRow });
}

void Orvanta_SeqPanel_AcidSeq::refreshSelectors()
{
    directionRow->refreshSelection();
}

void Orvanta_SeqPanel_AcidSeq::setScaleMap (const juce::String& scaleMapText)
{
    knobRow.setScaleMap (scaleMapText);
}

void Orvanta_SeqPanel_AcidSeq::updateLayout()
{
    // Frames.
    const auto [w, h, m] = layOutStepsFrame();
    // The side column takes what the frame leaves on the left. For a 1000 x 400 panel, m is 5 and
    // frameX 149, so sideArea starts at x 5 and is 139 wide and 390 high.
    const int innerH = h - 2 * m;
    const int frameX = frameArea.getX();
    const int sideX = juce::jmin (frameX - m, m);
    sideArea = nonNegative (sideX, m, (frameX - m) - sideX, innerH);

    // Step rows.
    const int rowX = stepRowsX();
    const int rowW = stepRowsWidth();
    // Each row hangs from the one above, so a changed height moves everything below it. At height
    // 400 (innerH 390) the LED row is at y 28 with height 16, the knob row at 55 with 112, the
    // octave row at 184 with 28, and the three cell rows, 29 high, at 226, 263 and 300.
    ledRowArea = nonNegative (rowX, truncatedFraction (innerH, 0.074f), rowW, truncatedFraction (innerH, 0.043f));
    knobRowArea = nonNegative (rowX, ledRowArea.getBottom() + atLeast1 (rh (0.028f)), rowW, rh (0.28f));
    octRowArea = nonNegative (rowX, knobRowArea.getBottom() + atLeast1 (rh (0.043f)), rowW, rh (0.07f));
    const int gridH = rh (0.073f);
    const int gridGap = atLeast1 (rh (0.02f));
    accRowArea = nonNegative (rowX, octRowArea.getBottom() + atLeast1 (rh (0.036f)), rowW, gridH);
    slideRowArea = nonNegative (rowX, accRowArea.getY() + gridGap + gridH, rowW, gridH);
    onOffRowArea = nonNegative (rowX, accRowArea.getY() + 2 * (gridGap + gridH), rowW, gridH);
    const int lockBottom = rh (0.937f);
    // The cap keeps the lock row from starting below lockBottom; when the rows above use up the
    // space, its height falls to 0. At height 400 it runs from 343 to 375.
    const int lockY = juce::jmin (lockBottom, onOffRowArea.getBottom() + atLeast1 (rh (0.035f)));
    lockRowArea = nonNegative (rowX, lockY, rowW, lockBottom - lockY);

    // Row names and randomise/clear pairs, centred on their rows; "All" at the LED row.
    const juce::Rectangle<int>* namedRows[] = { &knobRowArea, &octRowArea, &accRowArea, &slideRowArea, &onOffRowArea };
    const int nameX = frameX + rw (0.0042f);
    const int nameW = rw (0.0325f);
    const int nameH = truncatedFraction (octRowArea.getHeight(), 0.75f);
    const int pairX = nameX + nameW + rw (0.0017f);
    const int pairRight = rowX - atLeast1 (rw (0.0037f));
    const int pairH = truncatedFraction (octRowArea.getHeight(), 0.78f);
    const int allY = ledRowArea.getY() + atLeast1 (rh (0.03f));

    // namedRows has five entries, so the test for allName also keeps the index in range; allName
    // must stay the last name.
    for (int i = 0; i < numRowNames; ++i)
    {
        const bool all = i == allName;
        rowNameAreas[static_cast<size_t> (i)] = nonNegative (nameX, all ? allY : centredOn (*namedRows[i], nameH), nameW, nameH);
        pairAreas[static_cast<size_t> (i)] = nonNegative (pairX, all ? allY : centredOn (*namedRows[i], pairH),
                                                          pairRight - pairX, pairH);
    }

    // Side column.
    const int inset = rw (0.01f);
    const int cx = sideArea.getX() + inset;
    const int cw = sideArea.getWidth() - 2 * inset;
    const int t = rh (0.069f);
    const int sideW = sideArea.getWidth();

    captionAreas[directionTitle] = nonNegative (cx, rh (0.06f), cw, t);
    directionArea = nonNegative (cx, captionAreas[directionTitle].getBottom() + atLeast1 (rh (0.03f)), cw,
                                 juce::jmax (2, rh (0.159f)));

    // Two equal columns with a gap between them. With cw 119 and sideW 139, halfW is 59 - 6 = 53
    // and boxW 53 - 2 * 4 = 45.
    const int halfW = cw / 2 - atLeast1 (truncatedFraction (sideW, 0.05f));
    const int boxInset = atLeast1 (truncatedFraction (sideW, 0.03f));
    const int boxW = halfW - 2 * boxInset;
    const int rightTitleX = cx + cw - halfW;

    // Places two captions side by side with a number box under each. The box row hangs from the
    // left caption, which is why the captions are set first.
    auto placePair = [&] (Title leftTitle, Title rightTitle, Box leftBox, Box rightBox, int titleY)
    {
        captionAreas[leftTitle] = nonNegative (cx, titleY, halfW, t);
        captionAreas[rightTitle] = nonNegative (rightTitleX, titleY, halfW, t);
        const int boxY = captionAreas[leftTitle].getBottom() + atLeast1 (rh (0.03f));
        boxAreas[leftBox] = nonNegative (cx + boxInset, boxY, boxW, t);
        boxAreas[rightBox] = nonNegative (rightTitleX + halfW / 2 - boxW / 2, boxY, boxW, t);
    };

    placePair (startTitle, sizeTitle, startBox, sizeBox, directionArea.getBottom() + rh (0.043f));
    // Reads the start box's area, so it has to follow the call that places that box.
    placePair (veloTitle, gateTitle, veloBox, gateBox, boxAreas[startBox].getBottom() + atLeast1 (rh (0.035f)));

    captionAreas[accLevelTitle] = nonNegative (cx, boxAreas[veloBox].getBottom() + atLeast1 (rh (0.035f)), cw, t);
    const int accInset = atLeast1 (truncatedFraction (sideW, 0.1f));
    // May come out lower than t, since the helper cuts the box off at its bottom limit.
    boxAreas[accLevelBox] = bottomSideControl (cx + accInset, captionAreas[accLevelTitle].getBottom(),
                                               cw - 2 * accInset, t);

    // Shift arrows, centred on the lock row under the row names.
    const int p = atLeast1 (rw (0.008f));
    // If the column is too narrow, arrowsLeft falls back to pairRight and k becomes 0, giving
    // arrows of no width instead of negative ones.
    const int arrowsLeft = juce::jmin (pairRight, nameX);
    const int k = juce::jmax (0, pairRight - 2 * p - arrowsLeft);
    // Half of k, rounded up: 46 gives 23 and 47 gives 24. The extra pixel of an odd k falls into
    // the right margin p.
    const int arrowW = k - truncatedFraction (k, 0.5f);
    const int arrowH = rh (0.055f);
    const int arrowY = lockRowArea.getY() + lockRowArea.getHeight() / 2 - arrowH / 2;
    extraArea1 = nonNegative (arrowsLeft + p, arrowY, arrowW, arrowH);
    extraArea2 = nonNegative (arrowsLeft + p + arrowW, arrowY, arrowW, arrowH);
}

void Orvanta_SeqPanel_AcidSeq::resized()
{
    // Has to come first, as the placements below copy the rectangles it fills in.
    updateLayout();
    place ({ { &accentRow, accRowArea },
             { &slideRow, slideRowArea },
             { &onOffRow, onOffRowArea },
             { &lockRow, lockRowArea },
             { directionRow.get(), directionArea } });
    placeColumnPageChildren();
}
