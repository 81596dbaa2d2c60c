#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

#include "gui/lookandfeel/MultiSlider_MouseCover.h"
#include "gui/lookandfeel/WymCLAF_LinearSliders.h"
#include "gui/sequencer/Orvanta_KnobUnits.h"
#include "gui/sequencer/Orvanta_SeqPanel_Base.h"
#include "gui/sequencer/Orvanta_StepRows.h"
#include "processor/WymParameterAttachments.h"

// The seven Hexa pitch knobs on a hexagon: knob 0 in the centre, knobs 1..6
// on the corners clockwise from the top, joined by the outline and the three
// diagonals. The unit of the knob being played is lit (SeqPosition 0..6; a
// higher value lights knob 6, a negative one unlights all). Position changes
// are dropped while the panel or a parent is disabled; when enabled again the
// panel catches up.
class WymHexaSeq_KnobPanel : public Orvanta_StepPositionFollower
{
public:
    static constexpr int numKnobs = 7;

    WymHexaSeq_KnobPanel();

    // Binds unit i to prefix + i (i = 0..6).
    void attachKnobs (WymParameterState&, const juce::String& prefix);
    void setScaleMap (const juce::String& scaleMapText);
    void setNoteOffset (int offset);

    WymHexaSeq_KnobUnit& getUnit (int index) { return units[static_cast<size_t> (index)]; }
    int getLitIndex() const noexcept { return litIndex; }

    void paint (juce::Graphics&) override;
    void resized() override;

    // Unit squares, side s = trunc (0.23 W), centred on the hexagon's points.
    std::array<juce::Rectangle<int>, numKnobs> knobAreas;
    juce::Path linePath;
    float lineThickness = 1.0f;

protected:
    void showStepPosition (int position) override;

private:
    std::array<WymHexaSeq_KnobUnit, numKnobs> units;
    int litIndex = -1;
};

//==============================================================================
// A short row of N (1..8) vertical sliders in equal columns, edited by
// pointer height: the sliders ignore the mouse and the row sends every press
// and drag to the slider of the column under the pointer (x clamped to the
// row; a pointer on the border between two columns belongs to the left one),
// so one drag across the row sets each slider it passes (a slider the pointer
// jumped over between two events takes the height of the line between the
// two positions above its centre). The wheel goes to
// the slider under the pointer. While setCellsInterceptClicks (true) is in
// force (MIDI learn), the sliders take clicks themselves.
class WymHexaSeq_MultiSlider : public MultiSlider_MouseCover
{
public:
    explicit WymHexaSeq_MultiSlider (int numSliders);
    ~WymHexaSeq_MultiSlider() override;

    // Binds slider i to prefix + (i + 1) and gives it that ID.
    void attachSliders (WymParameterState&, const juce::String& prefix);
    // Adds the listener to every slider (when given) and gives slider i the
    // component ID "i" until attachSliders gives it the parameter ID.
    void addSliderListener (juce::Slider::Listener*);
    void setCellsInterceptClicks (bool intercept);

    int getNumSliders() const noexcept { return sliders.size(); }
    juce::Slider& getSlider (int index) { return *sliders[index]; }
    // The slider a row x position edits.
    int sliderIndexAt (int x) const;

    void coverMouseEvent (const juce::MouseEvent&) override;
    void coverMouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> frameArea;
    juce::Array<juce::Rectangle<int>> columnAreas;

private:
    juce::Array<juce::Component*> sliderRow() const;

    std::shared_ptr<WymCLAF_HexaSlider> sliderLook = Orvanta_SharedLook::get<WymCLAF_HexaSlider>();
    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<WymSliderAttachment> attachments;
    juce::Path framePath;
    // Set while a wheel event is being passed to a slider: a slider that does
    // not take it (a disabled one) hands it back to its parent, this row.
    bool forwardingWheel = false;
};

//==============================================================================
// One of the Hexa behaviour panels: a title, a multi-slider of N sliders and
// one label under each slider. Every panel is this class, configured by a
// Settings object (the six panels below only build theirs).
class WymHexaSeq_BehavePanel : public Orvanta_GuiCommon
{
public:
    // What the labels show.
    enum class LabelMode
    {
        fixed,            // the texts given
        sliderById,       // trunc (value x scale) under the slider whose ID is prefix + 1 or prefix + 2
        firstSliderAny    // trunc (value x scale) of any slider in label 0
    };

    struct Settings
    {
        juce::String title;
        int numSliders = 1;
        juce::String prefix;
        juce::StringArray labels;    // the texts at construction, one per slider
        float titleRight = 0.7f;     // right edge of the title strip as a fraction of W
        LabelMode labelMode = LabelMode::fixed;
        float labelScale = 1.0f;
        bool boldTitleAndLabels = false; // both "Robot Bold", style "Bold", font height trunc (0.7 x strip height)
    };

    explicit WymHexaSeq_BehavePanel (Settings settings);
    ~WymHexaSeq_BehavePanel() override;

    // Binds the row (slider i to prefix + (i + 1)), then sets the value labels
    // from the sliders.
    void attachSliders (WymParameterState&, const juce::String& prefix);
    void setCellsInterceptClicks (bool intercept);

    const juce::String& getTitle() const noexcept { return settings.title; }
    const juce::String& getPrefix() const noexcept { return settings.prefix; }
    juce::String getLabel (int index) const { return labels[index]; }
    WymHexaSeq_MultiSlider& getMultiSlider() noexcept { return *multiSlider; }

    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> sliderFrame, titleArea;
    juce::Array<juce::Rectangle<int>> labelAreas;

private:
    // The label text of a slider value: trunc (float (value) x scale).
    juce::String valueText (double value) const;
    void refreshValueLabels();

    Settings settings;
    juce::StringArray labels;
    std::unique_ptr<WymHexaSeq_MultiSlider> multiSlider;
};

// Weights of the moves from knob to knob: ">", "<", "=", "?", "0".
class WymHexaSeq_StepBehavePanel : public WymHexaSeq_BehavePanel
{
public:
    WymHexaSeq_StepBehavePanel();
};

// Weights of the knob that follows the centre knob: "0" .. "6".
class WymHexaSeq_Step0BehavePanel : public WymHexaSeq_BehavePanel
{
public:
    WymHexaSeq_Step0BehavePanel();
};

// Weights of the octave offsets "-2" .. "+2".
class WymHexaSeq_KnobRangeBehavePanel : public WymHexaSeq_BehavePanel
{
public:
    WymHexaSeq_KnobRangeBehavePanel();
};

// Lowest and highest velocity, shown as 0..127.
class WymHexaSeq_VeloBehavePanel : public WymHexaSeq_BehavePanel
{
public:
    WymHexaSeq_VeloBehavePanel();
};

// Shortest and longest gate, shown in percent.
class WymHexaSeq_GateBehavePanel : public WymHexaSeq_BehavePanel
{
public:
    WymHexaSeq_GateBehavePanel();
};

// Probability that a step plays, in percent.
class WymHexaSeq_ProbBehavePanel : public WymHexaSeq_BehavePanel
{
public:
    WymHexaSeq_ProbBehavePanel();
};

//==============================================================================
// The Hexa engine's page: the six behaviour panels on the left, the knob
// hexagon on the right with the randomise/clear pair of the seven pitches.
class Orvanta_SeqPanel_HexaSeq : public Orvanta_SeqPanel_Base
{
public:
    Orvanta_SeqPanel_HexaSeq (WymParameterState& state, juce::Button::Listener* commandListener,
                              juce::Value stepPosition);
    ~Orvanta_SeqPanel_HexaSeq() override;

    enum PanelIndex { stepBehave, step0Behave, knobRange, veloRange, gateRange, prob, numPanels };

    void setScaleMap (const juce::String& scaleMapText);
    void setNoteOffset (int offset);

    juce::Array<Orvanta_KnobUnitBase*> getKnobUnits() override;
    void setCellsInterceptClicks (bool intercept) override;

    WymHexaSeq_KnobPanel& getKnobPanel() noexcept { return knobPanel; }
    WymHexaSeq_BehavePanel& getPanel (int index);
    Orvanta_SeqPanel_RndRstButton& getRandomiseClearPair() noexcept { return randomiseClearPair; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    // frameArea holds the inner area.
    juce::Rectangle<int> knobColumn, behaviourArea, knobPanelArea, pairArea;
    std::array<juce::Rectangle<int>, numPanels> panelAreas;

private:
    WymHexaSeq_KnobPanel knobPanel;
    WymHexaSeq_StepBehavePanel stepBehavePanel;
    WymHexaSeq_Step0BehavePanel step0BehavePanel;
    WymHexaSeq_KnobRangeBehavePanel knobRangePanel;
    WymHexaSeq_VeloBehavePanel veloPanel;
    WymHexaSeq_GateBehavePanel gatePanel;
    WymHexaSeq_ProbBehavePanel probPanel;
    Orvanta_SeqPanel_RndRstButton randomiseClearPair;
};
