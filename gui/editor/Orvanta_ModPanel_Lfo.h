#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/editor/Orvanta_ModPanel_Base.h"
#include "gui/editor/Orvanta_ValueFollowing.h"
#include "gui/lookandfeel/Orvanta_CLAF_Knobs.h"
#include "gui/lookandfeel/Orvanta_KeptOutlines.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/lookandfeel/WymPopupSlider.h"
#include "gui/sequencer/Orvanta_RadioSelectorRow.h"
#include "processor/WymParameterAttachments.h"

// The six LFO waveforms ("Sin", "Tri", "Up", "Down", "Squ", "Rnd") in two
// columns of three; the buttons follow the parameter by setting their states
// directly, so the selected index is right even while the row is hidden.
class LFO_WaveformButton : public Orvanta_RadioSelectorRow
{
public:
    explicit LFO_WaveformButton (int unitIndex);

    // The waveform the row shows (0..5).
    int getSelectedIndex() const noexcept { return juce::jmax (0, getCurrentIndex()); }

private:
    static Settings makeSettings (int unitIndex);
};

// The waveform of an LFO with a dot at its running phase. The curve is drawn
// from fixed points; the dot is looked up in 2048-point tables by the phase,
// or for the random waveform drawn on a line at the output level.
//
// While the LFO runs only the dot moves: a phase change repaints the areas
// of the dot (with its halo) before and after it moved (as one rectangle
// where they overlap), and only once it has moved by at least a pixel (until
// then the dot stays where it is drawn).
// With the random waveform the line moves with the dot's height and its
// strip is repainted too. What paint draws for the background and the curve
// is built once and kept until the waveform or the size changes (and for the
// random waveform's line until it moves): the frame's outline and the
// curve's stroke outline, filled exactly as the framework would fill them,
// so the pixels are the same as drawing them afresh. The dot's circle points
// are kept for its radius.
class LFO_WaveformDisp : public Orvanta_ValueFollowing<Orvanta_GuiCommon>
{
public:
    static constexpr int tableSize = 2048;
    static constexpr int numTabledWaveforms = 5;

    LFO_WaveformDisp();
    ~LFO_WaveformDisp() override;

    // 0..5; anything else is ignored. A change rebuilds the curve and moves
    // the dot (asynchronously), repainting the whole display.
    void setWaveform (int waveform);
    int getWaveform() const noexcept { return waveform; }

    // The phase Value is observed; the output Value is read for the random
    // waveform.
    void setValues (const juce::Value& phase, const juce::Value& output);
    void setColour (juce::Colour c);

    // Moves the dot to the Values when it moved by a pixel or more (or the
    // whole display is due), repainting what it covered and covers now.
    void handleAsyncUpdate() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    // Recomputes the dot from the Values (what the asynchronous update does,
    // without the pixel rule and the repaint); for tests and the end of a
    // resize.
    void updateMarker();

    // The table index of a phase: phase clamped to 0..1 (not finite: 0),
    // times 2047, truncated.
    static int tableIndexForPhase (double phase) noexcept;

    // The table point of a waveform 0..4, as fractions of width and height.
    juce::Point<float> tablePoint (int waveform, int index) const noexcept;

    juce::Point<float> getMarkerCentre() const noexcept { return markerCentre; }
    const juce::Path& getCurvePath() const noexcept { return curvePath; }
    const juce::Path& getMarkerPath() const noexcept { return markerPath; }
    float getMarkerRadius() const noexcept { return markerRadius; }
    float getStrokeThickness() const noexcept { return strokeThickness; }
    int getCurveBuilds() const noexcept { return curveBuilds; }
    // Times the curve's stroke outline was built for painting.
    int getStrokeBuilds() const noexcept { return curveStroke.getBuilds(); }

    // What a move of the dot repaints, rounded out to whole pixels with a
    // pixel to spare: the dot with its halo, and (random waveform, when the
    // dot's height changes) the line; empty for the other waveforms.
    juce::Rectangle<int> getDotArea() const;
    juce::Rectangle<int> getLineArea() const;

private:
    void rebuildCurve();
    juce::Point<float> centreFromValues() const;
    static float randomLevelFor (const juce::Value& output);

    int waveform = 0;
    juce::Value phaseValue, outputValue;
    float randomLevelFactor = 0.0f;
    std::array<float, tableSize> tableX {};
    std::array<std::array<float, tableSize>, numTabledWaveforms> tableY {};
    juce::Rectangle<int> localBounds;
    juce::Path curvePath, markerPath, haloPath;
    float width = 0.0f, height = 0.0f;
    float markerRadius = 1.0f;
    float strokeThickness = 1.0f;
    juce::Colour colour { 0xFF000000 };
    juce::Point<float> markerCentre;
    int curveBuilds = 0;

    // Kept for paint: the frame's outline (rebuilt with the size), the
    // curve's stroke outline (for a context's pixel scale) and the dot's
    // circle points.
    static constexpr float frameCorner = 4.0f;
    juce::Path framePath;
    Orvanta_KeptStroke curveStroke { juce::PathStrokeType (1.0f) };
    Orvanta_KeptCircle markerCircle;
    bool wholeRepaintDue = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LFO_WaveformDisp)
};

// The LFO sub-panel of a generator unit: waveform selector, Rate and Phase
// knobs, Sync toggle and the waveform display. Binds itself in its
// constructor.
class Orvanta_ModPanel_Lfo : public Orvanta_ModPanel_Base
{
public:
    Orvanta_ModPanel_Lfo (WymParameterState& state, int unitIndex,
                          juce::Value lfoPhase, juce::Value lfoOutput);
    ~Orvanta_ModPanel_Lfo() override;

    // The double-click (and alt-click) value of both knobs.
    static constexpr double knobDoubleClickValue = 0.5;

    void resized() override;
    void updateLayout();
    // Every 333 ms: the display follows the selector.
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void buttonStateChanged (juce::Button*) override;

    LFO_WaveformButton& getWaveformButton() noexcept { return *waveformButton; }
    LFO_WaveformDisp& getDisplay() noexcept { return display; }
    WymPopupSlider& getRateKnob() noexcept { return rateKnob; }
    WymPopupSlider& getPhaseKnob() noexcept { return phaseKnob; }
    juce::TextButton& getSyncButton() noexcept { return syncButton; }

private:
    void followSync();

    std::shared_ptr<Orvanta_CLAF_Knob1> knobLookAndFeel; // with the unit's knob and bubble colours
    std::shared_ptr<WymCLAF_FlatButton> syncLookAndFeel = Orvanta_SharedLook::get<WymCLAF_FlatButton>();
    LFO_WaveformDisp display;

    juce::Rectangle<int> waveformArea, rateArea, phaseArea, syncArea, displayArea;

    WymPopupSlider rateKnob, phaseKnob;
    juce::TextButton syncButton;

    std::unique_ptr<LFO_WaveformButton> waveformButton;
    std::unique_ptr<WymSliderAttachment> rateAttachment, phaseAttachment;
    std::unique_ptr<WymButtonAttachment> syncAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_ModPanel_Lfo)
};
