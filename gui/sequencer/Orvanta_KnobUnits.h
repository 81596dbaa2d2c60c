#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "processor/WymParameterAttachments.h"

// A step knob unit: a knob bound to one pitch parameter and a label naming the
// note the step plays after the current scale and root are applied (its pitch
// class). Every engine page is built from units derived from
// Orvanta_KnobUnitBase; the variants differ only in the look-and-feels, style,
// colours and layout of the knob and label, and a few extra children.
//
// The page frame pushes two inputs into every unit: the scale-map text
// (setScaleMap) and the note offset (setNoteOffset, the root note 0..11
// while root transposition is on, -1 while it is off). The rows and pages
// bind the knob (attachToParameter) and name it (setKnobName).
//
// The label is refreshed asynchronously after every knob value change,
// setScaleMap and setNoteOffset (several triggers give one refresh):
//
//     k    = trunc (knob value + max (offset, 0)) mod 12
//     text = name of noteMap[k] ("C" .. "B")
//
// A variant whose knob value is not a semitone count (the Dark unit scales it
// by its knob range) overrides handleAsyncUpdate and calls refreshNoteLabel
// with the semitone value.
class Orvanta_KnobUnitBase : public Orvanta_GuiCommon
{
public:
    ~Orvanta_KnobUnitBase() override;

    // Reads a scale-map text: twelve pairs "key_note", every number joined by
    // "_" (for example "0_0_1_0_2_2_..."). Pair i (tokens 2i and 2i + 1, a
    // missing token reading as 0) maps key to note; only keys 0..11 are kept,
    // keys not named keep their mapping. Then refreshes the label.
    void setScaleMap (const juce::String& scaleMapText);

    // Stores the note offset (-1: root transposition off), then refreshes the
    // label.
    void setNoteOffset (int offset);

    // Binds the knob to a parameter (replacing any earlier binding) and makes
    // the parameter ID the knob's component ID, by which MIDI learn finds it.
    // A knob without a double-click return (Step16) still has none after.
    void attachToParameter (WymParameterState& state, const juce::String& parameterId);

    // The knob's component name ("0" until renamed; the step rows name their
    // knobs "1" .. "16", which Orvanta_CLAF_Knob1 draws in the knob).
    void setKnobName (const juce::String& name);

    juce::Slider& getKnob() noexcept { return knob; }
    juce::Label& getNoteLabel() noexcept { return noteLabel; }
    int getNoteOffset() const noexcept { return noteOffset; }
    // The note key k (0..11) maps to.
    int mappedNote (int key) const noexcept;

    // "C", "C#", ... "B" for 0..11, empty for anything else.
    static juce::String noteName (int note);
    // The label text for a knob value under the current map and offset.
    juce::String noteNameForValue (double knobValue) const;

    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;

    // Fills the unit with the background colour; the children draw
    // themselves.
    void paint (juce::Graphics&) override;
    // unitArea := (0, 0, W, H); updateLayout; the knob gets knobArea, the
    // label labelArea, then placeOtherChildren places the variant's own.
    void resized() override;
    // Computes knobArea, labelArea and the variant's own areas.
    virtual void updateLayout() = 0;

protected:
    Orvanta_KnobUnitBase();

    virtual void placeOtherChildren() {}

    // The look-and-feel of class LookAndFeelType for the unit's controls:
    // the one every unit shares (Orvanta_SharedLook::get; the units of a row
    // have one size), kept by the unit until its controls are gone.
    template <typename LookAndFeelType>
    LookAndFeelType& sharedLookAndFeel()
    {
        auto look = Orvanta_SharedLook::get<LookAndFeelType>();
        auto& result = *look;
        lookAndFeels.push_back (std::move (look));
        return result;
    }

    // The shared setup of the rotary knobs (Acid, M5816, Dark, Hexa): rotary
    // drag in both directions, arc 1.3 pi .. 2.7 pi with stops, no text box,
    // a double click (or Alt-click) returning to 0.3, which a whole-number
    // parameter turns into 0.
    void configureRotaryKnob();
    // The knob and note label of the Acid, M5816 and Dark units: the rotary
    // knob drawn by knobLook with the tooltip and the step-knob colours; the
    // note label "C" at first, text accent, background accent alpha 0x66, no
    // mouse.
    void configureStepKnob (juce::LookAndFeel& knobLook, const juce::String& tooltip);

    // Sets the label to the name for a knob value, without notification.
    void refreshNoteLabel (double knobValue);

    std::vector<std::shared_ptr<juce::LookAndFeel>> lookAndFeels;
    juce::Label noteLabel;
    juce::Rectangle<int> unitArea, knobArea, labelArea;
    int noteOffset = -1;
    std::array<int, 12> noteMap {};
    Orvanta_Slider knob;
    std::unique_ptr<WymSliderAttachment> knobAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_KnobUnitBase)
};

//==============================================================================
// The Acid unit: knob (Orvanta_CLAF_Knob1) over the note label.
class Orvanta_SeqPanel_KnobUnit : public Orvanta_KnobUnitBase
{
public:
    Orvanta_SeqPanel_KnobUnit();

    // knobArea (0, 0, w, h - trunc (0.2 h)); labelArea from
    // mx = max (1, round (0.13 w)) and top = knob bottom + max (1, round (0.04 h)).
    void updateLayout() override;
};

// The M5816 unit: knob (Orvanta_CLAF_Knob2) over the note label and a lock
// toggle side by side.
class WymM5816_KnobUnit : public Orvanta_KnobUnitBase
{
public:
    WymM5816_KnobUnit();
    ~WymM5816_KnobUnit() override;

    // Binds the knob to the pitch parameter and the lock toggle to the lock
    // parameter; each gets its parameter ID as component ID.
    void attachToParameters (WymParameterState& state, const juce::String& pitchId,
                             const juce::String& lockId);

    juce::TextButton& getLockButton() noexcept { return lockButton; }

    void updateLayout() override;

    juce::Rectangle<int> lockArea;

protected:
    void placeOtherChildren() override;

private:
    juce::TextButton lockButton;
    std::unique_ptr<WymButtonAttachment> lockAttachment;
};

// The Step16 unit: a vertical bar (WymCLAF_VerticalSlider) with the note name
// inside its lower part.
class Step16_KnobUnit : public Orvanta_KnobUnitBase
{
public:
    Step16_KnobUnit();

    void updateLayout() override;
};

// The Hexa unit: a round LED label filling the unit behind a knob
// (WymCLAF_HexaKnob) with the note name in its centre.
class WymHexaSeq_KnobUnit : public Orvanta_KnobUnitBase
{
public:
    WymHexaSeq_KnobUnit();
    ~WymHexaSeq_KnobUnit() override;

    // The LED's background: ledOnColour or ledOffColour.
    void setLedOn (bool on);
    // Shows a knob number counted from 0: "1" .. "7" read "0" .. "6", any
    // other text is shown as it is.
    void setStepText (const juce::String& text);

    juce::Label& getStepLabel() noexcept { return stepLabel; }

    void updateLayout() override;

    juce::Rectangle<int> stepArea;
    const juce::Colour ledOnColour;  // accent lightened by 1/1.3: 0xFF57C7CE
    const juce::Colour ledOffColour; // accent with alpha 0x4A

protected:
    void placeOtherChildren() override;

private:
    juce::Label stepLabel;
};
