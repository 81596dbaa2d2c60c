/*
 * Shows one LFO unit: a waveform selector, rate and phase knobs, a sync button and a curve with a
 * dot that follows the running phase. Parameters reach the controls through attachments, while a
 * timer passes the selected waveform on to the display. The display listens to the phase Value and
 * folds changes into asynchronous updates, which move the dot and repaint just the areas it
 * touched. Its outlines are built ahead of painting and kept, so a new size or waveform must
 * rebuild the curve before the marker is updated.
 */
#include "gui/editor/Orvanta_ModPanel_Lfo.h"

#include "gui/editor/Orvanta_EditorControls.h"

#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

#include <cmath>
#include <vector>
#include "processor/WymParameterAttachments.h"

using Orvanta_SeqColours::lightened;
using Orvanta_SeqLayoutMath::roundedFraction;
using Orvanta_SeqLayoutMath::truncatedFraction;

namespace
{
// A Value read as a finite double (0 for anything else).
double finiteValue (const juce::Value& v)
{
    const double d = v.getValue();
    return std::isfinite (d) ? d : 0.0;
}
// The colours of a generator unit's rate and phase knobs and of their value
// bubbles, on the knobs' look.
template <int unit>
void lfoKnobColours (Orvanta_CLAF_Knob1& look)
{
    look.setColour (juce::Slider::textBoxOutlineColourId, Orvanta_ModColours::unit (unit, 0x3F));
    look.setColour (juce::Slider::trackColourId, Orvanta_ModColours::lightColour (unit));
    look.setColour (juce::Slider::textBoxTextColourId, Orvanta_ModColours::unit (unit, 0xBF));
    look.setColour (juce::Slider::textBoxHighlightColourId, Orvanta_ModColours::unit (unit, 0xB3));
    look.setColour (juce::BubbleComponent::backgroundColourId,
                    Orvanta_Palette::backgroundColour().withAlpha ((juce::uint8) 0x66));
    look.setColour (juce::BubbleComponent::outlineColourId, Orvanta_ModColours::unit (unit));
}
} // namespace

//==============================================================================
LFO_WaveformButton::LFO_WaveformButton (int unitIndex)
    : Orvanta_RadioSelectorRow (makeSettings (unitIndex))
{
}

Orvanta_RadioSelectorRow::Settings LFO_WaveformButton::makeSettings (int unitIndex)
{
    auto s = Orvanta_ModColours::rowSettings (unitIndex, 0x1E, { "Sin", "Tri", "Up", "Down", "Squ", "Rnd" },
                                              { "waveform of the lfo" }, unitIndex == 0 ? 1011 : 1012, "Waveform");
    // Replaces the flat button look that rowSettings has just put in, so it has to come after that
    // call.
    s.buttonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_LfoButton>();
    s.following = Following::setToggleStates;
    // Two columns of three cells trunc (0.5 W) x trunc (0.32 H), the middle
    // row centred, the left column centred on W / 4.
    s.layout = [] (Layout& l)
    {
        // With a size of 100 x 60 the cells are 50 x 19. The grid starts at x = 25 - 25 = 0 and y
        // = 30 - 9 - 19 = 2, and its rows begin at 2, 21 and 40.
        const int cw = juce::jmax (0, truncatedFraction (l.w, 0.5f));
        const int ch = juce::jmax (0, truncatedFraction (l.h, 0.32f));
        l.inGrid (truncatedFraction (l.w, 0.25f) - cw / 2, l.h / 2 - ch / 2 - ch, cw, ch, 2);
    };
    return s;
}

//==============================================================================
LFO_WaveformDisp::LFO_WaveformDisp()
{
    // The tables hold the dot's track as fractions of the display size, with y growing downwards:
    // 0.93 is the low end of a wave and 0.07 the high end. The step covers that 0.86 span in 1024
    // entries, the half step in 2048.
    constexpr float step = 0.86f / 1024.0f;
    constexpr float halfStep = 0.86f / 2048.0f;

    for (int i = 0; i < tableSize; ++i)
    {
        const float t = (float) i / (float) (tableSize - 1);
        const float u = 1.0f - t;
        // A quadratic Bezier with the same control points as the sine curve in rebuildCurve, so
        // the dot runs along the drawn line. The x terms reduce to 0.03 + 0.94 t, which is linear
        // in t, and that is why the other waveforms can share this x table.
        tableX[(size_t) i] = u * u * 0.03f + 2.0f * u * t * 0.5f + t * t * 0.97f;
        tableY[0][(size_t) i] = u * u * 0.93f + 2.0f * u * t * (-0.75f) + t * t * 0.93f;
        tableY[1][(size_t) i] = i < 1023 ? 0.93f - (float) i * step : 0.07f + (float) (i - 1024) * step;
        tableY[2][(size_t) i] = 0.93f - (float) i * halfStep;
        tableY[3][(size_t) i] = 0.07f + (float) i * halfStep;
        tableY[4][(size_t) i] = i < 1024 ? 0.07f : 0.93f;
    }

    // An opaque component has to cover its whole area itself, which the fillAll at the start of
    // paint does.
    setOpaque (true);
    triggerAsyncUpdate();
}

LFO_WaveformDisp::~LFO_WaveformDisp()
{
    // Pending updates and the listener are both dropped first, so no callback reaches a display
    // that is being destroyed.
    cancelPendingUpdate();
    phaseValue.removeListener (this);
}

void LFO_WaveformDisp::setValues (const juce::Value& phase, const juce::Value& output)
{
    // Referring a Value to another source notifies its listeners at once. Taking the listener off
    // first keeps that callback from arriving while the output still refers to the old source; the
    // update triggered at the end makes up for it.
    phaseValue.removeListener (this);
    phaseValue.referTo (phase);
    outputValue.referTo (output);
    phaseValue.addListener (this);
    triggerAsyncUpdate();
}

void LFO_WaveformDisp::setColour (juce::Colour c)
{
    if (c == colour)
        return;

    colour = c;
    repaint();
}

void LFO_WaveformDisp::setWaveform (int newWaveform)
{
    // The panel's timer calls this at every tick, so an unchanged index must cost nothing. An
    // index outside 0..5 leaves the present waveform in place.
    if (newWaveform < 0 || newWaveform > 5 || newWaveform == waveform)
        return;

    waveform = newWaveform;
    rebuildCurve();
    // The dot may hardly move when the waveform changes, and the update would then repaint little
    // or nothing. The flag forces the new curve onto the screen.
    wholeRepaintDue = true;
    triggerAsyncUpdate();
}

int LFO_WaveformDisp::tableIndexForPhase (double phase) noexcept
{
    // Clamping does not make a NaN usable as an index, so non-finite phases go to 0 first. Phase 1
    // gives the last entry, not one past it.
    if (! std::isfinite (phase))
        phase = 0.0;

    return (int) (juce::jlimit (0.0, 1.0, phase) * (double) (tableSize - 1));
}

juce::Point<float> LFO_WaveformDisp::tablePoint (int wave, int index) const noexcept
{
    // The random waveform has no table, so an index past the tabled ones reads the last table
    // instead of running off the array.
    const auto w = (size_t) juce::jlimit (0, numTabledWaveforms - 1, wave);
    const auto i = (size_t) juce::jlimit (0, tableSize - 1, index);
    return { tableX[i], tableY[w][i] };
}

void LFO_WaveformDisp::handleAsyncUpdate()
{
    if (wholeRepaintDue)
    {
        wholeRepaintDue = false;
        updateMarker();
        repaint();
        return;
    }

    // A dot that moved by less than a pixel stays where it is drawn.
    const auto next = centreFromValues();
    // The comparison is with the last drawn centre, which stays put on an early return, so slow
    // movement adds up. Steps of 0.4 pixels give distances of 0.4, 0.8 and 1.2, and the third one
    // moves the dot.
    if (! markerPath.isEmpty() && std::abs (next.x - markerCentre.x) < 1.0f && std::abs (next.y - markerCentre.y) < 1.0f)
        return;

    const bool lineMoves = waveform >= numTabledWaveforms && next.y != markerCentre.y;
    // The old areas come from the kept paths, so they must be read before updateMarker overwrites
    // those paths. Otherwise the old dot and line would stay on the screen.
    const auto dotBefore = getDotArea();
    const auto lineBefore = getLineArea();
    updateMarker();

    // Overlapping areas (the dot moves a pixel or two a time) as one: one
    // rectangle for the window to paint and copy instead of three pieces.
    const auto dotAfter = getDotArea();
    if (dotBefore.intersects (dotAfter))
    {
        repaint (dotBefore.getUnion (dotAfter));
    }
    else
    {
        // A jump, such as the phase wrapping from the right end to the left, leaves two distant
        // areas. Their union would repaint nearly the full width.
        repaint (dotBefore);
        repaint (dotAfter);
    }

    if (lineMoves)
    {
        repaint (lineBefore);
        repaint (getLineArea());
    }
}

juce::Rectangle<int> LFO_WaveformDisp::getDotArea() const
{
    // The halo is larger than the dot and shares its centre, so its bounds cover both. The extra
    // pixel takes in the smoothed edge.
    return haloPath.getBounds().getSmallestIntegerContainer().expanded (1);
}

juce::Rectangle<int> LFO_WaveformDisp::getLineArea() const
{
    if (waveform < numTabledWaveforms)
        return {};

    // The path is a flat line with no height of its own, so the stroke thickness has to be added
    // above and below before rounding outwards.
    return curvePath.getBounds().expanded (0.0f, strokeThickness).getSmallestIntegerContainer().expanded (1);
}

juce::Point<float> LFO_WaveformDisp::centreFromValues() const
{
    const double phase = juce::jlimit (0.0, 1.0, finiteValue (phaseValue));

    if (waveform < numTabledWaveforms)
    {
        const auto p = tablePoint (waveform, tableIndexForPhase (phase));
        return { p.x * width, p.y * height };
    }

    // The random LFO holds levels in 0.5..1: 1 at the top, 0.5 at the bottom.
    return { (float) phase * width, height * randomLevelFor (outputValue) };
}

float LFO_WaveformDisp::randomLevelFor (const juce::Value& output)
{
    // An output of 0.75 gives 2 x 0.25 = 0.5, half way down the display.
    return (float) (2.0 * (1.0 - juce::jlimit (0.0, 1.0, finiteValue (output))));
}

void LFO_WaveformDisp::updateMarker()
{
    markerCentre = centreFromValues();
    markerPath.clear();

    if (waveform >= numTabledWaveforms)
    {
        randomLevelFactor = randomLevelFor (outputValue);

        // The line follows the dot's height; its outline is built again only
        // when it moved.
        const bool lineMoved = curvePath.isEmpty() || curvePath.getBounds().getY() != markerCentre.y;
        curvePath.clear();
        curvePath.startNewSubPath (0.0f, markerCentre.y);
        curvePath.lineTo (width, markerCentre.y);
        if (lineMoved)
            curveStroke.setPath (curvePath);
    }

    // The circle addCentredArc (centre, radius, 0 .. 2 pi) draws, closed.
    markerCircle.addTo (markerPath, markerCentre.x, markerCentre.y, markerRadius);

    haloPath = markerPath;
    // Scaling about the dot's own centre keeps the halo around it: a radius of 4 becomes 10.
    haloPath.applyTransform (juce::AffineTransform::scale (2.5f, 2.5f, markerCentre.x, markerCentre.y));
}

void LFO_WaveformDisp::rebuildCurve()
{
    ++curveBuilds;
    curvePath.clear();

    const int w = localBounds.getWidth(), h = localBounds.getHeight();
    // The corners sit on whole pixels, while the dot uses the unrounded fractions, so the two can
    // differ by up to half a pixel. A size of 200 x 100 gives x at 6, 100 and 194 and y at 7 and
    // 93.
    const auto xl = (float) roundedFraction (w, 0.03f);
    const auto xr = (float) (w - roundedFraction (w, 0.03f));
    const auto xm = (float) roundedFraction (w, 0.5f);
    const auto yt = (float) roundedFraction (h, 0.07f);
    const auto yb = (float) roundedFraction (h, 0.93f);

    if (waveform == 0)
    {
        curvePath.startNewSubPath (xl, yb);
        // The control point lies far above the display, but the curve reaches just half way to it:
        // 0.5 x 0.93 - 0.5 x 0.75 = 0.09 of the height at its peak.
        curvePath.quadraticTo (xm, (float) roundedFraction (h, -0.75f), xr, yb);
    }
    else if (waveform < numTabledWaveforms)
    {
        // The corners of the triangle, up, down and square curves: x 0 left,
        // 1 middle, 2 right; y 0 top, 1 bottom. The random waveform's line is
        // drawn by each marker update.
        struct Corner { int x, y; };
        static const std::vector<Corner> corners[] = {
            { { 0, 1 }, { 1, 0 }, { 2, 1 } },
            { { 0, 1 }, { 2, 0 } },
            { { 0, 0 }, { 2, 1 } },
            { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 2, 1 } },
        };
        const float xs[] = { xl, xm, xr }, ys[] = { yt, yb };
        // The sine has no entry here, hence the offset of one. Waveform 3 takes the third list and
        // runs from top left to bottom right. A further tabled waveform needs its own corner list
        // as well as a table.
        const auto& curve = corners[waveform - 1];
        curvePath.startNewSubPath (xs[curve.front().x], ys[curve.front().y]);

        for (size_t i = 1; i < curve.size(); ++i)
            curvePath.lineTo (xs[curve[i].x], ys[curve[i].y]);
    }

    // On narrow displays the rounded width becomes 0, so 0.6 is the least thickness: a width of 10
    // gives 0.25, rounded to 0, then 0.6. For the random waveform the path is still empty here and
    // updateMarker fills it.
    strokeThickness = juce::jmax (0.6f, (float) roundedFraction (w, 0.025f));
    curveStroke.setStroke (juce::PathStrokeType (strokeThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    curveStroke.setPath (curvePath);
}

void LFO_WaveformDisp::resized()
{
    // The size first: the curve is built from it.
    localBounds = getLocalBounds();
    width = (float) getWidth();
    height = (float) getHeight();
    framePath.clear();
    framePath.addRoundedRectangle (localBounds.toFloat(), frameCorner);
    rebuildCurve();
    // The radius must be set before the marker is built from it, and the marker comes after the
    // curve because the random line is added to the emptied curve path.
    markerRadius = (float) juce::jmax (1, roundedFraction (getWidth(), 0.04f));
    updateMarker();
}

void LFO_WaveformDisp::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());

    // The frame and the curve from their kept outlines: the same fills as
    // fillRoundedRectangle and strokePath make.
    g.setColour (colour.withAlpha ((juce::uint8) 0x22));
    g.fillPath (framePath);

    g.setColour (colour.withAlpha ((juce::uint8) 0xB3));
    curveStroke.stroke (g);

    // The translucent halo goes down before the dot, so it tints the curve beneath but not the dot
    // itself.
    g.setColour (lightened (colour, 0.625f).withAlpha ((juce::uint8) 0x2E));
    g.fillPath (haloPath);

    g.setColour (lightened (colour, 0.6666667f));
    g.fillPath (markerPath);
}

//==============================================================================
Orvanta_ModPanel_Lfo::Orvanta_ModPanel_Lfo (WymParameterState& state, int unit,
                                            juce::Value lfoPhase, juce::Value lfoOutput)
{
    // The colours, the knob look and the parameter names below all depend on the unit index, so it
    // is set first.
    unitIndex = unit;
    const juce::String d (unitIndex == 0 ? "1" : "2");
    knobLookAndFeel = unitIndex == 0 ? Orvanta_SharedLook::get<Orvanta_CLAF_Knob1, &lfoKnobColours<0>>()
                                     : Orvanta_SharedLook::get<Orvanta_CLAF_Knob1, &lfoKnobColours<1>>();

    waveformButton = std::make_unique<LFO_WaveformButton> (unitIndex);
    addAndMakeVisible (*waveformButton);
    waveformButton->attachToParameter (state, "mod_lfo" + d + "_wave");

    struct KnobSetup { WymPopupSlider& knob; const char* name; int textMode; const char* tooltip; };
    KnobSetup knobs[] = {
        { rateKnob, "Rate", 1, "lfo speed" },
        { phaseKnob, "Phase", 2, "the start postion of this lfo unit" },
    };

    for (auto& k : knobs)
    {
        k.knob.setName (k.name);
        k.knob.setPopupDisplayEnabled (true, true, this, 2000);
        k.knob.textMode = k.textMode;
        k.knob.setTooltip (k.tooltip);
        k.knob.setLookAndFeel (knobLookAndFeel.get());
        k.knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        k.knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // Angles run clockwise from the top, where 2 pi is the top again. The range therefore
        // reaches 0.7 pi to either side of it, and the middle value points straight up.
        k.knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
        k.knob.setDoubleClickReturnValue (true, knobDoubleClickValue);
        addAndMakeVisible (k.knob);
    }

    syncButton.setButtonText ("Sync");
    syncButton.setLookAndFeel (syncLookAndFeel.get());
    syncButton.setClickingTogglesState (true);
    syncButton.addListener (this);
    syncButton.setTooltip ("turning on this, this lfo unit sync to the host tempo");
    Orvanta_ModColours::buttonColours (unitIndex, 0x26).applyTo (syncButton);
    addAndMakeVisible (syncButton);

    using SliderAttachment = WymSliderAttachment;
    const auto rateId = "mod_lfo" + d + "_rate", phaseId = "mod_lfo" + d + "_phase", syncId = "mod_lfo" + d + "_ratesync";
    rateAttachment = std::make_unique<SliderAttachment> (state, rateId, rateKnob);
    rateKnob.setComponentID (rateId);
    phaseAttachment = std::make_unique<SliderAttachment> (state, phaseId, phaseKnob);
    phaseKnob.setComponentID (phaseId);
    syncAttachment = std::make_unique<WymButtonAttachment> (state, syncId, syncButton);
    syncButton.setComponentID (syncId);

    // The attachments make the parameters' defaults the double-click values;
    // both knobs return to the middle instead.
    rateKnob.setDoubleClickReturnValue (true, knobDoubleClickValue);
    phaseKnob.setDoubleClickReturnValue (true, knobDoubleClickValue);
    // Takes over the button's state once its attachment exists, without waiting for a click.
    followSync();

    addAndMakeVisible (display);
    display.setColour (unitColour());
    display.setValues (lfoPhase, lfoOutput);
    // Sets the waveform now, so the display need not wait for the first timer tick.
    display.setWaveform (waveformButton->getSelectedIndex());

    setOpaque (true);
    startTimer (333);
}

Orvanta_ModPanel_Lfo::~Orvanta_ModPanel_Lfo()
{
    // The attachments refer to the knobs and the button, so they go while those still exist. The
    // looks are detached before the shared pointers let go of them, since a component must not
    // keep a look that has been deleted.
    stopTimer();
    syncAttachment.reset();
    phaseAttachment.reset();
    rateAttachment.reset();
    syncButton.setLookAndFeel (nullptr);
    phaseKnob.setLookAndFeel (nullptr);
    rateKnob.setLookAndFeel (nullptr);
}

void Orvanta_ModPanel_Lfo::followSync()
{
    rateKnob.rateSynced = syncButton.getToggleState();
}

void Orvanta_ModPanel_Lfo::buttonClicked (juce::Button* b)
{
    if (b == &syncButton)
        followSync();
}

void Orvanta_ModPanel_Lfo::buttonStateChanged (juce::Button* b)
{
    // A toggle state can change without a click, and that change arrives here. Hovering and
    // pressing also end up here, but they merely write the same flag again.
    if (b == &syncButton)
        followSync();
}

void Orvanta_ModPanel_Lfo::timerCallback()
{
    // Polling picks up a new selection within about a third of a second, whether it came from a
    // click or from the parameter.
    display.setWaveform (waveformButton->getSelectedIndex());
}

void Orvanta_ModPanel_Lfo::updateLayout()
{
    updateFrame();
    const int W = getWidth(), H = getHeight();

    // Each area starts from the right edge of the one before, so changing a width shifts
    // everything after it. At 320 x 100 the margin is 15, and the selector keeps 290 - 217 = 73
    // pixels, ending at x = 88.
    const int m = juce::jmax (1, roundedFraction (H, 0.15f));
    auto selector = bounds.reduced (m);
    selector = selector.withTrimmedRight (juce::jmin (truncatedFraction (W, 0.68f), selector.getWidth()));
    waveformArea = selector;

    // At 320 x 100 a knob is 58 x 63 at y = 15, with the rate knob at x = 99 and the phase knob at
    // x = 162.
    const int kw = juce::jmax (0, truncatedFraction (W, 0.183f));
    const int kh = (int) (1.1f * (float) kw);
    const int ky = truncatedFraction (H, 0.151f);
    rateArea = { waveformArea.getRight() + juce::jmax (1, roundedFraction (W, 0.033f)), ky, kw, kh };
    phaseArea = { rateArea.getRight() + juce::jmax (1, roundedFraction (W, 0.015f)), ky, kw, kh };

    const int d = juce::jmax (1, (int) (0.1f * (float) kw));
    const int syncBottom = roundedFraction (H, 0.88f);
    // The top is held at or above the bottom edge, so tall knobs shrink the button to no height
    // instead of a negative one. At 320 x 100 it runs from 80 to 88.
    const int syncTop = juce::jmin (syncBottom, rateArea.getBottom() + juce::jmax (1, roundedFraction (H, 0.02f)));
    syncArea = { rateArea.getX() + d, syncTop, juce::jmax (0, kw - 2 * d), syncBottom - syncTop };

    const int right = roundedFraction (W, 0.948f);
    const int left = juce::jmin (right, phaseArea.getRight() + juce::jmax (1, roundedFraction (W, 0.033f)));
    // The width left over sets both sides of the square, centred vertically. At 320 x 100 it spans
    // x = 231 to 303, so the side is 72 and y is 50 - 36 = 14.
    const int side = right - left;
    displayArea = { left, H / 2 - side / 2, side, side };
}

void Orvanta_ModPanel_Lfo::resized()
{
    // The areas must be current before they are handed out. Giving the display a new size in turn
    // runs its own resized, which rebuilds the curve and the marker.
    updateLayout();
    Orvanta_EditorControls::place ({
        { waveformButton.get(), waveformArea },
        { &rateKnob, rateArea },
        { &phaseKnob, phaseArea },
        { &syncButton, syncArea },
        { &display, displayArea },
    });
}
