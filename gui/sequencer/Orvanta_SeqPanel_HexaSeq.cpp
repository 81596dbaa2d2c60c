/*
 * Builds, draws and lays out the Hexa page: a hexagon of seven pitch knobs and six panels of
 * weight or range sliders. The page constructor binds the knobs and the panels to the parameter
 * state, and each panel hands its prefix down to its slider row. Mouse input lands on the row,
 * which passes it to the slider concerned; in panels with live labels the slider then reports back
 * to the panel, which rewrites the text and repaints later. Layout runs from the outside in: the
 * page computes its areas, sets the children's bounds, and each child divides its own space.
 */
#include "gui/sequencer/Orvanta_SeqPanel_HexaSeq.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/Orvanta_Resources.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;

namespace
{
// Titles and labels of the behaviour panels: accent brighter (0.15), alpha 0xCC.
juce::Colour panelTextColour()
{
    return Orvanta_Palette::seqAccentColour().brighter (0.15f).withAlpha (static_cast<juce::uint8> (0xCC));
}
} // namespace

//==============================================================================
WymHexaSeq_KnobPanel::WymHexaSeq_KnobPanel()
{
    for (int i = 0; i < numKnobs; ++i)
    {
        // The visible text counts from 1 while the parameter IDs of attachKnobs count from 0, so
        // the centre knob shows "1" and is bound to prefix + "0".
        auto& unit = units[static_cast<size_t> (i)];
        unit.setStepText (juce::String (i + 1));
        addAndMakeVisible (unit);
    }

    // JUCE does not draw what lies behind an opaque component, so paint has to cover the whole
    // area; that is why it begins with the background fill.
    setOpaque (true);
}

void WymHexaSeq_KnobPanel::attachKnobs (WymParameterState& state, const juce::String& prefix)
{
    for (int i = 0; i < numKnobs; ++i)
        units[static_cast<size_t> (i)].attachToParameter (state, prefix + juce::String (i));
}

void WymHexaSeq_KnobPanel::setScaleMap (const juce::String& scaleMapText)
{
    for (auto& unit : units)
        unit.setScaleMap (scaleMapText);
}

void WymHexaSeq_KnobPanel::setNoteOffset (int offset)
{
    for (auto& unit : units)
        unit.setNoteOffset (offset);
}

void WymHexaSeq_KnobPanel::showStepPosition (int position)
{
    Orvanta_StepRows::lightStep (units, litIndex, position);
}

void WymHexaSeq_KnobPanel::paint (juce::Graphics& g)
{
    Orvanta_SeqColours::fillBackground (g);
    g.setColour (Orvanta_Palette::seqAccentColour().darker (0.1f).withAlpha (static_cast<juce::uint8> (0x59)));
    // JUCE paints children after their parent, so the knob units lie on top of these lines.
    g.strokePath (linePath, juce::PathStrokeType (lineThickness, juce::PathStrokeType::mitered,
                                                  juce::PathStrokeType::butt));
}

void WymHexaSeq_KnobPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The unit size follows the width alone, whereas the vertical positions follow the height.
    // With w = 410, s = trunc (94.3) = 94, and the centre unit starts at x = 205 - 47 = 158.
    const int s = truncatedFraction (w, 0.23f);

    // The index in this table is the knob index, and the outline below relies on the same order:
    // centre first, then the corners clockwise from the top.
    const juce::Point<int> centres[numKnobs] = {
        { w / 2, h / 2 },
        { w / 2, roundedFraction (h, 0.15f) },
        { roundedFraction (w, 0.85f), roundedFraction (h, 0.3f) },
        { roundedFraction (w, 0.85f), roundedFraction (h, 0.7f) },
        { w / 2, roundedFraction (h, 0.85f) },
        { roundedFraction (w, 0.15f), roundedFraction (h, 0.7f) },
        { roundedFraction (w, 0.15f), roundedFraction (h, 0.3f) },
    };

    for (int i = 0; i < numKnobs; ++i)
        knobAreas[static_cast<size_t> (i)] = { centres[i].x - s / 2, centres[i].y - s / 2, s, s };

    // Takes the middle from the finished square and not from the centres table, because s / 2 is
    // an integer division: with s = 95 the square starts 47 left of the centre and its true middle
    // lies half a pixel further right. knobAreas must be filled before this is called.
    auto point = [this] (int i)
    {
        const auto& r = knobAreas[static_cast<size_t> (i)];
        return juce::Point<float> (static_cast<float> (r.getX()) + static_cast<float> (r.getWidth()) / 2.0f,
                                   static_cast<float> (r.getY()) + static_cast<float> (r.getHeight()) / 2.0f);
    };

    // The outline, starting with the line from the bottom to the top corner,
    // then the two diagonals that do not pass through it.
    linePath.clear();
    // Going 4, 1, 2, 3, 4, 5, 6, 1 draws the vertical diagonal and all six sides in one stroke, so
    // that just 2-5 and 3-6 need sub-paths of their own.
    linePath.startNewSubPath (point (4));
    for (int i : { 1, 2, 3, 4, 5, 6, 1 })
        linePath.lineTo (point (i));
    linePath.startNewSubPath (point (2));
    linePath.lineTo (point (5));
    linePath.startNewSubPath (point (3));
    linePath.lineTo (point (6));

    // Small panels would round to no line at all: h = 300 gives 3, but h = 40 gives 0.44, rounded
    // to 0 and raised to 1.
    lineThickness = juce::jmax (1.0f, static_cast<float> (roundedFraction (h, 0.011f)));

    for (int i = 0; i < numKnobs; ++i)
        units[static_cast<size_t> (i)].setBounds (knobAreas[static_cast<size_t> (i)]);
}

//==============================================================================
WymHexaSeq_MultiSlider::WymHexaSeq_MultiSlider (int numSliders)
{
    const auto accent = Orvanta_Palette::seqAccentColour();

    // The clamp guarantees at least one slider, which resized needs for its division by the count
    // and the panel needs for getSlider (0).
    for (int i = 0; i < juce::jlimit (1, 8, numSliders); ++i)
    {
        auto* slider = sliders.add (new Orvanta_Slider());
        addAndMakeVisible (slider);
        slider->setLookAndFeel (sliderLook.get());
        slider->setSliderStyle (juce::Slider::LinearVertical);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        slider->setInterceptsMouseClicks (false, false);
        slider->setColour (juce::Slider::thumbColourId, accent.brighter (0.4f));
        slider->setColour (juce::Slider::trackColourId, accentAlpha (0x1E));
        slider->setColour (juce::Slider::rotarySliderOutlineColourId, accentAlpha (0x00));
        // One area is added per slider, so both arrays share their indices and resized can
        // overwrite the entries in place.
        columnAreas.add ({});
    }

    setOpaque (true);
}

WymHexaSeq_MultiSlider::~WymHexaSeq_MultiSlider()
{
    // The attachments hold on to the sliders, so they go first. After that each slider lets go of
    // the shared look, which it does not own.
    attachments.clear();

    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
}

void WymHexaSeq_MultiSlider::attachSliders (WymParameterState& state, const juce::String& prefix)
{
    for (int i = 0; i < sliders.size(); ++i)
    {
        // IDs count from 1 here: "hexa_velorange" yields "hexa_velorange1" and "hexa_velorange2".
        // The component ID changes only after the attachment is built, so a value change reported
        // during the binding still carries the old ID.
        const auto id = prefix + juce::String (i + 1);
        attachments.add (new WymSliderAttachment (state, id, *sliders[i]));
        sliders[i]->setComponentID (id);
    }
    Orvanta_StepRows::makeEachDragOneUndoStep (*this, state);
}

// Has to run before attachSliders: it overwrites the component IDs, and a later call would replace
// the parameter IDs that sliderValueChanged compares. A null listener still sets the IDs.
void WymHexaSeq_MultiSlider::addSliderListener (juce::Slider::Listener* listener)
{
    for (int i = 0; i < sliders.size(); ++i)
    {
        if (listener != nullptr)
            sliders[i]->addListener (listener);

        sliders[i]->setComponentID (juce::String (i));
    }
}

void WymHexaSeq_MultiSlider::setCellsInterceptClicks (bool intercept)
{
    for (auto* slider : sliders)
        slider->setInterceptsMouseClicks (intercept, false);
}

juce::Array<juce::Component*> WymHexaSeq_MultiSlider::sliderRow() const
{
    // The order matches the sliders array, so an index found in this row is valid for sliders too.
    // The pointers are borrowed.
    juce::Array<juce::Component*> row;

    for (auto* slider : sliders)
        row.add (slider);

    return row;
}

int WymHexaSeq_MultiSlider::sliderIndexAt (int x) const
{
    return childIndexForX (sliderRow(), static_cast<float> (x));
}

void WymHexaSeq_MultiSlider::coverMouseEvent (const juce::MouseEvent& e)
{
    routeToRow (e, sliderRow(), true);
}

void WymHexaSeq_MultiSlider::coverMouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (forwardingWheel)
        return;

    // The event may be in another component's coordinates, so it is converted to the row's before
    // its x is used.
    const int index = sliderIndexAt (e.getEventRelativeTo (this).x);

    // An index outside the array yields a null pointer here, which ends the call. An event that
    // began on this very slider is not sent to it again.
    if (auto* slider = sliders[index]; slider != nullptr && e.originalComponent != slider)
    {
        // The setter restores the flag when the scope ends, so the next wheel event gets through
        // the check at the top.
        const juce::ScopedValueSetter<bool> forwarding (forwardingWheel, true);
        slider->mouseWheelMove (e.getEventRelativeTo (slider), wheel);
    }
}

void WymHexaSeq_MultiSlider::paint (juce::Graphics& g)
{
    Orvanta_SeqColours::fillBackground (g);
    g.setColour (accentAlpha (0x0C));
    g.fillPath (framePath);
    g.setColour (accentAlpha (0x3A));
    g.strokePath (framePath, juce::PathStrokeType (1.0f));
}

void WymHexaSeq_MultiSlider::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    frameArea = nonNegative (1, 1, w - 2, h - 2);

    framePath.clear();
    framePath.addRoundedRectangle (frameArea.toFloat(), 2.0f);

    const int n = sliders.size();
    // The width is truncated and the remainder split between both sides. With w = 103 and n = 5
    // the frame is 101 wide, cw = trunc (20.2) = 20, and the first column starts at trunc (1.5) =
    // 1.
    const int cw = static_cast<int> ((1.0f / static_cast<float> (n)) * static_cast<float> (frameArea.getWidth()));
    int x = static_cast<int> (static_cast<float> (w - cw * n) * 0.5f);

    for (int i = 0; i < n; ++i)
    {
        columnAreas.set (i, { x, frameArea.getY(), cw, frameArea.getHeight() });
        sliders[i]->setBounds (columnAreas[i]);
        x += cw;
    }
}

//==============================================================================
WymHexaSeq_BehavePanel::WymHexaSeq_BehavePanel (Settings s)
    : settings (std::move (s)),
      labels (settings.labels),
      multiSlider (std::make_unique<WymHexaSeq_MultiSlider> (settings.numSliders))
{
    // Uses the configured count, while the slider row clamps its own to 1..8. Settings must stay
    // in that range for labels and sliders to match one to one.
    for (int i = 0; i < settings.numSliders; ++i)
        labelAreas.add ({});

    addAndMakeVisible (*multiSlider);

    // Registered here, ahead of attachSliders, because addSliderListener also resets the component
    // IDs. Fixed labels need no callbacks.
    if (settings.labelMode != LabelMode::fixed)
        multiSlider->addSliderListener (this);

    setOpaque (true);
}

WymHexaSeq_BehavePanel::~WymHexaSeq_BehavePanel()
{
    // A repaint request still queued must not reach a panel that is being destroyed.
    cancelPendingUpdate();

    // Same condition as in the constructor, so exactly the registrations made there are undone
    // while the row still exists.
    if (settings.labelMode != LabelMode::fixed)
        for (int i = 0; i < multiSlider->getNumSliders(); ++i)
            multiSlider->getSlider (i).removeListener (this);
}

void WymHexaSeq_BehavePanel::attachSliders (WymParameterState& state, const juce::String& prefix)
{
    multiSlider->attachSliders (state, prefix);
    // Reads the values once the binding is complete, since callbacks during it may carry IDs that
    // sliderValueChanged does not recognise.
    refreshValueLabels();
}

void WymHexaSeq_BehavePanel::setCellsInterceptClicks (bool intercept)
{
    multiSlider->setCellsInterceptClicks (intercept);
}

juce::String WymHexaSeq_BehavePanel::valueText (double value) const
{
    // The cast cuts off the fraction: 0.5 at scale 127 is 63.5 and shows "63", and only 1.0
    // reaches "127".
    return juce::String (static_cast<int> (static_cast<float> (value) * settings.labelScale));
}

void WymHexaSeq_BehavePanel::refreshValueLabels()
{
    switch (settings.labelMode)
    {
        case LabelMode::fixed:
            return;

        case LabelMode::sliderById:
            // Goes by position, not by component ID, so it also works before the IDs are set. A
            // label without a slider shows the text for 0. Values 0.25 and 0.75 at scale 127 give
            // "31" and "95".
            for (int i = 0; i < juce::jmin (2, labels.size()); ++i)
                labels.set (i, valueText (i < multiSlider->getNumSliders() ? multiSlider->getSlider (i).getValue() : 0.0));
            break;

        case LabelMode::firstSliderAny:
            labels.set (0, valueText (multiSlider->getSlider (0).getValue()));
            break;
    }

    triggerAsyncUpdate();
}

// Matches against the prefix in the settings, so attachSliders must be given that same prefix, as
// the page does through getPrefix; with another one the sliderById labels would stop following. A
// slider with any other ID leaves the texts alone.
void WymHexaSeq_BehavePanel::sliderValueChanged (juce::Slider* slider)
{
    const auto text = valueText (slider->getValue());

    if (settings.labelMode == LabelMode::sliderById)
    {
        if (slider->getComponentID() == settings.prefix + "1")
            labels.set (0, text);
        else if (slider->getComponentID() == settings.prefix + "2")
            labels.set (1, text);
    }
    else if (settings.labelMode == LabelMode::firstSliderAny)
    {
        labels.set (0, text);
    }

    // Several changes before the message loop gets round to it, as in a drag across the row, merge
    // into one repaint.
    triggerAsyncUpdate();
}

void WymHexaSeq_BehavePanel::handleAsyncUpdate()
{
    repaint();
}

void WymHexaSeq_BehavePanel::paint (juce::Graphics& g)
{
    Orvanta_SeqColours::fillBackground (g);
    g.setColour (panelTextColour());

    // The lower limit keeps the font height above zero when the strip is too small for its
    // fraction.
    auto boldFont = [] (int height)
    { return juce::Font (Orvanta_Typeface::robotBold, "Bold", juce::jlimit (0.1f, 10000.0f, static_cast<float> (height))); };

    const int stripHeight = titleArea.getHeight();

    if (settings.boldTitleAndLabels)
    {
        // One font serves title and labels, since resized gives both strips the same height m.
        const auto font = boldFont (truncatedFraction (stripHeight, 0.7f));
        g.setFont (font);
        g.drawFittedText (settings.title, titleArea, juce::Justification::topLeft, 1, 0.3f);

        for (int i = 0; i < labelAreas.size(); ++i)
            g.drawFittedText (labels[i], labelAreas[i], juce::Justification::centredBottom, 1, 0.3f);

        return;
    }

    // With a strip of 22 the title gets trunc (13.2) = 13 points and the labels below trunc (14.3)
    // = 14. A strip of 1 truncates to 0, and the text is then left out.
    const int titlePoints = truncatedFraction (stripHeight, 0.6f);
    if (titlePoints > 0)
    {
        g.setFont (juce::Font (Orvanta_Typeface::robotMedium, 1.0f, juce::Font::plain).withPointHeight (static_cast<float> (titlePoints)));
        g.drawFittedText (settings.title, titleArea, juce::Justification::topLeft, 1, 0.3f);
    }

    for (int i = 0; i < labelAreas.size(); ++i)
    {
        const int labelPoints = truncatedFraction (labelAreas[i].getHeight(), 0.65f);
        if (labelPoints <= 0)
            continue;

        g.setFont (juce::Font (Orvanta_Typeface::robotBold, 1.0f, juce::Font::plain).withPointHeight (static_cast<float> (labelPoints)));
        g.drawFittedText (labels[i], labelAreas[i], juce::Justification::centredBottom, 1, 0.3f);
    }
}

void WymHexaSeq_BehavePanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // One strip of height m above the sliders holds the title and one below holds the labels; h =
    // 200 gives m = 22 and leaves 156 for the sliders.
    const int m = juce::jmax (1, roundedFraction (h, 0.11f));

    sliderFrame = nonNegative (1, m, w - 2, h - 2 * m);
    multiSlider->setBounds (sliderFrame);

    const int titleX = roundedFraction (w, 0.03f);
    // titleRight marks the right edge, not the width: with w = 200 and 0.7 the title runs from 6
    // to 140, so it is 134 wide.
    titleArea = nonNegative (titleX, 0, roundedFraction (w, settings.titleRight) - titleX, m);

    const int n = labelAreas.size();
    // Repeats the division of WymHexaSeq_MultiSlider::resized on a slightly wider strip instead of
    // reading its columns, so the labels sit under the sliders to within a few pixels. A change to
    // the column layout there has to be carried over here.
    const int lw = static_cast<int> ((1.0f / static_cast<float> (n)) * static_cast<float> (sliderFrame.getWidth()));
    int x = static_cast<int> (static_cast<float> (w - lw * n) * 0.5f);

    for (int i = 0; i < n; ++i)
    {
        labelAreas.set (i, nonNegative (x, h - m, lw, m));
        x += lw;
    }
}

//==============================================================================
namespace
{
using Settings = WymHexaSeq_BehavePanel::Settings;
using LabelMode = WymHexaSeq_BehavePanel::LabelMode;

// The texts should number n: paint asks for one per slider, and an index past the end of a
// StringArray gives an empty string. For the modes with live labels they are only the starting
// texts, replaced once the sliders are attached.
Settings panelSettings (const char* title, int n, const char* prefix, juce::StringArray labels, float titleRight,
                        LabelMode mode = LabelMode::fixed, float scale = 1.0f, bool bold = false)
{
    Settings s;
    s.title = title;
    s.numSliders = n;
    s.prefix = prefix;
    s.labels = std::move (labels);
    s.titleRight = titleRight;
    s.labelMode = mode;
    s.labelScale = scale;
    s.boldTitleAndLabels = bold;
    return s;
}
} // namespace

WymHexaSeq_StepBehavePanel::WymHexaSeq_StepBehavePanel()
    : WymHexaSeq_BehavePanel (panelSettings ("Step Behavior", 5, "hexa_stepbehave", { ">", "<", "=", "?", "0" }, 0.7f))
{
}

WymHexaSeq_Step0BehavePanel::WymHexaSeq_Step0BehavePanel()
    : WymHexaSeq_BehavePanel (panelSettings ("Step \"0\" Behavior", 7, "hexa_step0behave",
                                             { "0", "1", "2", "3", "4", "5", "6" }, 0.7f))
{
}

WymHexaSeq_KnobRangeBehavePanel::WymHexaSeq_KnobRangeBehavePanel()
    : WymHexaSeq_BehavePanel (panelSettings ("Step Octave", 5, "hexa_knobrange", { "-2", "-1", "0", "+1", "+2" }, 0.7f))
{
}

WymHexaSeq_VeloBehavePanel::WymHexaSeq_VeloBehavePanel()
    : WymHexaSeq_BehavePanel (panelSettings ("Velo Range", 2, "hexa_velorange", { "0", "127" }, 0.9f,
                                             LabelMode::sliderById, 127.0f, true))
{
}

WymHexaSeq_GateBehavePanel::WymHexaSeq_GateBehavePanel()
    : WymHexaSeq_BehavePanel (panelSettings ("Gate Range", 2, "hexa_gaterange", { "0", "100" }, 0.9f,
                                             LabelMode::sliderById, 100.0f))
{
}

// With a single slider there is nothing to tell apart, so this mode skips the ID comparison and
// writes label 0 directly.
WymHexaSeq_ProbBehavePanel::WymHexaSeq_ProbBehavePanel()
    : WymHexaSeq_BehavePanel (panelSettings ("Prob", 1, "hexa_prob", { "100" }, 0.9f, LabelMode::firstSliderAny, 100.0f))
{
}

//==============================================================================
Orvanta_SeqPanel_HexaSeq::Orvanta_SeqPanel_HexaSeq (WymParameterState& state,
                                                    juce::Button::Listener* commandListener, juce::Value stepPosition)
{
    addStepLights (knobPanel, stepPosition);
    // These IDs run from "hexa_pitch_step0" to "hexa_pitch_step6", unlike the panel sliders, whose
    // numbers start at 1.
    knobPanel.attachKnobs (state, "hexa_pitch_step");

    for (int i = 0; i < numPanels; ++i)
    {
        auto& panel = getPanel (i);
        addAndMakeVisible (panel);
        panel.attachSliders (state, panel.getPrefix());
    }

    addAndMakeVisible (randomiseClearPair);
    randomiseClearPair.setupGroup (commandListener, "hexa_pitch");
}

Orvanta_SeqPanel_HexaSeq::~Orvanta_SeqPanel_HexaSeq() = default;

WymHexaSeq_BehavePanel& Orvanta_SeqPanel_HexaSeq::getPanel (int index)
{
    // stepBehave has no case of its own and is served by the default, as is any index out of
    // range. A new panel needs a case here, or the loops over numPanels would handle the first
    // panel twice.
    switch (index)
    {
        case step0Behave: return step0BehavePanel;
        case knobRange: return knobRangePanel;
        case veloRange: return veloPanel;
        case gateRange: return gatePanel;
        case prob: return probPanel;
        default: return stepBehavePanel;
    }
}

void Orvanta_SeqPanel_HexaSeq::setScaleMap (const juce::String& scaleMapText)
{
    knobPanel.setScaleMap (scaleMapText);
}

void Orvanta_SeqPanel_HexaSeq::setNoteOffset (int offset)
{
    knobPanel.setNoteOffset (offset);
}

juce::Array<Orvanta_KnobUnitBase*> Orvanta_SeqPanel_HexaSeq::getKnobUnits()
{
    juce::Array<Orvanta_KnobUnitBase*> units;

    for (int i = 0; i < WymHexaSeq_KnobPanel::numKnobs; ++i)
        units.add (&knobPanel.getUnit (i));

    return units;
}

void Orvanta_SeqPanel_HexaSeq::setCellsInterceptClicks (bool intercept)
{
    for (int i = 0; i < numPanels; ++i)
        getPanel (i).setCellsInterceptClicks (intercept);
}

void Orvanta_SeqPanel_HexaSeq::paint (juce::Graphics& g)
{
    paintFrames (g, { knobColumn, behaviourArea });
}

void Orvanta_SeqPanel_HexaSeq::updateLayout()
{
    const auto [w, h, m] = startLayout();
    frameArea = bounds.reduced (m);

    // Knob column: its left edge from the inner width alone.
    const int left = juce::jmin (frameArea.getWidth() - truncatedFraction (frameArea.getWidth(), 0.25f),
                                 frameArea.getRight());
    // With frameArea from x = 10 to 810 and m = 10, left = 800 - 200 = 600. The knob column is
    // then 210 wide, and the behaviour area runs from 10 to 590, one margin short of it.
    knobColumn = nonNegative (left, frameArea.getY(), frameArea.getRight() - left, frameArea.getHeight());
    behaviourArea = nonNegative (frameArea.getX(), frameArea.getY(), left - m - frameArea.getX(), frameArea.getHeight());
    knobPanelArea = knobColumn.reduced (rh (0.02f));

    // Behaviour panels side by side.
    const int gap = atLeast1 (rw (0.007f));
    const int c = rh (0.07f);
    const int d = rh (0.03f);
    const int bw = behaviourArea.getWidth();
    const int top = behaviourArea.getY() + c;
    const int height = juce::jmax (0, behaviourArea.getHeight() - 2 * c);
    // One share for each panel ahead of prob, in PanelIndex order; a panel inserted there needs an
    // entry here as well.
    const float widths[] = { 0.2f, 0.28f, 0.2f, 0.1f, 0.1f };

    int x = behaviourArea.getX() + d;
    for (int i = 0; i < prob; ++i)
    {
        panelAreas[static_cast<size_t> (i)] = nonNegative (x, top, truncatedFraction (bw, widths[i]), height);
        x = panelAreas[static_cast<size_t> (i)].getRight() + gap;
    }
    // The last panel takes what is left, up to a right edge at 0.993 of bw: for bw = 580 that is x
    // = 575. If the others already reach past it, the width would be negative, hence nonNegative.
    panelAreas[prob] = nonNegative (x, top, truncatedFraction (bw, 0.993f) - x, height);

    pairArea = nonNegative (rw (0.95f), rh (0.861f),
                            truncatedFraction (knobColumn.getWidth(), 0.15f),
                            truncatedFraction (knobColumn.getHeight(), 0.079f));
}

void Orvanta_SeqPanel_HexaSeq::resized()
{
    // Must come first, because the bounds set below are read from the areas it computes.
    updateLayout();

    knobPanel.setBounds (knobPanelArea);

    for (int i = 0; i < numPanels; ++i)
        getPanel (i).setBounds (panelAreas[static_cast<size_t> (i)]);

    randomiseClearPair.setBounds (pairArea);
}
