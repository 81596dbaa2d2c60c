/*
 * Builds the sequencer page with sixteen step cells in two blocks of eight and a left column of
 * selectors, number boxes and ReStart/ReSync buttons. Its constructor binds the step units,
 * selectors and boxes to "dark_..." parameters and gives the units one shared knob-range Value,
 * from which they work out their note labels. The running step arrives through another Value and
 * lights a unit's LED while the page is enabled. On a resize, updateLayout computes the rectangles
 * first; resized then hands them to the children, and paint outlines three of them.
 */
#include "gui/sequencer/Orvanta_SeqPanel_DarkSeq.h"

#include "gui/lookandfeel/Orvanta_CLAF_Knobs.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_Leds.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;

namespace
{
using Edges = juce::Button::ConnectedEdgeFlags;

// The texts and tooltips match by index. The first text also tells setButtonTexts which kind of
// row it is dealing with, so rewording "On" or "Cont" means changing the comparison there as well.
const juce::StringArray onOffSkipTexts { "On", "Off", "Skip" };
const juce::StringArray onOffSkipTooltips { "this step will be triggered normally", "this step will not be triggered",
                                            "this step will be skipped" };
const juce::StringArray contJumpStopTexts { "Cont", "Jump", "Stop" };
const juce::StringArray contJumpStopTooltips {
    "sequencer will continue running normally",
    "active 'jump' button is 1 = return to start,  more than 2 = running between both ends of 'jump'",
    "sequencer will stop running here"
};

// Both button rows of a step start from these settings. Radio group and connected edges are not
// set here; they come from setButtonTexts, which a row therefore needs even when it keeps the
// On/Off/Skip texts.
Orvanta_RadioSelectorRow::Settings stepButtonSettings()
{
    const auto accent = Orvanta_Palette::seqAccentColour();

    Orvanta_RadioSelectorRow::Settings s;
    s.texts = onOffSkipTexts;
    s.tooltips = onOffSkipTooltips;
    s.colours = { accent, Orvanta_Palette::seqAccentTintColour(), Orvanta_Palette::backgroundColour(),
                  accentAlpha (0x99) };
    s.buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_DarkSeqStepButton>();
    s.buttonCursor = juce::MouseCursor::PointingHandCursor;
    s.sliderCarriesParameterId = true;
    s.initialSelection = Orvanta_RadioSelectorRow::InitialSelection::atAttach;
    s.layout = [] (Orvanta_RadioSelectorRow::Layout& l)
    {
        // c is the height of one button, and the start is chosen so that the middle button sits on
        // the centre of the row. With l.h = 100, c is 33 and the column starts at 50 - 16 - 33 =
        // 1, so three buttons end at 100.
        const int c = truncatedFraction (l.h, 0.332f);
        l.inColumn (l.h / 2 - c / 2 - c, c);
    };
    return s;
}

// The flat selector rows of the left column light their value once bound;
// their buttons are centred in a row, each a fraction of the width wide.
Orvanta_RadioSelectorRow::Settings flatRowSettings (juce::StringArray texts, juce::StringArray tooltips, int group,
                                                    Orvanta_RadioSelectorRow::LayoutRule layout)
{
    auto s = Orvanta_RadioSelectorRow::flatAccentSettings (std::move (texts), std::move (tooltips), group);
    s.initialSelection = Orvanta_RadioSelectorRow::InitialSelection::atAttach;
    s.layout = layout;
    return s;
}

// Three buttons of 0.32 take 0.96 of the row's width; the remaining 0.04 is the margin around
// them. A fourth button would not fit with this fraction.
void centredThirds (Orvanta_RadioSelectorRow::Layout& l)
{
    l.centredInRow (0.32f);
}

Orvanta_RadioSelectorRow::Settings knobRangeSettings()
{
    // Five buttons of 0.199 take 0.995 of the width, which is why this row has its own rule in
    // place of centredThirds.
    auto s = flatRowSettings ({ "1oct", "2oct", "3oct", "4oct", "5oct" },
                              { "octave range of each step knob (1 to 5 octave)" }, 1005,
                              [] (Orvanta_RadioSelectorRow::Layout& l) { l.centredInRow (0.199f); });
    s.buttonName = "knobrange";
    return s;
}

// Indexed by the Caption values that updateLayout uses for captionAreas: placeEach gives label i
// the area i, so reordering this table without the enum puts texts over the wrong controls.
const char* const captionTexts[] = { "Direction 1-8", "Direction 9-16", "Transp 1-8", "Transp 9-16",
                                     "Velo",          "Gate",           "Knob Range" };
// Runs parallel to groupLabelTexts. Entries 0 to 2 belong to the top block, 3 to 5 to the bottom
// block, and the last one acts on "dark_all"; updateLayout places groups by the same indices.
const char* const groupNames[] = { "dark_pitch1", "dark_button1_1", "dark_button2_1", "dark_pitch2",
                                   "dark_button1_2", "dark_button2_2", "dark_all" };
const char* const groupLabelTexts[] = { "Pitch", "Button1", "Button2", "Pitch", "Button1", "Button2", "All" };
} // namespace

//==============================================================================
WymDarkSeq_StepButton::WymDarkSeq_StepButton() : Orvanta_RadioSelectorRow (stepButtonSettings()) {}

// Besides the texts, this switches the row's radio group, joined edges and tooltips, chosen by the
// first text alone. A list starting with anything but "On" or "Cont" changes the texts and leaves
// the other three as they were.
void WymDarkSeq_StepButton::setButtonTexts (const juce::StringArray& texts)
{
    Orvanta_RadioSelectorRow::setButtonTexts (texts);

    if (texts[0] == "On")
    {
        setRadioGroup (onOffSkipGroup);
        // This kind of row stands on the left of a step, so its top and bottom buttons are joined
        // on the right, towards the neighbouring row. The "Cont" row mirrors this with joins on
        // the left. The middle button is joined to the ones above and below it.
        setConnectedEdges ({ Edges::ConnectedOnRight | Edges::ConnectedOnBottom,
                             Edges::ConnectedOnTop | Edges::ConnectedOnBottom,
                             Edges::ConnectedOnRight | Edges::ConnectedOnTop });
        setButtonTooltips (onOffSkipTooltips);
    }
    else if (texts[0] == "Cont")
    {
        setRadioGroup (contJumpStopGroup);
        setConnectedEdges ({ Edges::ConnectedOnLeft | Edges::ConnectedOnBottom,
                             Edges::ConnectedOnTop | Edges::ConnectedOnBottom,
                             Edges::ConnectedOnLeft | Edges::ConnectedOnTop });
        setButtonTooltips (contJumpStopTooltips);
    }
}

//==============================================================================
WymDarkSeq_SeqDirButton::WymDarkSeq_SeqDirButton()
    : Orvanta_RadioSelectorRow (flatRowSettings ({ ">", "<", "?" },
                                                 { "running direction : forward,   e.g. 1>2>3>...",
                                                   "running direction : backward,   e.g. 3>2>1>...",
                                                   "running direction : random,   e.g. 7>1>5>4..." },
                                                 1001, centredThirds))
{
}

WymDarkSeq_TranspButton::WymDarkSeq_TranspButton()
    : Orvanta_RadioSelectorRow (flatRowSettings ({ "-1", "0", "+1" }, {}, 1001, centredThirds))
{
}

WymDarkSeq_KnobRangeButton::WymDarkSeq_KnobRangeButton() : Orvanta_RadioSelectorRow (knobRangeSettings()) {}

//==============================================================================
WymDarkSeq_StepUnit::WymDarkSeq_StepUnit()
{
    configureStepKnob (sharedLookAndFeel<Orvanta_CLAF_Knob2>(), "pitch value of this step");

    addAndMakeVisible (knob);
    addAndMakeVisible (noteLabel);

    addAndMakeVisible (button1Row);
    addAndMakeVisible (button2Row);
    // Needed for button1Row too, although it already has these texts: this call is what gives the
    // row its radio group and edges. It happens in the constructor, before attachToParameters
    // binds the rows.
    button1Row.setButtonTexts (onOffSkipTexts);
    button2Row.setButtonTexts (contJumpStopTexts);

    const auto accent = Orvanta_Palette::seqAccentColour();

    Orvanta_Controls::setInitialText (stepNumberLabel, "1");
    // The number and the LED label are display only; with clicks off, mouse events over them go to
    // what lies behind.
    stepNumberLabel.setInterceptsMouseClicks (false, false);
    stepNumberLabel.setJustificationType (juce::Justification::centred);
    stepNumberLabel.setColour (juce::Label::textColourId, accent);
    stepNumberLabel.setColour (juce::Label::backgroundColourId, accentAlpha (0x00));
    addAndMakeVisible (stepNumberLabel);

    Orvanta_Controls::setInitialText (ledLabel, "1");
    ledLabel.setLookAndFeel (&sharedLookAndFeel<WymCLAF_StepLed>());
    ledLabel.setInterceptsMouseClicks (false, false);
    ledLabel.setJustificationType (juce::Justification::centred);
    ledLabel.setColour (juce::Label::textColourId, accentAlpha (0x19));
    ledLabel.setColour (juce::Label::backgroundColourId, accentAlpha (0x4C));
    addAndMakeVisible (ledLabel);

    knobRange.addListener (this);
    // Opaque tells JUCE not to repaint the page behind this unit, so the unit has to cover its
    // whole bounds when it paints.
    setOpaque (true);
}

// The LED label does not own its shared look-and-feel, so the pointer is cleared while both still
// exist.
WymDarkSeq_StepUnit::~WymDarkSeq_StepUnit()
{
    knobRange.removeListener (this);
    ledLabel.setLookAndFeel (nullptr);
}

// stepIndex counts from 0 and the parameter IDs from 1: index 0 binds "dark_button1_step1" and
// "dark_button2_step1". The caller builds pitchId itself and must pass the one for the same step.
void WymDarkSeq_StepUnit::attachToParameters (WymParameterState& state, const juce::String& pitchId,
                                              int stepIndex)
{
    attachToParameter (state, pitchId);
    button1Row.attachToParameter (state, "dark_button1_step" + juce::String (stepIndex + 1));
    button2Row.attachToParameter (state, "dark_button2_step" + juce::String (stepIndex + 1));
}

void WymDarkSeq_StepUnit::setStepNumber (int number)
{
    stepNumberLabel.setText (juce::String (number), juce::dontSendNotification);
}

// The state is shown through the text colour alone; the background keeps its constructor value.
// The off colour equals the one set in the constructor, so a new unit already looks unlit.
void WymDarkSeq_StepUnit::setLedOn (bool on)
{
    ledOn = on;
    ledLabel.setColour (juce::Label::textColourId, on ? Orvanta_Palette::seqAccentColour() : accentAlpha (0x19));
}

// referTo makes knobRange share the source of the given Value, so later range changes reach
// valueChanged. The explicit trigger refreshes the label for the range in force now, also when the
// source was already the same.
void WymDarkSeq_StepUnit::setKnobRangeValue (const juce::Value& range)
{
    knobRange.referTo (range);
    triggerAsyncUpdate();
}

void WymDarkSeq_StepUnit::refreshSelectors()
{
    button1Row.refreshSelection();
    button2Row.refreshSelection();
}

// Scales the floored knob value so that 59 reaches the top semitone of the range, 12 * range + 11.
// With range 0 a knob at 59 gives 11, with range 4 it gives 59. In between, the integer division
// drops the fraction: 30 at range 1 is 30 * 23 / 59 = 11.
int WymDarkSeq_StepUnit::semitonesFor (double knobValue, int range) noexcept
{
    const int v = static_cast<int> (std::floor (knobValue));
    return (v * (12 * range + 11)) / 59;
}

// A zero-based range index: 0 stands for one octave, 4 for five. The Value is read through its
// text, and the clamp keeps numbers outside 0 to 4 from stretching the scale in semitonesFor.
int WymDarkSeq_StepUnit::getKnobRange() const
{
    return juce::jlimit (0, 4, knobRange.toString().getIntValue());
}

void WymDarkSeq_StepUnit::handleAsyncUpdate()
{
    refreshNoteLabel (static_cast<double> (semitonesFor (knob.getValue(), getKnobRange())));
}

// Schedules the label refresh instead of doing it here, so several changes arriving before the
// message loop runs end in one call of handleAsyncUpdate, which reads the latest knob and range.
void WymDarkSeq_StepUnit::valueChanged (juce::Value&)
{
    triggerAsyncUpdate();
}

void WymDarkSeq_StepUnit::placeOtherChildren()
{
    button1Row.setBounds (button1Area);
    button2Row.setBounds (button2Area);
    stepNumberLabel.setBounds (stepNumberArea);
    ledLabel.setBounds (ledArea);
}

// Works downwards: knob, note label under it, then the button rows in the remaining height; step
// number and LED go left of the knob. For 80 x 210 the knob is at x 25, 55 wide and 81 high, the
// label spans y 85 to 103, and the buttons start at y 117.
void WymDarkSeq_StepUnit::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();

    const int knobX = truncatedFraction (w, 0.32f);
    knobArea = nonNegative (knobX, 0, w - knobX, h - truncatedFraction (h, 0.615f));
    const int mx = juce::jmax (1, roundedFraction (w, 0.085f));
    labelArea = nonNegative (knobArea.getX() + mx, knobArea.getBottom() + juce::jmax (1, roundedFraction (h, 0.02f)),
                             knobArea.getWidth() - 2 * mx, roundedFraction (h, 0.088f));

    // The jmin keeps the top of the buttons inside a very low unit, so their height h - top
    // shrinks to zero and does not turn negative.
    const int top = juce::jmin (h, labelArea.getBottom() + juce::jmax (1, roundedFraction (h, 0.065f)));
    const int half = truncatedFraction (w, 0.5f);
    button1Area = nonNegative (1, top, half - 1, h - top);
    button2Area = nonNegative (half, top, half - 1, h - top);

    const int numberRight = labelArea.getX() - juce::jmax (1, roundedFraction (w, 0.05f));
    const int numberTop = juce::jmin (truncatedFraction (knobArea.getHeight(), 0.88f), labelArea.getBottom());
    stepNumberArea = nonNegative (1, numberTop, numberRight - 1, labelArea.getBottom() - numberTop);

    const int numberWidth = stepNumberArea.getWidth();
    // The LED is a square of about two thirds of the number's width: a width of 27 gives 27 - 8 =
    // 19.
    const int side = numberWidth - truncatedFraction (numberWidth, 0.33f);
    ledArea = nonNegative (1, 1, side, side);
}

//==============================================================================
Orvanta_SeqPanel_DarkSeq::Orvanta_SeqPanel_DarkSeq (WymParameterState& state,
                                                    juce::Button::Listener* commandListener,
                                                    juce::Value stepPositionSource, juce::Value darkKnobRange)
{
    // Referring before listening means that taking over the source does not call valueChanged in
    // the middle of construction.
    stepPosition.referTo (stepPositionSource);
    stepPosition.addListener (this);

    for (int i = 0; i < numSteps; ++i)
    {
        auto& unit = stepUnits[static_cast<size_t> (i)];
        unit.setStepNumber (i + 1);
        unit.attachToParameters (state, Orvanta_StepRows::stepId ("dark_pitch_step", i), i);
        unit.setKnobRangeValue (darkKnobRange);
        addAndMakeVisible (unit);
    }

    addCaptions (captions, *captionLook, captionTexts);

    // Half 0 binds the parameters ending in "1", captioned for steps 1-8, and half 1 those ending
    // in "2", for steps 9-16.
    for (int half = 0; half < 2; ++half)
    {
        const auto suffix = juce::String (half + 1);
        addAndMakeVisible (dirSelectors[static_cast<size_t> (half)]);
        dirSelectors[static_cast<size_t> (half)].attachToParameter (state, "dark_direction" + suffix);
        addAndMakeVisible (transpSelectors[static_cast<size_t> (half)]);
        transpSelectors[static_cast<size_t> (half)].attachToParameter (state, "dark_transp" + suffix);
    }

    addAndMakeVisible (knobRangeSelector);
    knobRangeSelector.attachToParameter (state, "dark_knobrange");

    // These boxes are added one by one and not through addStepWindowBoxes, so this page has no
    // step window and updateActiveRange has no rows to dim.
    addNumberBox (veloBox, veloAttachment, { "dark_velo", "velo", "velocity value" }, *numberBoxLook, state);
    addNumberBox (gateBox, gateAttachment, { "dark_gate", "gate", "gate time" }, *numberBoxLook, state);

    addRandomiseClearPairs (rndRstButtons, commandListener, groupNames);
    addRowNames (groupLabels, *groupLabelLook, groupLabelTexts);
    addShiftArrows (commandListener);
    // The final false stacks ReStart above ReSync, which agrees with restartArea and resyncArea in
    // updateLayout.
    addRestartAndResync (restartButton, resyncButton, *pushButtonLook, state, "dark", false);
}

Orvanta_SeqPanel_DarkSeq::~Orvanta_SeqPanel_DarkSeq()
{
    stepPosition.removeListener (this);
}

juce::Array<Orvanta_KnobUnitBase*> Orvanta_SeqPanel_DarkSeq::getKnobUnits()
{
    return Orvanta_StepRows::knobUnitsOf (stepUnits);
}

// Must reach every radio row of the page; a selector added to the page or to a step unit has to be
// added to this chain, or it can keep showing a click that was dropped.
void Orvanta_SeqPanel_DarkSeq::refreshSelectors()
{
    for (auto& unit : stepUnits)
        unit.refreshSelectors();

    dirSelectors[0].refreshSelection();
    transpSelectors[0].refreshSelection();
    dirSelectors[1].refreshSelection();
    transpSelectors[1].refreshSelection();
    knobRangeSelector.refreshSelection();
}

void Orvanta_SeqPanel_DarkSeq::valueChanged (juce::Value&)
{
    updateLeds();
}

void Orvanta_SeqPanel_DarkSeq::enablementChanged()
{
    // Shown again: the position changes made while hidden were dropped.
    updateLeds();
}

// Does nothing while the page is disabled, which spares hidden pages the work on each step.
// enablementChanged makes up for it by reading the current position once the page is enabled
// again.
void Orvanta_SeqPanel_DarkSeq::updateLeds()
{
    if (! isEnabled())
        return;

    Orvanta_StepRows::lightStep (stepUnits, litStep, stepPosition.toString().getIntValue());
}

void Orvanta_SeqPanel_DarkSeq::paint (juce::Graphics& g)
{
    paintFrames (g, { topBlock, bottomBlock, leftColumn });
}

// The order matters: the group areas read stepCells, the third group of a block reads the second
// one's pair area, and the arrows read the allGroup areas. Moving a section up would make it use
// rectangles from the previous layout.
void Orvanta_SeqPanel_DarkSeq::updateLayout()
{
    const auto [w, h, m] = startLayout();

    // Blocks.
    const auto inner = nonNegative (m, m, w - 2 * m, h - 2 * m);
    frameArea = inner;
    const int h0 = inner.getHeight();
    // The blocks take what is right of the first quarter. For a page 1000 wide, m is 5 and the
    // inner width 990, so blockX = 5 + 247 = 252 and blockW = 743. The left column then ends at
    // 247, one margin before the blocks.
    const int blockX = inner.getX() + truncatedFraction (inner.getWidth(), 0.25f);
    const int blockW = inner.getRight() - blockX;
    // Taking away 0.51 leaves each block slightly under half, and the rest becomes the space
    // between them: an inner height of 590 gives 290 per block and 10 between.
    const int blockH = h0 - truncatedFraction (h0, 0.51f);
    topBlock = nonNegative (blockX, inner.getY(), blockW, blockH);
    bottomBlock = nonNegative (blockX, inner.getBottom() - blockH, blockW, blockH);
    leftColumn = nonNegative (inner.getX(), inner.getY(), blockX - m - m, inner.getHeight());

    // Step cells, eight per block.
    const int gap = rw (0.008f);
    auto layOutCells = [&] (const juce::Rectangle<int>& block, int firstStep)
    {
        const int sx = rw (0.007f);
        const int sy = rh (0.038f);
        auto row = nonNegative (block.getX() + sx, block.getY() + sy, block.getWidth() - 2 * sx,
                                block.getHeight() - 2 * sy);
        // Cuts off the strip in which placeGroup later puts the group labels and randomise/clear
        // pairs.
        row.removeFromLeft (truncatedFraction (row.getWidth(), 0.12f));
        // Eight gaps are subtracted although seven lie between the cells; the eighth stays free at
        // the right end. On a page 1000 wide the row is 642 and gap 8, so c = 72 and cells start
        // 80 apart.
        const int c = roundedFraction (row.getWidth() - 8 * gap, 0.125f);

        for (int k = 0; k < 8; ++k)
            stepCells[static_cast<size_t> (firstStep + k)] =
                nonNegative (row.getX() + k * (c + gap), row.getY(), c, row.getHeight());
    };
    layOutCells (topBlock, 0);
    layOutCells (bottomBlock, 8);

    // Left column.
    const int a = rw (0.01f);
    const int t = leftColumn.getX() + a;
    const int u = leftColumn.getWidth() - 2 * a;
    const int d = truncatedFraction (u, 0.47f);
    // hc is the caption height and hs that of a selector row, a tenth more. g1 separates a caption
    // from its control, g2 one pair of controls from the next caption.
    const int hc = rh (0.069f);
    const int sw = d - 2;
    const int hs = truncatedFraction (hc, 1.1f);
    const int g1 = atLeast1 (rh (0.035f));
    const int g2 = atLeast1 (rh (0.053f));
    // Centres a control under its caption, which is d wide: with d = 104 and a width of 102 it
    // starts 1 to the right of the caption's edge.
    auto underCaption = [&] (const juce::Rectangle<int>& caption, int y, int width, int height)
    { return nonNegative (caption.getX() + d / 2 - width / 2, y, width, height); };

    auto placeCaptionPair = [&] (Caption left, Caption right, int y)
    {
        captionAreas[left] = nonNegative (t, y, d, hc);
        captionAreas[right] = nonNegative (t + u - d, y, d, hc);
    };

    placeCaptionPair (direction1Caption, direction2Caption, rh (0.073f));
    const int dirY = captionAreas[direction1Caption].getY() + hs + g1;
    dirAreas[0] = underCaption (captionAreas[direction1Caption], dirY, sw, hs);
    dirAreas[1] = underCaption (captionAreas[direction2Caption], dirY, sw, hs);

    placeCaptionPair (transp1Caption, transp2Caption, dirAreas[0].getY() + hs + g2);
    const int transpY = captionAreas[transp1Caption].getY() + hc + g1;
    transpAreas[0] = underCaption (captionAreas[transp1Caption], transpY, sw, hs);
    transpAreas[1] = underCaption (captionAreas[transp2Caption], transpY, sw, hs);

    placeCaptionPair (veloCaption, gateCaption, transpAreas[0].getY() + hs + g2);
    const int boxInset = rw (0.01f);
    const int boxW = sw - 2 * boxInset;
    const int boxH = hs - 2 * rh (0.009f);
    const int boxY = captionAreas[veloCaption].getY() + hc + g1;
    veloArea = nonNegative (dirAreas[0].getX() + boxInset, boxY, boxW, boxH);
    gateArea = underCaption (captionAreas[gateCaption], boxY, boxW, boxH);

    const int knobRangeRight = truncatedFraction (leftColumn.getHeight(), 0.73f);
    captionAreas[knobRangeCaption] = nonNegative (t, veloArea.getBottom() + atLeast1 (rh (0.045f)), knobRangeRight - t, hc);
    const auto& rangeCaption = captionAreas[knobRangeCaption];
    const int rangeInset = rh (0.01f);
    const int rangeBottom = rh (0.93f);
    // The selector fills the height down to rangeBottom. If the caption already reaches that far,
    // the top is pinned to the limit and the height becomes 0.
    const int rangeY = juce::jmin (rangeBottom, rangeCaption.getBottom() + g1);
    knobRangeArea = nonNegative (rangeCaption.getX() + rangeInset, rangeY, rangeCaption.getWidth() - 2 * rangeInset,
                                 rangeBottom - rangeY);

    const int pushX = rangeCaption.getRight() + rw (0.01f);
    const int pushW = captionAreas[gateCaption].getRight() - pushX;
    const int pushH = rh (0.085f);
    restartArea = nonNegative (pushX, rangeCaption.getY() + atLeast1 (rh (0.01f)), pushW, pushH);
    resyncArea = nonNegative (pushX, restartArea.getY() + pushH, pushW, pushH);

    // Group labels and randomise/clear pairs left of each row of steps.
    const int bw = rw (0.05f);
    const int bh = rh (0.062f);
    // The pair fills the space from the label to just before the block's first step cell, so
    // firstStep must be a step of the same block. With bh = 37 the centred form gives labelY + 18
    // - 17, one pixel below the label's top.
    auto placeGroup = [&] (int group, const juce::Rectangle<int>& block, int labelY, bool centred, int firstStep)
    {
        const int x = block.getX() + rw (0.0055f);
        groupLabelAreas[static_cast<size_t> (group)] = nonNegative (x, labelY, bw, bh);
        const int pairX = x + bw + 1;
        const int pairRight = stepCells[static_cast<size_t> (firstStep)].getX() - atLeast1 (rw (0.01f));
        const int pairY = centred ? labelY + bh / 2 - (bh - 2) / 2 : labelY + 1;
        pairAreas[static_cast<size_t> (group)] = nonNegative (pairX, pairY, pairRight - pairX, bh - 2);
    };

    const std::pair<const juce::Rectangle<int>*, int> blocks[] = { { &topBlock, 0 }, { &bottomBlock, 8 } };
    for (int b = 0; b < 2; ++b)
    {
        const auto& block = *blocks[b].first;
        const int firstStep = blocks[b].second;
        // Three groups per block: 0 to 2 in the top one, 3 to 5 in the bottom one, in the order of
        // groupNames.
        const int first = b * 3;
        placeGroup (first, block, block.getY() + rh (0.05f), false, firstStep);
        placeGroup (first + 1, block, block.getY() + rh (0.17f), true, firstStep);
        placeGroup (first + 2, block, pairAreas[static_cast<size_t> (first + 1)].getBottom() + rh (0.02f), true, firstStep);
    }

    placeGroup (allGroup, topBlock, topBlock.getY() + truncatedFraction (topBlock.getHeight(), 0.76f), true, 0);

    // Shift arrows under the lower row's pairs.
    const int g3 = atLeast1 (rw (0.015f));
    const int spanLeft = groupLabelAreas[allGroup].getX() + g3;
    const int s = pairAreas[allGroup].getRight() - g3 - spanLeft;
    // Rounds half the span up so that both arrows have the same width: a span of 101 gives 51
    // each, and the right arrow ends one pixel past it.
    const int arrowW = s - truncatedFraction (s, 0.5f);
    const int arrowY = bottomBlock.getY() + truncatedFraction (bottomBlock.getHeight(), 0.76f);
    const int arrowH = rh (0.055f);
    extraArea1 = nonNegative (spanLeft, arrowY, arrowW, arrowH);
    extraArea2 = nonNegative (spanLeft + arrowW, arrowY, arrowW, arrowH);
}

void Orvanta_SeqPanel_DarkSeq::resized()
{
    // Has to come first, since the calls below copy the rectangles it has just computed.
    updateLayout();
    placeEach (stepUnits, stepCells);
    placeEach (captions, captionAreas);
    placeEach (dirSelectors, dirAreas);
    placeEach (transpSelectors, transpAreas);
    place ({ { &veloBox, veloArea },             { &gateBox, gateArea },          { &knobRangeSelector, knobRangeArea },
             { &restartButton, restartArea },    { &resyncButton, resyncArea },   { &shiftLeft, extraArea1 },
             { &shiftRight, extraArea2 } });
    placeEach (groupLabels, groupLabelAreas);
    placeEach (rndRstButtons, pairAreas);
}
