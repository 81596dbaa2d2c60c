#include "gui/sequencer/Orvanta_SeqPanel_Step16.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;
using Orvanta_StepRows::numSteps;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

void fillBackground (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

template <typename Cells>
void layOutCells (Cells& cells, int rowWidth, int height)
{
    int i = 0;
    for (auto& cell : cells)
        cell.setBounds (Orvanta_StepRows::cellArea (i++, rowWidth, height));
}

juce::String stepId (const juce::String& prefix, int stepIndex)
{
    return prefix + juce::String (stepIndex + 1);
}

Orvanta_RadioSelectorRow::Settings stepButtonSettings()
{
    using B = juce::Button;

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
    s.connectedEdges = { B::ConnectedOnRight | B::ConnectedOnBottom, B::ConnectedOnTop | B::ConnectedOnBottom,
                         B::ConnectedOnTop | B::ConnectedOnBottom,   B::ConnectedOnRight | B::ConnectedOnTop,
                         B::ConnectedOnLeft | B::ConnectedOnBottom,  B::ConnectedOnTop | B::ConnectedOnBottom,
                         B::ConnectedOnTop | B::ConnectedOnBottom,   B::ConnectedOnLeft | B::ConnectedOnTop };
    s.colours = Orvanta_RadioSelectorRow::accentSelectorColours();
    s.buttonLookAndFeel = std::make_unique<WymCLAF_StepButton>();
    s.sliderName = "Seq Dir";
    s.sliderCarriesParameterId = false;
    return s;
}

struct BoxBinding
{
    const char* caption;
    const char* parameterId;
    const char* name;
    const char* tooltip;
};

const BoxBinding boxBindings[] = {
    { "Start", "step16_start", "step", "start step ( 1 to 16 )" },
    { "Size", "step16_size", "step", "step size ( 1 to 16 )" },
    { "Velo", "step16_velo", "velo", "velocity value of output midi note" },
    { "Gate", "step16_gate", "gate", "gate time,  actual gate length = global clock * gate" },
    { "Repeat Prob", "step16_repeatprob", "gate",
      "triggered probability of repeated step, this param is for step behav x2, x3, x4" },
};

const char* const captionTexts[] = { "Pitch", "Oct", "Behav", "All" };
const char* const captionGroups[] = { "step16_pitch", "step16_oct", "step16_action", "step16_all" };

// y that centres an item of height itemHeight on a row (integer halving).
int centredOn (const juce::Rectangle<int>& row, int itemHeight)
{
    return row.getY() + row.getHeight() / 2 - itemHeight / 2;
}
} // namespace

//==============================================================================
Step16_Knobx16::Step16_Knobx16()
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& unit = units[static_cast<size_t> (i)];
        unit.setKnobName (juce::String (i + 1));
        addAndMakeVisible (unit);
    }

    setOpaque (true);
}

void Step16_Knobx16::attachStep (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                 int stepIndex)
{
    if (juce::isPositiveAndBelow (stepIndex, numSteps))
        units[static_cast<size_t> (stepIndex)].attachToParameter (state, parameterId);
}

void Step16_Knobx16::setActiveRange (int start, int size)
{
    stepRangeStart = start;
    stepRangeSize = size;
    applyStepWindow (units);
}

void Step16_Knobx16::paint (juce::Graphics& g)
{
    fillBackground (g);
}

void Step16_Knobx16::resized()
{
    layOutCells (units, getWidth(), getHeight());
}

//==============================================================================
Step16_StepButton::Step16_StepButton()
    : Orvanta_RadioSelectorRow (stepButtonSettings())
{
}

void Step16_StepButton::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int bw = truncatedFraction (w, 0.475f);
    const int bh = truncatedFraction (h, 0.249f);
    const int cx = roundedFraction (w, 0.5f);
    const int cy = roundedFraction (h, 0.5f);

    for (int i = 0; i < getNumButtons(); ++i)
    {
        const int column = i / 4;
        const int row = i % 4;
        buttonAreas.set (i, nonNegative (column == 0 ? cx - bw : cx, cy + (row - 2) * bh, bw, bh));
    }
}

//==============================================================================
Step16_StepButtonx16::Step16_StepButtonx16()
{
    for (auto& selector : selectors)
        addAndMakeVisible (selector);

    setOpaque (true);
}

void Step16_StepButtonx16::attachSteps (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    for (int i = 0; i < numSteps; ++i)
        selectors[static_cast<size_t> (i)].attachToParameter (state, stepId (prefix, i));
}

void Step16_StepButtonx16::setActiveRange (int start, int size)
{
    stepRangeStart = start;
    stepRangeSize = size;
    applyStepWindow (selectors);
}

void Step16_StepButtonx16::refreshSelection()
{
    for (auto& selector : selectors)
        selector.refreshSelection();
}

void Step16_StepButtonx16::paint (juce::Graphics& g)
{
    fillBackground (g);
}

void Step16_StepButtonx16::resized()
{
    layOutCells (selectors, getWidth(), getHeight());
}

//==============================================================================
Step16_LockButtonx16::Step16_LockButtonx16()
{
    const auto accent = Orvanta_Palette::seqAccentColour();

    for (auto& cell : cells)
    {
        cell.setLookAndFeel (&lockLook);
        cell.setClickingTogglesState (true);
        cell.setTooltip ("when lock is active, that step will ignore randomize/clear action");
        cell.setColour (juce::TextButton::buttonOnColourId, accent);
        cell.setColour (juce::TextButton::buttonColourId, accentAlpha (0x3F));
        cell.setColour (juce::TextButton::textColourOnId, accent.brighter (0.2f));
        cell.setColour (juce::TextButton::textColourOffId, accentAlpha (0x3F));
        addAndMakeVisible (cell);
    }

    setOpaque (true);
}

Step16_LockButtonx16::~Step16_LockButtonx16()
{
    for (auto& cell : cells)
        cell.setLookAndFeel (nullptr);
}

void Step16_LockButtonx16::attachSteps (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    for (int i = 0; i < numSteps; ++i)
        cells.attach (state, stepId (prefix, i), i);
}

void Step16_LockButtonx16::setActiveRange (int start, int size)
{
    stepRangeStart = start;
    stepRangeSize = size;
    applyStepWindow (cells);
}

void Step16_LockButtonx16::paint (juce::Graphics& g)
{
    fillBackground (g);
}

void Step16_LockButtonx16::resized()
{
    layOutCells (cells, getWidth(), juce::jmax (0, getHeight() - 2));
}

//==============================================================================
Step16_StepLedx16::Step16_StepLedx16()
    : onColour (Orvanta_Palette::seqAccentColour().brighter (0.2f)),
      offColour (accentAlpha (0x2E))
{
    for (auto& cell : cells)
    {
        cell.setLookAndFeel (&ledLook);
        cell.setEditable (false);
        cell.setInterceptsMouseClicks (false, false);
        cell.setColour (juce::Label::backgroundColourId, accentAlpha (0x00));
        cell.setColour (juce::Label::textColourId, accentAlpha (0x3F));
        addAndMakeVisible (cell);
    }

    setOpaque (true);
}

Step16_StepLedx16::~Step16_StepLedx16()
{
    stepPosition.removeListener (this);
    cancelPendingUpdate();

    for (auto& cell : cells)
        cell.setLookAndFeel (nullptr);
}

void Step16_StepLedx16::setPositionValue (const juce::Value& position)
{
    stepPosition.removeListener (this);
    stepPosition.referTo (position);
    stepPosition.addListener (this);
}

void Step16_StepLedx16::valueChanged (juce::Value&)
{
    if (isEnabled())
        triggerAsyncUpdate();
}

void Step16_StepLedx16::enablementChanged()
{
    // Shown again: catch up with the position changes dropped meanwhile.
    if (isEnabled())
        triggerAsyncUpdate();
}

void Step16_StepLedx16::handleAsyncUpdate()
{
    const int position = stepPosition.toString().getIntValue();

    if (position < 0)
    {
        for (auto& cell : cells)
            cell.setColour (juce::Label::textColourId, offColour);

        return;
    }

    if (juce::isPositiveAndBelow (litIndex, numSteps))
        cells[static_cast<size_t> (litIndex)].setColour (juce::Label::textColourId, offColour);

    litIndex = juce::jmin (position, numSteps - 1);
    cells[static_cast<size_t> (litIndex)].setColour (juce::Label::textColourId, onColour);
}

void Step16_StepLedx16::paint (juce::Graphics& g)
{
    fillBackground (g);
}

void Step16_StepLedx16::resized()
{
    layOutCells (cells, getWidth(), getHeight());
}

//==============================================================================
Orvanta_SeqPanel_Step16::Orvanta_SeqPanel_Step16 (juce::AudioProcessorValueTreeState& state,
                                                  juce::Button::Listener* commandListener, juce::Value stepPosition)
{
    const auto accent = Orvanta_Palette::seqAccentColour();
    const auto background = Orvanta_Palette::backgroundColour();

    // Shift arrows.
    const std::pair<juce::TextButton*, const char*> arrows[] = { { &shiftLeft, "<" }, { &shiftRight, ">" } };
    for (const auto& [arrow, text] : arrows)
    {
        const bool left = arrow == &shiftLeft;
        addAndMakeVisible (*arrow);
        arrow->setLookAndFeel (&arrowLook);
        if (commandListener != nullptr)
            arrow->addListener (commandListener);
        arrow->setButtonText (text);
        arrow->setComponentID (left ? "shiftStepValues_left" : "shiftStepValues_right");
        arrow->setTooltip (left ? "shifting step values left" : "shifting step values right");
        arrow->setColour (juce::TextButton::buttonOnColourId, background);
        arrow->setColour (juce::TextButton::buttonColourId, accent);
        arrow->setColour (juce::TextButton::textColourOnId, background);
        arrow->setColour (juce::TextButton::textColourOffId, accent);
    }

    addAndMakeVisible (knobRow);
    for (int i = 0; i < numSteps; ++i)
        knobRow.attachStep (state, stepId ("step16_pitch_step", i), i);

    addAndMakeVisible (behaviourRow);
    behaviourRow.attachSteps (state, "step16_action_step");

    addAndMakeVisible (octaveRow);
    for (int i = 0; i < numSteps; ++i)
        octaveRow.attachStep (state, stepId ("step16_oct_step", i), i);

    addAndMakeVisible (lockRow);
    lockRow.attachSteps (state, "step16_lock_step");

    addAndMakeVisible (ledRow);
    ledRow.setPositionValue (stepPosition);

    for (int i = 0; i < numCaptions; ++i)
    {
        auto& label = captions[static_cast<size_t> (i)];
        addAndMakeVisible (label);
        label.setLookAndFeel (&captionLook);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, accentAlpha (0xBF));
        label.setText (captionTexts[i], juce::dontSendNotification);
    }

    for (int i = 0; i < numCaptions; ++i)
    {
        auto& pair = randomiseClearPairs[static_cast<size_t> (i)];
        addAndMakeVisible (pair);
        pair.setupGroup (commandListener, captionGroups[i]);
    }

    for (int i = 0; i < numBoxes; ++i)
    {
        auto& label = boxCaptions[static_cast<size_t> (i)];
        addAndMakeVisible (label);
        label.setLookAndFeel (&boxCaptionLook);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, accentAlpha (0xE6));
        label.setColour (juce::Label::backgroundColourId, accentAlpha (0x91));
        label.setText (boxBindings[i].caption, juce::dontSendNotification);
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

    // ReStart and ReSync: every press acts once and leaves the button off.
    const std::tuple<Orvanta_MomentaryButton*, const char*, const char*, const char*, int> pushButtons[] = {
        { &restartButton, "ReStart", "force this sequencer to restart", "step16_restart",
          juce::Button::ConnectedOnRight },
        { &resyncButton, "ReSync", "force this sequencer to sync to host's song position", "step16_resync",
          juce::Button::ConnectedOnLeft },
    };
    for (const auto& [button, text, tooltip, parameterId, edges] : pushButtons)
    {
        button->setButtonText (text);
        button->setLookAndFeel (&pushButtonLook);
        button->setTooltip (tooltip);
        button->setConnectedEdges (edges);
        button->setColour (juce::TextButton::buttonOnColourId, accent.brighter (0.15f));
        button->setColour (juce::TextButton::buttonColourId, accentAlpha (0x26));
        button->setColour (juce::TextButton::textColourOnId, background);
        button->setColour (juce::TextButton::textColourOffId, accentAlpha (0xB3));
        addAndMakeVisible (*button);
        button->attachToParameter (state, parameterId);
    }

    readStepRangeBoxes();
    setOpaque (true);
}

Orvanta_SeqPanel_Step16::~Orvanta_SeqPanel_Step16()
{
    for (auto& attachment : boxAttachments)
        attachment.reset();

    stopFollowingStepRangeBoxes();

    for (auto& box : numberBoxes)
        box.setLookAndFeel (nullptr);
    for (auto& label : boxCaptions)
        label.setLookAndFeel (nullptr);
    for (auto& label : captions)
        label.setLookAndFeel (nullptr);

    restartButton.setLookAndFeel (nullptr);
    resyncButton.setLookAndFeel (nullptr);
    shiftLeft.setLookAndFeel (nullptr);
    shiftRight.setLookAndFeel (nullptr);
}

void Orvanta_SeqPanel_Step16::updateActiveRange()
{
    const int s = stepRangeStart;
    const int z = stepRangeSize;

    knobRow.setActiveRange (s, z);
    octaveRow.setActiveRange (s, z);
    behaviourRow.setActiveRange (s, z);
    lockRow.setActiveRange (s, z);
}

void Orvanta_SeqPanel_Step16::refreshStepButtons()
{
    behaviourRow.refreshSelection();
}

juce::Array<Orvanta_KnobUnitBase*> Orvanta_SeqPanel_Step16::getKnobUnits()
{
    juce::Array<Orvanta_KnobUnitBase*> units;

    for (int i = 0; i < numSteps; ++i)
        units.add (&knobRow.getUnit (i));

    return units;
}

void Orvanta_SeqPanel_Step16::refreshSelectors()
{
    refreshStepButtons();
}

void Orvanta_SeqPanel_Step16::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
    g.setColour (accentAlpha (0xD4));
    g.drawRoundedRectangle (frameArea.toFloat(), 4.0f, 1.0f);
    g.drawRoundedRectangle (sideArea.toFloat(), 4.0f, 1.0f);
}

void Orvanta_SeqPanel_Step16::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    auto rw = [w] (float f) { return roundedFraction (w, f); };
    auto rh = [h] (float f) { return roundedFraction (h, f); };
    auto atLeast1 = [] (int v) { return juce::jmax (1, v); };

    // Step area and side column.
    const int m = atLeast1 (rw (0.005f));
    const int innerW = juce::jmax (0, w - 2 * m);
    const int innerH = juce::jmax (0, h - 2 * m);
    const int stepX = innerW - truncatedFraction (innerW, 0.85f);
    const int r85 = rw (0.85f);
    frameArea = nonNegative (stepX, m, r85 - juce::jmin (m, r85), innerH);
    const int sideX = juce::jmin (m, stepX - m);
    sideArea = nonNegative (sideX, m, stepX - 2 * m, innerH);

    // Step rows.
    const int rowX = stepX + rw (0.04f) + rw (0.03f);
    const int rowW = frameArea.getWidth() - 2 * rw (0.04f);
    ledRowArea = nonNegative (rowX, truncatedFraction (innerH, 0.07f), rowW, truncatedFraction (innerH, 0.02f));
    knobRowArea = nonNegative (rowX, ledRowArea.getBottom() + atLeast1 (rh (0.025f)), rowW, rh (0.31f));
    const int gap = atLeast1 (rh (0.035f));
    octRowArea = nonNegative (rowX, knobRowArea.getBottom() + gap, rowW, rh (0.05f));
    behaviourRowArea = nonNegative (rowX, octRowArea.getBottom() + gap, rowW, rh (0.308f));
    const int lockBottom = rh (0.937f);
    const int lockY = juce::jmin (behaviourRowArea.getBottom() + atLeast1 (rh (0.031f)), lockBottom);
    lockRowArea = nonNegative (rowX, lockY, rowW, lockBottom - lockY);

    // Row captions and their randomise/clear pairs.
    const int captionX = stepX + rw (0.004f);
    const int captionW = rw (0.0365f);
    const int lh = truncatedFraction (octRowArea.getHeight(), 1.25f);
    captionAreas[pitchCaption] = nonNegative (captionX, centredOn (knobRowArea, lh) + rh (0.033f), captionW, lh);
    captionAreas[octCaption] = nonNegative (captionX, centredOn (octRowArea, lh), captionW, lh);
    captionAreas[behavCaption] = nonNegative (captionX, centredOn (behaviourRowArea, lh), captionW, lh);
    captionAreas[allCaption] = nonNegative (captionX, rh (0.1f), captionW, lh);

    const int captionRight = captionX + captionW;
    const int pairRight = rowX - m;
    const int pairX = juce::jmin (captionRight, pairRight);
    const int pairH = truncatedFraction (lh, 1.2f);
    for (int i = 0; i < numCaptions; ++i)
        pairAreas[static_cast<size_t> (i)] =
            nonNegative (pairX, centredOn (captionAreas[static_cast<size_t> (i)], pairH), pairRight - pairX, pairH);

    // Shift arrows.
    const int arrowsLeft = juce::jmin (captionX, pairRight);
    const int s = atLeast1 (rw (0.008f));
    const int span = juce::jmax (0, pairRight - arrowsLeft - 2 * s);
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
    const int hw = juce::jmax (0, rowWidth / 2 - atLeast1 (truncatedFraction (sideW, 0.05f)));
    const int inset = atLeast1 (truncatedFraction (sideW, 0.03f));
    const int bw = juce::jmax (0, hw - 2 * inset);
    const int a = atLeast1 (rh (0.03f));
    const int b = atLeast1 (rh (0.035f));
    const int rightX = rx + rowWidth - hw;

    auto placePair = [&] (Box left, Box right, int captionY)
    {
        boxCaptionAreas[left] = nonNegative (rx, captionY, hw, rowH);
        boxCaptionAreas[right] = nonNegative (rightX, captionY, hw, rowH);
        const int boxY = captionY + rowH + a;
        boxAreas[left] = nonNegative (rx + inset, boxY, bw, rowH);
        boxAreas[right] = nonNegative (rightX + hw / 2 - bw / 2, boxY, bw, rowH);
    };

    placePair (startBox, sizeBox, rh (0.093f));
    placePair (veloBox, gateBox, boxAreas[startBox].getBottom() + b);

    boxCaptionAreas[repeatBox] = nonNegative (rx, boxAreas[veloBox].getBottom() + b, rowWidth, rowH);
    const int repeatW = truncatedFraction (bw, 1.8f);
    boxAreas[repeatBox] = nonNegative (rx + rowWidth / 2 - repeatW / 2, boxCaptionAreas[repeatBox].getBottom() + a,
                                       repeatW, rowH);

    const int pushW = truncatedFraction (rowWidth, 0.5f);
    const int pushH = truncatedFraction (rowH, 1.23f);
    const int pushY = boxAreas[repeatBox].getBottom() + atLeast1 (rh (0.06f));
    restartArea = nonNegative (rx, pushY, pushW, pushH);
    resyncArea = nonNegative (rx + pushW, pushY, pushW, pushH);
}

void Orvanta_SeqPanel_Step16::resized()
{
    updateLayout();

    ledRow.setBounds (ledRowArea);
    knobRow.setBounds (knobRowArea);
    octaveRow.setBounds (octRowArea);
    behaviourRow.setBounds (behaviourRowArea);
    lockRow.setBounds (lockRowArea);

    for (int i = 0; i < numCaptions; ++i)
    {
        captions[static_cast<size_t> (i)].setBounds (captionAreas[static_cast<size_t> (i)]);
        randomiseClearPairs[static_cast<size_t> (i)].setBounds (pairAreas[static_cast<size_t> (i)]);
    }

    for (int i = 0; i < numBoxes; ++i)
    {
        boxCaptions[static_cast<size_t> (i)].setBounds (boxCaptionAreas[static_cast<size_t> (i)]);
        numberBoxes[static_cast<size_t> (i)].setBounds (boxAreas[static_cast<size_t> (i)]);
    }

    shiftLeft.setBounds (extraArea1);
    shiftRight.setBounds (extraArea2);
    restartButton.setBounds (restartArea);
    resyncButton.setBounds (resyncArea);
}
