#include "gui/sequencer/Orvanta_SeqPanel_M5816Seq.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;
using Orvanta_StepRows::numSteps;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

using Edges = juce::Button::ConnectedEdgeFlags;

Orvanta_RadioSelectorRow::Settings flatSettings (juce::StringArray texts, juce::StringArray tooltips, int group)
{
    Orvanta_RadioSelectorRow::Settings s;
    s.texts = std::move (texts);
    s.tooltips = std::move (tooltips);
    s.radioGroupId = group;
    s.connectedEdges = { Orvanta_RadioSelectorRow::allEdges };
    s.colours = Orvanta_RadioSelectorRow::accentSelectorColours();
    s.buttonLookAndFeel = std::make_unique<WymCLAF_FlatButton>();
    s.sliderCarriesParameterId = true;
    return s;
}

Orvanta_RadioSelectorRow::Settings directionSettings()
{
    return flatSettings ({ ">", "<", "><1", "><2", "?" },
                         { "running direction : forward,   e.g. 1>2>3>...",
                           "running direction : backward,   e.g. 3>2>1>...",
                           "running direction : for/back1,   e.g. 1>2>3>2>1...",
                           "running direction : for/back2, e.g. 1>2>3>3>2>1>1>2...",
                           "running direction : random,   e.g. 7>1>5>4..." },
                         1000);
}

Orvanta_RadioSelectorRow::Settings repeatDivSettings()
{
    auto s = flatSettings ({ "/1", "/2", "/3", "/4" },
                           { "repeat count will be divided by this value,  if /2, repeated step will be triggered "
                             "every 2 clock" },
                           1007);
    s.initialSelection = Orvanta_RadioSelectorRow::InitialSelection::atAttach;
    return s;
}

Orvanta_RadioSelectorRow::Settings behaviourSettings()
{
    Orvanta_RadioSelectorRow::Settings s;
    s.texts = { "1", "2", "3", "4" };
    s.radioGroupId = 1006;
    s.connectedEdges = { Edges::ConnectedOnRight | Edges::ConnectedOnBottom,
                         Edges::ConnectedOnLeft | Edges::ConnectedOnBottom,
                         Edges::ConnectedOnRight | Edges::ConnectedOnTop,
                         Edges::ConnectedOnLeft | Edges::ConnectedOnTop };
    s.colours = Orvanta_RadioSelectorRow::accentSelectorColours();
    s.buttonLookAndFeel = std::make_unique<WymCLAF_StepBehaveButton>();
    s.sliderCarriesParameterId = true;
    return s;
}

juce::String stepId (const juce::String& prefix, int stepIndex)
{
    return prefix + juce::String (stepIndex + 1);
}

// Column i of a row, inset by round (0.004 W) on both sides.
juce::Rectangle<int> insetCell (int index, int rowWidth, int height)
{
    const int e = roundedFraction (rowWidth, 0.004f);
    return Orvanta_StepRows::cellArea (index, rowWidth, height).reduced (e, 0);
}

void fillBackground (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

const char* const rowNameTexts[] = { "Pitch", "Oct", "Velo", "Count", "Gate", "Slide", "Skip", "All" };
const char* const rowGroups[] = { "m5816_pitch", "m5816_oct",   "m5816_velo",  "m5816_count",
                                  "m5816_gate",  "m5816_slide", "m5816_skip", "m5816_all" };
const char* const captionTexts[] = { "Direction", "Start", "Size", "Gate", "Repeat Division" };

struct BoxBinding
{
    const char* parameterId;
    const char* name;
    const char* tooltip;
};

const BoxBinding boxBindings[] = {
    { "m5816_start", "step", "start step ( 1 to 16 )" },
    { "m5816_size", "step", "step size ( 1 to 16 )" },
    { "m5816_gate", "gate", "gate time,  actual gate length = global clock * gate" },
};
} // namespace

//==============================================================================
WymM5816_SeqDirButton::WymM5816_SeqDirButton() : Orvanta_RadioSelectorRow (directionSettings()) {}

void WymM5816_SeqDirButton::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int d = truncatedFraction (w, 0.35f);
    const int hh = truncatedFraction (h, 0.5f);
    buttonAreas.set (0, nonNegative (0, 0, d, hh));
    buttonAreas.set (1, nonNegative (d, 0, d, hh));
    buttonAreas.set (2, nonNegative (0, hh, d, hh));
    buttonAreas.set (3, nonNegative (d, hh, d, hh));
    buttonAreas.set (4, nonNegative (2 * d, 0, roundedFraction (w, 0.99f) - 2 * d, 2 * hh));
}

WymM5816_RepeatDivButton::WymM5816_RepeatDivButton() : Orvanta_RadioSelectorRow (repeatDivSettings()) {}

void WymM5816_RepeatDivButton::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int c = truncatedFraction (w, 0.2499f);
    const int x0 = truncatedFraction (w - 4 * c, 0.5f);

    for (int i = 0; i < getNumButtons(); ++i)
        buttonAreas.set (i, nonNegative (x0 + i * c, 0, c, h));
}

WymM5816_StepBehaveButton::WymM5816_StepBehaveButton() : Orvanta_RadioSelectorRow (behaviourSettings()) {}

void WymM5816_StepBehaveButton::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int a = truncatedFraction (w, 0.5f);
    const int hh = truncatedFraction (h, 0.5f);
    const int b = juce::jmin (a, juce::jmax (1, truncatedFraction (a, 0.14f)));

    buttonAreas.set (0, nonNegative (b, 0, a - b, hh));
    buttonAreas.set (1, nonNegative (a, 0, a - b, hh));
    buttonAreas.set (2, nonNegative (b, hh, a - b, hh));
    buttonAreas.set (3, nonNegative (a, hh, a - b, hh));
}

//==============================================================================
WymM5816_KnobUnitx16::WymM5816_KnobUnitx16()
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto& unit = units[static_cast<size_t> (i)];
        unit.setKnobName (juce::String (i + 1));
        addAndMakeVisible (unit);
    }

    setOpaque (true);
}

void WymM5816_KnobUnitx16::attachStep (int stepIndex, juce::AudioProcessorValueTreeState& state,
                                       const juce::String& pitchId, const juce::String& lockId)
{
    if (juce::isPositiveAndBelow (stepIndex, numSteps))
        units[static_cast<size_t> (stepIndex)].attachToParameters (state, pitchId, lockId);
}

void WymM5816_KnobUnitx16::setActiveRange (int start, int size)
{
    stepRangeStart = start;
    stepRangeSize = size;
    applyStepWindow (units);
}

void WymM5816_KnobUnitx16::paint (juce::Graphics& g)
{
    fillBackground (g);
}

void WymM5816_KnobUnitx16::resized()
{
    for (int i = 0; i < numSteps; ++i)
        units[static_cast<size_t> (i)].setBounds (Orvanta_StepRows::cellArea (i, getWidth(), getHeight()));
}

//==============================================================================
WymM5816_VeloSliderx16::WymM5816_VeloSliderx16()
{
    for (auto& slider : sliders)
    {
        slider.setLookAndFeel (&veloLook);
        slider.setSliderStyle (juce::Slider::LinearBar);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setColour (juce::Slider::backgroundColourId, accentAlpha (0x33));
        slider.setColour (juce::Slider::trackColourId, Orvanta_Palette::seqAccentColour().brighter (0.2f));
        slider.setColour (juce::Slider::textBoxOutlineColourId, accentAlpha (0x00));
        addAndMakeVisible (slider);
    }

    setOpaque (true);
}

WymM5816_VeloSliderx16::~WymM5816_VeloSliderx16()
{
    for (auto& slider : sliders)
        slider.setLookAndFeel (nullptr);
}

void WymM5816_VeloSliderx16::attachSteps (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    for (int i = 0; i < numSteps; ++i)
        sliders.attach (state, stepId (prefix, i), i);
}

void WymM5816_VeloSliderx16::setActiveRange (int start, int size)
{
    stepRangeStart = start;
    stepRangeSize = size;
    applyStepWindow (sliders);
}

void WymM5816_VeloSliderx16::paint (juce::Graphics& g)
{
    fillBackground (g);
}

void WymM5816_VeloSliderx16::resized()
{
    for (int i = 0; i < numSteps; ++i)
        sliders[i].setBounds (insetCell (i, getWidth(), getHeight()));
}

//==============================================================================
WymM5816_StepMultiplierx16::WymM5816_StepMultiplierx16()
{
    const auto accent = Orvanta_Palette::seqAccentColour();
    menuLook.setColour (juce::PopupMenu::backgroundColourId, Orvanta_SeqColours::darkened (accent, 2.0f / 3.0f));
    menuLook.setColour (juce::PopupMenu::textColourId, Orvanta_Palette::backgroundColour());
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, accent.brighter (0.15f));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, Orvanta_Palette::backgroundColour());

    for (auto& menu : menus)
    {
        for (int n = 1; n <= 8; ++n)
            menu.addItem ("x" + juce::String (n), n);

        menu.setLookAndFeel (&menuLook);
        menu.setEditableText (false);
        menu.setJustificationType (juce::Justification::centredLeft);
        menu.setScrollWheelEnabled (true);
        menu.setColour (juce::ComboBox::backgroundColourId, Orvanta_Palette::backgroundColour());
        menu.setColour (juce::ComboBox::textColourId, accent);
        menu.setColour (juce::ComboBox::outlineColourId, accentAlpha (0x7F));
        addAndMakeVisible (menu);
    }

    setOpaque (true);
}

WymM5816_StepMultiplierx16::~WymM5816_StepMultiplierx16()
{
    for (auto& menu : menus)
        menu.setLookAndFeel (nullptr);
}

void WymM5816_StepMultiplierx16::attachSteps (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    for (int i = 0; i < numSteps; ++i)
        menus.attach (state, stepId (prefix, i), i);
}

void WymM5816_StepMultiplierx16::setActiveRange (int start, int size)
{
    stepRangeStart = start;
    stepRangeSize = size;
    applyStepWindow (menus);
}

void WymM5816_StepMultiplierx16::paint (juce::Graphics& g)
{
    fillBackground (g);
}

void WymM5816_StepMultiplierx16::resized()
{
    for (int i = 0; i < numSteps; ++i)
        menus[i].setBounds (insetCell (i, getWidth(), getHeight()));
}

//==============================================================================
WymM5816_StepBehavex16::WymM5816_StepBehavex16()
{
    for (auto& block : blocks)
        addAndMakeVisible (block);

    setOpaque (true);
}

void WymM5816_StepBehavex16::attachSteps (juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    for (int i = 0; i < numSteps; ++i)
        blocks[static_cast<size_t> (i)].attachToParameter (state, stepId (prefix, i));
}

void WymM5816_StepBehavex16::setActiveRange (int start, int size)
{
    stepRangeStart = start;
    stepRangeSize = size;
    applyStepWindow (blocks);
}

void WymM5816_StepBehavex16::refreshSelectors()
{
    for (auto& block : blocks)
        block.refreshSelection();
}

void WymM5816_StepBehavex16::paint (juce::Graphics& g)
{
    fillBackground (g);
}

void WymM5816_StepBehavex16::resized()
{
    for (int i = 0; i < numSteps; ++i)
        blocks[static_cast<size_t> (i)].setBounds (Orvanta_StepRows::cellArea (i, getWidth(), getHeight()));
}

//==============================================================================
Orvanta_SeqPanel_M5816Seq::Orvanta_SeqPanel_M5816Seq (juce::AudioProcessorValueTreeState& state,
                                                      juce::Button::Listener* commandListener,
                                                      juce::Value stepPosition)
{
    const auto accent = Orvanta_Palette::seqAccentColour();
    const auto background = Orvanta_Palette::backgroundColour();

    addAndMakeVisible (repeatDivRow);
    repeatDivRow.attachToParameter (state, "m5816_repeatdiv");

    for (int i = 0; i < 2; ++i)
    {
        auto& arrow = shiftButtons[static_cast<size_t> (i)];
        const bool left = i == 0;
        addAndMakeVisible (arrow);
        if (commandListener != nullptr)
            arrow.addListener (commandListener);
        arrow.setLookAndFeel (&arrowLook);
        arrow.setButtonText (left ? "<" : ">");
        arrow.setComponentID (left ? "shiftStepValues_left" : "shiftStepValues_right");
        arrow.setTooltip (left ? "shifting step values left" : "shifting step values right");
        arrow.setColour (juce::TextButton::buttonOnColourId, background);
        arrow.setColour (juce::TextButton::buttonColourId, accent);
        arrow.setColour (juce::TextButton::textColourOnId, background);
        arrow.setColour (juce::TextButton::textColourOffId, accent);
    }

    addAndMakeVisible (knobRow);
    for (int i = 0; i < numSteps; ++i)
        knobRow.attachStep (i, state, stepId ("m5816_pitch_step", i), stepId ("m5816_lock_step", i));

    addAndMakeVisible (veloRow);
    veloRow.attachSteps (state, "m5816_velo_step");
    addAndMakeVisible (countRow);
    countRow.attachSteps (state, "m5816_stepcount_step");
    addAndMakeVisible (behaviourRow);
    behaviourRow.attachSteps (state, "m5816_gateaction_step");

    addAndMakeVisible (octaveRow);
    for (int i = 0; i < numSteps; ++i)
        octaveRow.attachStep (state, stepId ("m5816_oct_step", i), i);

    addAndMakeVisible (ledRow);
    ledRow.setPositionValue (stepPosition);

    addAndMakeVisible (directionRow);
    directionRow.attachToParameter (state, "m5816_direction");

    const std::pair<Orvanta_SeqPanel_Grid16*, const char*> grids[] = { { &slideRow, "m5816_slide_step" },
                                                                        { &skipRow, "m5816_skip_step" } };
    for (const auto& [grid, prefix] : grids)
    {
        addAndMakeVisible (*grid);
        for (int i = 0; i < numSteps; ++i)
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
        auto& pair = rndRstButtons[static_cast<size_t> (i)];
        addAndMakeVisible (pair);
        pair.setupGroup (commandListener, rowGroups[i]);
    }

    for (int i = 0; i < numCaptions; ++i)
    {
        auto& label = captions[static_cast<size_t> (i)];
        addAndMakeVisible (label);
        label.setLookAndFeel (&captionLook);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::textColourId, accentAlpha (0xE6));
        label.setColour (juce::Label::backgroundColourId, accentAlpha (0x91));
        label.setText (captionTexts[i], juce::dontSendNotification);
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

    const std::tuple<Orvanta_MomentaryButton*, const char*, const char*, int, const char*> pushButtons[] = {
        { &restartButton, "ReStart", "force this sequencer to restart", juce::Button::ConnectedOnBottom,
          "m5816_restart" },
        { &resyncButton, "ReSync", "force this sequencer to sync to host's song position", juce::Button::ConnectedOnTop,
          "m5816_resync" }
    };

    for (const auto& [button, text, tooltip, edges, parameterId] : pushButtons)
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

Orvanta_SeqPanel_M5816Seq::~Orvanta_SeqPanel_M5816Seq()
{
    for (auto& attachment : boxAttachments)
        attachment.reset();

    stopFollowingStepRangeBoxes();

    for (auto& box : numberBoxes)
        box.setLookAndFeel (nullptr);
    for (auto& label : captions)
        label.setLookAndFeel (nullptr);
    for (auto& label : rowNames)
        label.setLookAndFeel (nullptr);
    for (auto& arrow : shiftButtons)
        arrow.setLookAndFeel (nullptr);

    restartButton.setLookAndFeel (nullptr);
    resyncButton.setLookAndFeel (nullptr);
}

void Orvanta_SeqPanel_M5816Seq::updateActiveRange()
{
    const int s = stepRangeStart;
    const int z = stepRangeSize;

    knobRow.setActiveRange (s, z);
    octaveRow.setActiveRange (s, z);
    veloRow.setActiveRange (s, z);
    behaviourRow.setActiveRange (s, z);
    countRow.setActiveRange (s, z);
    slideRow.setActiveRange (s, z);
    skipRow.setActiveRange (s, z);
    ledRow.setActiveRange (s, z);
}

juce::Array<Orvanta_KnobUnitBase*> Orvanta_SeqPanel_M5816Seq::getKnobUnits()
{
    juce::Array<Orvanta_KnobUnitBase*> units;

    for (int i = 0; i < numSteps; ++i)
        units.add (&knobRow.getUnit (i));

    return units;
}

void Orvanta_SeqPanel_M5816Seq::refreshSelectors()
{
    behaviourRow.refreshSelectors();
    directionRow.refreshSelection();
    repeatDivRow.refreshSelection();
}

void Orvanta_SeqPanel_M5816Seq::setCellsInterceptClicks (bool intercept)
{
    slideRow.setCellsInterceptClicks (intercept);
    skipRow.setCellsInterceptClicks (intercept);
}

void Orvanta_SeqPanel_M5816Seq::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
    g.setColour (accentAlpha (0xD4));
    g.drawRoundedRectangle (frameArea.toFloat(), 4.0f, 1.0f);
    g.drawRoundedRectangle (sideArea.toFloat(), 4.0f, 1.0f);
}

void Orvanta_SeqPanel_M5816Seq::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    auto rw = [w] (float f) { return roundedFraction (w, f); };
    auto rh = [h] (float f) { return roundedFraction (h, f); };
    auto atLeast1 = [] (int v) { return juce::jmax (1, v); };

    // Steps area and side panel.
    const int m = atLeast1 (rw (0.005f));
    const int innerW = w - 2 * m;
    const int innerH = h - 2 * m;
    const int stepsX = innerW - truncatedFraction (innerW, 0.85f);
    frameArea = nonNegative (stepsX, m, rw (0.85f) - m, innerH);
    sideArea = nonNegative (m, m, stepsX - 2 * m, innerH);

    // Step rows, from the top.
    const int rowX = stepsX + rw (0.04f) + rw (0.03f);
    const int rowW = frameArea.getWidth() - 2 * rw (0.04f);
    const int g = atLeast1 (rh (0.03f));
    auto below = [&] (const juce::Rectangle<int>& above, int gap, int height)
    { return nonNegative (rowX, above.getBottom() + gap, rowW, height); };

    ledRowArea = nonNegative (rowX, truncatedFraction (innerH, 0.078f), rowW, truncatedFraction (innerH, 0.045f));
    knobRowArea = below (ledRowArea, atLeast1 (rh (0.018f)), rh (0.2f));
    octRowArea = below (knobRowArea, atLeast1 (rh (0.043f)), rh (0.043f));
    veloRowArea = below (octRowArea, g, rh (0.055f));
    countRowArea = below (veloRowArea, g, rh (0.058f));
    behaviourRowArea = below (countRowArea, g, rh (0.14f));
    slideRowArea = below (behaviourRowArea, atLeast1 (rh (0.028f)), rh (0.055f));
    skipRowArea = below (slideRowArea, atLeast1 (rh (0.02f)), slideRowArea.getHeight());

    // Row names with their randomise/clear pairs.
    const int nameX = stepsX + rw (0.004f);
    const int nameW = rw (0.0365f);
    const int nameH = truncatedFraction (octRowArea.getHeight(), 1.25f);
    const int pairRight = rowX - atLeast1 (rw (0.005f));
    const juce::Rectangle<int>* centredRows[] = { &octRowArea,   &veloRowArea,  &countRowArea,
                                                  &behaviourRowArea, &slideRowArea, &skipRowArea };

    auto placeName = [&] (int name, int y)
    {
        rowNameAreas[static_cast<size_t> (name)] = nonNegative (nameX, y, nameW, nameH);
        pairAreas[static_cast<size_t> (name)] = nonNegative (nameX + nameW, y, pairRight - (nameX + nameW), nameH);
    };

    placeName (pitchName, knobRowArea.getY() + knobRowArea.getHeight() / 2 + rh (0.033f) - nameH / 2);
    for (int i = 0; i < 6; ++i)
        placeName (octName + i, centredRows[i]->getY() + centredRows[i]->getHeight() / 2 - nameH / 2);
    placeName (allName, ledRowArea.getY() + rh (0.065f));

    // Shift arrows above the row names.
    const int spanLeft = rowNameAreas[allName].getX();
    const int s = pairAreas[allName].getRight() - spanLeft;
    const int arrowTop = truncatedFraction (frameArea.getHeight(), 0.065f);
    const int arrowBottom = rowNameAreas[allName].getY() - atLeast1 (rh (0.035f));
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
    directionArea = nonNegative (cx, captionAreas[directionCaption].getBottom() + atLeast1 (rh (0.03f)), c,
                                 juce::jmax (2, rh (0.16f)));

    const int halfW = (cx + c / 2 - atLeast1 (truncatedFraction (sideW, 0.05f))) - cx;
    const int captionY = directionArea.getBottom() + rh (0.043f);
    captionAreas[startCaption] = nonNegative (cx, captionY, halfW, ch);
    captionAreas[sizeCaption] = nonNegative (cx + c - halfW, captionY, halfW, ch);

    const int boxW = halfW - 2 * b;
    const int boxY = captionAreas[startCaption].getBottom() + atLeast1 (rh (0.03f));
    boxAreas[startBox] = nonNegative (cx + b, boxY, boxW, ch);
    const auto& sizeCap = captionAreas[sizeCaption];
    boxAreas[sizeBox] = nonNegative (sizeCap.getX() + sizeCap.getWidth() / 2 - boxW / 2, boxY, boxW, ch);

    captionAreas[gateCaption] = nonNegative (cx, boxAreas[startBox].getBottom() + atLeast1 (rh (0.035f)), halfW, ch);
    boxAreas[gateBox] = nonNegative (cx + b, captionAreas[gateCaption].getBottom() + atLeast1 (rh (0.03f)), boxW, ch);

    const int pushH = rh (0.073f);
    restartArea = nonNegative (sizeCap.getX(), captionAreas[gateCaption].getY() + atLeast1 (rh (0.01f)), halfW, pushH);
    resyncArea = nonNegative (sizeCap.getX(), restartArea.getBottom(), halfW, pushH);

    captionAreas[repeatDivCaption] = nonNegative (cx, boxAreas[gateBox].getBottom() + atLeast1 (rh (0.035f)), c, ch);
    const int repeatLimit = rh (0.94f);
    int repeatY = captionAreas[repeatDivCaption].getBottom() + atLeast1 (rh (0.033f));
    int repeatH = ch;
    if (repeatY + repeatH > repeatLimit)
    {
        repeatY = juce::jmin (repeatY, repeatLimit);
        repeatH = repeatLimit - repeatY;
    }
    repeatDivArea = nonNegative (cx + b, repeatY, c - 2 * b, repeatH);
}

void Orvanta_SeqPanel_M5816Seq::resized()
{
    updateLayout();

    ledRow.setBounds (ledRowArea);
    knobRow.setBounds (knobRowArea);
    octaveRow.setBounds (octRowArea);
    veloRow.setBounds (veloRowArea);
    countRow.setBounds (countRowArea);
    behaviourRow.setBounds (behaviourRowArea);
    slideRow.setBounds (slideRowArea);
    skipRow.setBounds (skipRowArea);

    for (int i = 0; i < numRowNames; ++i)
    {
        rowNames[static_cast<size_t> (i)].setBounds (rowNameAreas[static_cast<size_t> (i)]);
        rndRstButtons[static_cast<size_t> (i)].setBounds (pairAreas[static_cast<size_t> (i)]);
    }

    for (int i = 0; i < numCaptions; ++i)
        captions[static_cast<size_t> (i)].setBounds (captionAreas[static_cast<size_t> (i)]);

    for (int i = 0; i < numBoxes; ++i)
        numberBoxes[static_cast<size_t> (i)].setBounds (boxAreas[static_cast<size_t> (i)]);

    directionRow.setBounds (directionArea);
    repeatDivRow.setBounds (repeatDivArea);
    restartButton.setBounds (restartArea);
    resyncButton.setBounds (resyncArea);
    shiftButtons[0].setBounds (extraArea1);
    shiftButtons[1].setBounds (extraArea2);
}
