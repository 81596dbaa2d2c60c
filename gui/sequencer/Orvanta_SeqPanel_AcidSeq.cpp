#include "gui/sequencer/Orvanta_SeqPanel_AcidSeq.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

const char* const rowNameTexts[] = { "Pitch", "Oct", "Acc", "Slide", "On/Off", "All" };
const char* const rowGroups[] = { "acid_pitch", "acid_oct", "acid_acc", "acid_slide", "acid_onoff", "acid_all" };
const char* const titleTexts[] = { "Direction", "Start", "Size", "Velo", "Gate", "Acc Level" };

struct BoxBinding
{
    const char* parameterId;
    const char* name;
    const char* tooltip;
};

const BoxBinding boxBindings[] = {
    { "acid_start", "step", "start step ( 1 to 16 )" },
    { "acid_size", "step", "step size ( 1 to 16 )" },
    { "acid_velo", "velo", "velocity value of non-accent step" },
    { "acid_gate", "gate", "gate time,  actual gate length = global clock * gate" },
    { "acid_acclevel", "acclev", "velocity of accent step = base velo + (127 - base velo)* acc level" },
};

// y that centres an item of height itemHeight on a row (integer halving).
int centredOn (const juce::Rectangle<int>& row, int itemHeight)
{
    return row.getY() + row.getHeight() / 2 - itemHeight / 2;
}
} // namespace

Orvanta_SeqPanel_AcidSeq::Orvanta_SeqPanel_AcidSeq (juce::AudioProcessorValueTreeState& state,
                                                    juce::Button::Listener* commandListener,
                                                    juce::Value stepPosition)
{
    const auto accent = Orvanta_Palette::seqAccentColour();
    const auto background = Orvanta_Palette::backgroundColour();

    // Shift arrows.
    const std::pair<juce::TextButton*, const char*> arrows[] = { { &shiftLeft, "<" }, { &shiftRight, ">" } };
    for (const auto& [arrow, text] : arrows)
    {
        const bool left = arrow == &shiftLeft;
        addAndMakeVisible (*arrow);
        if (commandListener != nullptr)
            arrow->addListener (commandListener);
        arrow->setLookAndFeel (&arrowLook);
        arrow->setButtonText (text);
        arrow->setComponentID (left ? "shiftStepValues_left" : "shiftStepValues_right");
        arrow->setTooltip (left ? "shifting step values left" : "shifting step values right");
        arrow->setColour (juce::TextButton::buttonOnColourId, background);
        arrow->setColour (juce::TextButton::buttonColourId, accent);
        arrow->setColour (juce::TextButton::textColourOnId, background);
        arrow->setColour (juce::TextButton::textColourOffId, accent);
    }

    auto stepId = [] (const char* prefix, int step) { return juce::String (prefix) + juce::String (step + 1); };

    addAndMakeVisible (knobRow);
    for (int i = 0; i < Orvanta_StepRows::numSteps; ++i)
        knobRow.attachStep (state, stepId ("acid_pitch_step", i), i);

    addAndMakeVisible (octaveRow);
    for (int i = 0; i < Orvanta_StepRows::numSteps; ++i)
        octaveRow.attachStep (state, stepId ("acid_oct_step", i), i);

    addAndMakeVisible (lockRow);
    for (int i = 0; i < Orvanta_StepRows::numSteps; ++i)
        lockRow.attachStep (state, stepId ("acid_lock_step", i), i);

    addAndMakeVisible (ledRow);
    ledRow.setPositionValue (stepPosition);

    directionRow = std::make_unique<Orvanta_SeqPanel_SeqDirPanel1> (1000);
    addAndMakeVisible (*directionRow);
    directionRow->attachToParameter (state, "acid_direction");

    const std::pair<Orvanta_SeqPanel_Grid16*, const char*> grids[] = {
        { &accentRow, "acid_acc_step" }, { &slideRow, "acid_slide_step" }, { &onOffRow, "acid_onoff_step" } };
    for (const auto& [grid, prefix] : grids)
    {
        addAndMakeVisible (*grid);
        for (int i = 0; i < Orvanta_StepRows::numSteps; ++i)
            grid->attachStep (state, stepId (prefix, i), i);
    }

    for (int i = 0; i < numRowNames; ++i)
    {
        auto& label = rowNames[static_cast<size_t> (i)];
        addAndMakeVisible (label);
        label.setLookAndFeel (&rowNameLook);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, accentAlpha (0xBF));
        label.setText (rowNameTexts[i], juce::dontSendNotification);
    }

    for (int i = 0; i < numRowNames; ++i)
    {
        auto& pair = randomiseClearPairs[static_cast<size_t> (i)];
        addAndMakeVisible (pair);
        pair.setupGroup (commandListener, rowGroups[i]);
    }

    for (int i = 0; i < numTitles; ++i)
    {
        auto& label = titles[static_cast<size_t> (i)];
        addAndMakeVisible (label);
        label.setLookAndFeel (&titleLook);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, accentAlpha (0xE6));
        label.setColour (juce::Label::backgroundColourId, accentAlpha (0x91));
        label.setText (titleTexts[i], juce::dontSendNotification);
    }

    for (int i = 0; i < numBoxes; ++i)
    {
        auto& box = numberBoxes[static_cast<size_t> (i)];
        addAndMakeVisible (box);
        box.setLookAndFeel (&numberBoxLook);
        box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        box.setRotaryParameters (pi * 1.3f, pi * 2.7f, true);
        box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        box.setName (boxBindings[i].name);
        box.setTooltip (boxBindings[i].tooltip);
        box.setColour (juce::Slider::backgroundColourId, background);
        box.setColour (juce::Slider::textBoxOutlineColourId, accentAlpha (0xCC));
        box.setColour (juce::Slider::textBoxTextColourId, accent);
    }

    followStepRangeBoxes (numberBoxes[startBox], numberBoxes[sizeBox]);

    for (int i = 0; i < numBoxes; ++i)
    {
        auto& box = numberBoxes[static_cast<size_t> (i)];
        boxAttachments[static_cast<size_t> (i)] =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, boxBindings[i].parameterId, box);
        box.setComponentID (boxBindings[i].parameterId);
    }

    readStepRangeBoxes();
    setOpaque (true);
}

Orvanta_SeqPanel_AcidSeq::~Orvanta_SeqPanel_AcidSeq()
{
    for (auto& attachment : boxAttachments)
        attachment.reset();

    stopFollowingStepRangeBoxes();

    for (auto& box : numberBoxes)
        box.setLookAndFeel (nullptr);
    for (auto& label : titles)
        label.setLookAndFeel (nullptr);
    for (auto& label : rowNames)
        label.setLookAndFeel (nullptr);

    shiftLeft.setLookAndFeel (nullptr);
    shiftRight.setLookAndFeel (nullptr);
}

void Orvanta_SeqPanel_AcidSeq::updateActiveRange()
{
    const int s = stepRangeStart;
    const int z = stepRangeSize;

    knobRow.setActiveRange (s, z);
    octaveRow.setActiveRange (s, z);
    accentRow.setActiveRange (s, z);
    slideRow.setActiveRange (s, z);
    onOffRow.setActiveRange (s, z);
    ledRow.setActiveRange (s, z);
    lockRow.setActiveRange (s, z);
}

juce::Array<Orvanta_KnobUnitBase*> Orvanta_SeqPanel_AcidSeq::getKnobUnits()
{
    juce::Array<Orvanta_KnobUnitBase*> units;

    for (int i = 0; i < Orvanta_StepRows::numSteps; ++i)
        units.add (&knobRow.getUnit (i));

    return units;
}

void Orvanta_SeqPanel_AcidSeq::refreshSelectors()
{
    directionRow->refreshSelection();
}

void Orvanta_SeqPanel_AcidSeq::setCellsInterceptClicks (bool intercept)
{
    accentRow.setCellsInterceptClicks (intercept);
    slideRow.setCellsInterceptClicks (intercept);
    onOffRow.setCellsInterceptClicks (intercept);
}

void Orvanta_SeqPanel_AcidSeq::setScaleMap (const juce::String& scaleMapText)
{
    knobRow.setScaleMap (scaleMapText);
}

void Orvanta_SeqPanel_AcidSeq::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
    g.setColour (accentAlpha (0xD4));
    g.drawRoundedRectangle (frameArea.toFloat(), 4.0f, 1.0f);
    g.drawRoundedRectangle (sideArea.toFloat(), 4.0f, 1.0f);
}

void Orvanta_SeqPanel_AcidSeq::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    auto rw = [w] (float f) { return roundedFraction (w, f); };
    auto rh = [h] (float f) { return roundedFraction (h, f); };
    auto atLeast1 = [] (int v) { return juce::jmax (1, v); };

    // Frames.
    const int m = atLeast1 (rw (0.005f));
    const int innerW = w - 2 * m;
    const int innerH = h - 2 * m;
    const int frameX = innerW - truncatedFraction (innerW, 0.85f);
    frameArea = nonNegative (frameX, m, rw (0.85f) - m, innerH);
    const int sideX = juce::jmin (frameX - m, m);
    sideArea = nonNegative (sideX, m, (frameX - m) - sideX, innerH);

    // Step rows.
    const int rowX = frameX + rw (0.03f) + rw (0.04f);
    const int rowW = frameArea.getWidth() - 2 * rw (0.04f);
    ledRowArea = nonNegative (rowX, truncatedFraction (innerH, 0.074f), rowW, truncatedFraction (innerH, 0.043f));
    knobRowArea = nonNegative (rowX, ledRowArea.getBottom() + atLeast1 (rh (0.028f)), rowW, rh (0.28f));
    octRowArea = nonNegative (rowX, knobRowArea.getBottom() + atLeast1 (rh (0.043f)), rowW, rh (0.07f));
    const int gridH = rh (0.073f);
    const int gridGap = atLeast1 (rh (0.02f));
    accRowArea = nonNegative (rowX, octRowArea.getBottom() + atLeast1 (rh (0.036f)), rowW, gridH);
    slideRowArea = nonNegative (rowX, accRowArea.getY() + gridGap + gridH, rowW, gridH);
    onOffRowArea = nonNegative (rowX, accRowArea.getY() + 2 * (gridGap + gridH), rowW, gridH);
    const int lockBottom = rh (0.937f);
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

    titleAreas[directionTitle] = nonNegative (cx, rh (0.06f), cw, t);
    directionArea = nonNegative (cx, titleAreas[directionTitle].getBottom() + atLeast1 (rh (0.03f)), cw,
                                 juce::jmax (2, rh (0.159f)));

    const int halfW = cw / 2 - atLeast1 (truncatedFraction (sideW, 0.05f));
    const int boxInset = atLeast1 (truncatedFraction (sideW, 0.03f));
    const int boxW = halfW - 2 * boxInset;
    const int rightTitleX = cx + cw - halfW;

    auto placePair = [&] (Title leftTitle, Title rightTitle, Box leftBox, Box rightBox, int titleY)
    {
        titleAreas[leftTitle] = nonNegative (cx, titleY, halfW, t);
        titleAreas[rightTitle] = nonNegative (rightTitleX, titleY, halfW, t);
        const int boxY = titleAreas[leftTitle].getBottom() + atLeast1 (rh (0.03f));
        boxAreas[leftBox] = nonNegative (cx + boxInset, boxY, boxW, t);
        boxAreas[rightBox] = nonNegative (rightTitleX + halfW / 2 - boxW / 2, boxY, boxW, t);
    };

    placePair (startTitle, sizeTitle, startBox, sizeBox, directionArea.getBottom() + rh (0.043f));
    placePair (veloTitle, gateTitle, veloBox, gateBox, boxAreas[startBox].getBottom() + atLeast1 (rh (0.035f)));

    titleAreas[accLevelTitle] = nonNegative (cx, boxAreas[veloBox].getBottom() + atLeast1 (rh (0.035f)), cw, t);
    const int accInset = atLeast1 (truncatedFraction (sideW, 0.1f));
    const int accBottomLimit = rh (0.94f);
    int accY = titleAreas[accLevelTitle].getBottom() + atLeast1 (rh (0.033f));
    int accH = t;
    if (accY + accH > accBottomLimit)
    {
        accY = juce::jmin (accBottomLimit, accY);
        accH = accBottomLimit - accY;
    }
    boxAreas[accLevelBox] = nonNegative (cx + accInset, accY, cw - 2 * accInset, accH);

    // Shift arrows, centred on the lock row under the row names.
    const int p = atLeast1 (rw (0.008f));
    const int arrowsLeft = juce::jmin (pairRight, nameX);
    const int k = juce::jmax (0, pairRight - 2 * p - arrowsLeft);
    const int arrowW = k - truncatedFraction (k, 0.5f);
    const int arrowH = rh (0.055f);
    const int arrowY = lockRowArea.getY() + lockRowArea.getHeight() / 2 - arrowH / 2;
    extraArea1 = nonNegative (arrowsLeft + p, arrowY, arrowW, arrowH);
    extraArea2 = nonNegative (arrowsLeft + p + arrowW, arrowY, arrowW, arrowH);
}

void Orvanta_SeqPanel_AcidSeq::resized()
{
    updateLayout();

    ledRow.setBounds (ledRowArea);
    knobRow.setBounds (knobRowArea);
    octaveRow.setBounds (octRowArea);
    accentRow.setBounds (accRowArea);
    slideRow.setBounds (slideRowArea);
    onOffRow.setBounds (onOffRowArea);
    lockRow.setBounds (lockRowArea);

    for (int i = 0; i < numRowNames; ++i)
    {
        rowNames[static_cast<size_t> (i)].setBounds (rowNameAreas[static_cast<size_t> (i)]);
        randomiseClearPairs[static_cast<size_t> (i)].setBounds (pairAreas[static_cast<size_t> (i)]);
    }

    for (int i = 0; i < numTitles; ++i)
        titles[static_cast<size_t> (i)].setBounds (titleAreas[static_cast<size_t> (i)]);

    for (int i = 0; i < numBoxes; ++i)
        numberBoxes[static_cast<size_t> (i)].setBounds (boxAreas[static_cast<size_t> (i)]);

    directionRow->setBounds (directionArea);
    shiftLeft.setBounds (extraArea1);
    shiftRight.setBounds (extraArea2);
}
