/*
 * Implements the pitch control of one sequencer step: a knob with a label naming the note it
 * selects. The base class owns the knob, its parameter binding and the key-to-note map; the
 * derived units choose looks and colours and divide up the area. A change of knob, map or offset
 * only requests an update, and the later callback reads the knob and rewrites the label. On a
 * resize the base asks the unit for its areas and then places the children in them. The look
 * objects are shared between units, so the destructors detach them.
 */
#include "gui/sequencer/Orvanta_KnobUnits.h"

#include "gui/lookandfeel/Orvanta_CLAF_Knobs.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/WymCLAF_LinearSliders.h"
#include "gui/lookandfeel/WymCLAF_Leds.h"
#include "gui/lookandfeel/WymCLAF_StepButtons.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;

Orvanta_KnobUnitBase::Orvanta_KnobUnitBase()
{
    // Each key stands for itself until setScaleMap replaces entries.
    for (int key = 0; key < 12; ++key)
        noteMap[static_cast<size_t> (key)] = key;

    knob.setName ("0");
    knob.addListener (this);
    // An opaque component must cover its whole area itself, which paint does through
    // fillBackground.
    setOpaque (true);
}

Orvanta_KnobUnitBase::~Orvanta_KnobUnitBase()
{
    // The pending callback is cancelled first, as it would use the knob and the label. The
    // attachment refers to the knob and is therefore released while the knob still exists.
    cancelPendingUpdate();
    knobAttachment.reset();
    knob.removeListener (this);
    knob.setLookAndFeel (nullptr);
    noteLabel.setLookAndFeel (nullptr);
}

juce::String Orvanta_KnobUnitBase::noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return juce::isPositiveAndBelow (note, 12) ? juce::String (names[note]) : juce::String();
}

int Orvanta_KnobUnitBase::mappedNote (int key) const noexcept
{
    // The -1 for a key outside 0..11 is turned into an empty text by noteName.
    return juce::isPositiveAndBelow (key, 12) ? noteMap[static_cast<size_t> (key)] : -1;
}

juce::String Orvanta_KnobUnitBase::noteNameForValue (double knobValue) const
{
    // An offset of -1 counts as no offset; other negative offsets are applied as they are.
    const int offset = noteOffset == -1 ? 0 : noteOffset;
    const int sum = static_cast<int> (knobValue + static_cast<double> (offset));
    // In C++ the remainder keeps the sign of the sum, so 12 is added and the remainder taken
    // again: -3 becomes 9. A value of 14.6 with offset 3 gives 17.6, cut to 17, and so key 5,
    // which is F in the initial map.
    const int key = ((sum % 12) + 12) % 12;
    return noteName (mappedNote (key));
}

void Orvanta_KnobUnitBase::refreshNoteLabel (double knobValue)
{
    noteLabel.setText (noteNameForValue (knobValue), juce::dontSendNotification);
}

// Reads pairs of key and note joined by underscores: "0_0_1_0_2_2" makes keys 0 and 1 both show C
// and key 2 show D. Keys that are not named keep their earlier note.
void Orvanta_KnobUnitBase::setScaleMap (const juce::String& scaleMapText)
{
    juce::StringArray tokens;
    tokens.addTokens (scaleMapText, "_", "\"");

    for (int pair = 0; pair < 12; ++pair)
    {
        // A token beyond the end reads as an empty string and so as 0, which means that a text
        // with fewer than twelve pairs also sets key 0 to note 0.
        const int key = tokens[2 * pair].getIntValue();
        const int note = tokens[2 * pair + 1].getIntValue();

        // Only the twelve keys the label reads are kept.
        if (juce::isPositiveAndBelow (key, 12))
            noteMap[static_cast<size_t> (key)] = note;
    }

    // Several requests before the callback runs are merged into one, so setting map and offset in
    // a row rewrites the label once.
    triggerAsyncUpdate();
}

void Orvanta_KnobUnitBase::setNoteOffset (int offset)
{
    noteOffset = offset;
    triggerAsyncUpdate();
}

void Orvanta_KnobUnitBase::attachToParameter (WymParameterState& state,
                                              const juce::String& parameterId)
{
    // The framework's binding switches double-click-to-default on; a unit
    // whose knob has no double-click behaviour of its own (the Step16 bar,
    // where two quick clicks are a natural way to set a height) keeps none.
    const bool knobResetsOnDoubleClick = knob.isDoubleClickReturnEnabled();

    // Released before the new one is made; otherwise the old binding would still be connected to
    // the knob while the new one is set up.
    knobAttachment.reset();
    knobAttachment = std::make_unique<WymSliderAttachment> (state, parameterId, knob);
    knob.setComponentID (parameterId);

    if (! knobResetsOnDoubleClick)
        knob.setDoubleClickReturnValue (false, knob.getDoubleClickReturnValue());
}

void Orvanta_KnobUnitBase::setKnobName (const juce::String& name)
{
    knob.setName (name);
}

void Orvanta_KnobUnitBase::handleAsyncUpdate()
{
    // Takes the value at the time of the callback, so after a quick drag the label shows the
    // latest position and not one from the middle.
    refreshNoteLabel (knob.getValue());
}

void Orvanta_KnobUnitBase::sliderValueChanged (juce::Slider*)
{
    triggerAsyncUpdate();
}

void Orvanta_KnobUnitBase::paint (juce::Graphics& g)
{
    Orvanta_SeqColours::fillBackground (g);
}

void Orvanta_KnobUnitBase::resized()
{
    // The order is fixed: a unit's updateLayout may read unitArea, it fills the areas used by the
    // two setBounds calls, and placeOtherChildren relies on areas computed in the same pass.
    unitArea = getLocalBounds();
    updateLayout();
    knob.setBounds (knobArea);
    noteLabel.setBounds (labelArea);
    placeOtherChildren();
}

void Orvanta_KnobUnitBase::configureRotaryKnob()
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // JUCE measures these angles clockwise from the top. The range covers 1.4 pi (252 degrees) and
    // its middle, 2 pi, points straight up; the last argument stops the knob at both ends.
    knob.setRotaryParameters (pi * 1.3f, pi * 2.7f, true);
    knob.setDoubleClickReturnValue (true, 0.3);
}

// Shared set-up of the two units with a rotary knob and a label below it. The knob stores only a
// pointer to the look, so the look passed in must outlive the knob or be detached first, as the
// base destructor does.
void Orvanta_KnobUnitBase::configureStepKnob (juce::LookAndFeel& knobLook, const juce::String& tooltip)
{
    knob.setLookAndFeel (&knobLook);
    configureRotaryKnob();
    knob.setTooltip (tooltip);
    knob.setColour (juce::Slider::textBoxOutlineColourId, accentAlpha (0x3F));
    knob.setColour (juce::Slider::trackColourId, Orvanta_SeqColours::lightened (Orvanta_Palette::seqAccentColour(), 1.0f / 1.2f));
    knob.setColour (juce::Slider::textBoxTextColourId, accentAlpha (0xBF));
    knob.setColour (juce::Slider::textBoxHighlightColourId, accentAlpha (0xB3));

    noteLabel.setLookAndFeel (&sharedLookAndFeel<Orvanta_CLAF_NoteDispLabel>());
    noteLabel.setColour (juce::Label::textColourId, Orvanta_Palette::seqAccentColour());
    noteLabel.setColour (juce::Label::backgroundColourId, accentAlpha (0x66));
    // Clicks on the label go to the component behind it, as the label is for display only.
    noteLabel.setInterceptsMouseClicks (false, false);
    Orvanta_Controls::setInitialText (noteLabel, "C");
}

//==============================================================================
Orvanta_SeqPanel_KnobUnit::Orvanta_SeqPanel_KnobUnit()
{
    configureStepKnob (sharedLookAndFeel<Orvanta_CLAF_Knob1>(), "base pitch of this step");
    addAndMakeVisible (knob);
    addAndMakeVisible (noteLabel);
}

void Orvanta_SeqPanel_KnobUnit::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();

    knobArea = nonNegative (0, 0, w, h - truncatedFraction (h, 0.2f));
    const int mx = juce::jmax (1, roundedFraction (w, 0.13f));
    // The gap below the knob is at least 1, and jmin keeps the label's top inside the unit, so the
    // remaining height h - top cannot become negative. The label's side margins come from the
    // width alone.
    const int top = juce::jmin (h, knobArea.getBottom() + juce::jmax (1, roundedFraction (h, 0.04f)));
    labelArea = nonNegative (mx, top, w - 2 * mx, h - top);
}

//==============================================================================
WymM5816_KnobUnit::WymM5816_KnobUnit()
{
    configureStepKnob (sharedLookAndFeel<Orvanta_CLAF_Knob2>(), "base pitch of this step");

    lockButton.setLookAndFeel (&sharedLookAndFeel<WymCLAF_LockButton>());
    // A click then flips the toggle state, from which the lock face chooses the closed or open
    // padlock.
    lockButton.setClickingTogglesState (true);
    lockButton.setColour (juce::TextButton::buttonOnColourId, Orvanta_Palette::seqAccentColour());
    lockButton.setColour (juce::TextButton::buttonColourId, accentAlpha (0x3F));

    addAndMakeVisible (knob);
    addAndMakeVisible (noteLabel);
    addAndMakeVisible (lockButton);
}

WymM5816_KnobUnit::~WymM5816_KnobUnit()
{
    // Runs before the base destructor and before the button is destroyed, so the binding goes
    // while its button still exists.
    lockAttachment.reset();
    lockButton.setLookAndFeel (nullptr);
}

void WymM5816_KnobUnit::attachToParameters (WymParameterState& state, const juce::String& pitchId,
                                            const juce::String& lockId)
{
    attachToParameter (state, pitchId);

    lockAttachment.reset();
    lockAttachment = std::make_unique<WymButtonAttachment> (state, lockId, lockButton);
    lockButton.setComponentID (lockId);
}

void WymM5816_KnobUnit::placeOtherChildren()
{
    // Uses the area that updateLayout has just computed in the same resize.
    lockButton.setBounds (lockArea);
}

void WymM5816_KnobUnit::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();

    knobArea = nonNegative (1, 1, w - 2, (h - 2) - truncatedFraction (h, 0.2f));
    const int top = juce::jmin (h, knobArea.getBottom() + juce::jmax (1, roundedFraction (h, 0.04f)));
    // Label and lock share the strip below the knob: the label ends at half of the inner width,
    // and the lock starts one pixel further right and ends at the knob's right edge.
    const int labelRight = truncatedFraction (w - 2, 0.5f);
    labelArea = nonNegative (1, top, labelRight - 1, h - top);
    lockArea = nonNegative (labelArea.getRight() + 1, top, knobArea.getRight() - (labelArea.getRight() + 1), h - top);
}

//==============================================================================
Step16_KnobUnit::Step16_KnobUnit()
{
    // This unit does without configureRotaryKnob, so double-click return stays off;
    // attachToParameter notices that and switches it off again after binding.
    knob.setLookAndFeel (&sharedLookAndFeel<WymCLAF_VerticalSlider>());
    knob.setSliderStyle (juce::Slider::LinearBarVertical);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setTooltip ("base pitch of this step");
    knob.setColour (juce::Slider::backgroundColourId, accentAlpha (0x1C));
    knob.setColour (juce::Slider::textBoxOutlineColourId, accentAlpha (0x3F));
    knob.setColour (juce::Slider::trackColourId, Orvanta_SeqColours::darkened (Orvanta_Palette::seqAccentColour(), 1.0f / 1.1f));
    knob.setColour (juce::Slider::textBoxTextColourId, accentAlpha (0x7F));
    knob.setColour (juce::Slider::textBoxHighlightColourId, accentAlpha (0xB3));

    noteLabel.setLookAndFeel (&sharedLookAndFeel<WymCLAF_NoteDispLabel2>());
    noteLabel.setColour (juce::Label::textColourId, accentAlpha (0xB3));
    noteLabel.setColour (juce::Label::backgroundColourId, accentAlpha (0x00));
    // The label lies on the bar, so it must let clicks through to it; otherwise a part of the bar
    // could not be dragged.
    noteLabel.setInterceptsMouseClicks (false, true);
    noteLabel.setEditable (false);
    Orvanta_Controls::setInitialText (noteLabel, "C");

    // Later children are drawn in front, so the label has to be added after the bar that it
    // covers.
    addAndMakeVisible (knob);
    addAndMakeVisible (noteLabel);
}

void Step16_KnobUnit::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();

    knobArea = nonNegative (1, 1, w - 2, h - 2);
    const int mx = juce::jmax (1, roundedFraction (w, 0.01f));
    const int top = truncatedFraction (h, 0.72f);
    // The height is the difference of two positions, so the bottom edge stays at its own fraction
    // of the unit however the top is cut.
    labelArea = nonNegative (mx, top, w - 2 * mx, truncatedFraction (h, 0.93f) - top);
}

//==============================================================================
WymHexaSeq_KnobUnit::WymHexaSeq_KnobUnit()
    : ledOnColour (Orvanta_SeqColours::lightened (Orvanta_Palette::seqAccentColour(), 1.0f / 1.3f)),
      ledOffColour (accentAlpha (0x4A))
{
    // The step label serves as the lamp behind the knob: its background colour shows the state,
    // which setLedOn switches between the two colours prepared above.
    stepLabel.setLookAndFeel (&sharedLookAndFeel<WymCLAF_CircleLed>());
    stepLabel.setInterceptsMouseClicks (false, false);
    stepLabel.setColour (juce::Label::backgroundColourId, accentAlpha (0x4C));
    stepLabel.setColour (juce::Label::textColourId,
                         Orvanta_SeqColours::lightened (Orvanta_Palette::seqAccentColour(), 2.0f / 3.0f));

    knob.setLookAndFeel (&sharedLookAndFeel<WymCLAF_HexaKnob>());
    configureRotaryKnob();
    knob.setColour (juce::Slider::rotarySliderFillColourId,
                    Orvanta_SeqColours::lightened (Orvanta_Palette::seqAccentColour(), 1.0f / 1.1f));
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, accentAlpha (0x00));

    noteLabel.setLookAndFeel (&sharedLookAndFeel<WymCLAF_NoteDispLabel2>());
    noteLabel.setColour (juce::Label::textColourId, accentAlpha (0xD9));
    noteLabel.setColour (juce::Label::backgroundColourId, accentAlpha (0x00));
    noteLabel.setInterceptsMouseClicks (false, false);
    Orvanta_Controls::setInitialText (noteLabel, "C");

    // The step label fills the whole unit and must be added first; added later it would be drawn
    // over the knob and the note.
    addAndMakeVisible (stepLabel);
    addAndMakeVisible (knob);
    addAndMakeVisible (noteLabel);
}

WymHexaSeq_KnobUnit::~WymHexaSeq_KnobUnit()
{
    // Only the label added by this class is detached here; the knob and the note label are left to
    // the base destructor.
    stepLabel.setLookAndFeel (nullptr);
}

void WymHexaSeq_KnobUnit::setLedOn (bool on)
{
    stepLabel.setColour (juce::Label::backgroundColourId, on ? ledOnColour : ledOffColour);
}

void WymHexaSeq_KnobUnit::setStepText (const juce::String& text)
{
    const int number = text.getIntValue();
    // Converting the number back and comparing accepts plain numbers only: "1" is shown as "0" and
    // "7" as "6", while "8", "07" and "3a" are shown unchanged.
    const bool isKnobNumber = text == juce::String (number) && number >= 1 && number <= 7;
    stepLabel.setText (isKnobNumber ? juce::String (number - 1) : text, juce::dontSendNotification);
}

void WymHexaSeq_KnobUnit::placeOtherChildren()
{
    stepLabel.setBounds (stepArea);
}

void WymHexaSeq_KnobUnit::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    stepArea = unitArea;

    const int g = juce::jmax (1, roundedFraction (w, 0.05f));
    knobArea = nonNegative (g, g, w - 2 * g, h - 2 * g);
    // The note label is inset from the knob's area by the same m on all four sides, so it stays
    // centred on the knob. As m depends on the width alone, a flat unit can leave no height for
    // the label.
    const int m = juce::jmax (1, roundedFraction (w, 0.29f));
    labelArea = nonNegative (knobArea.getX() + m, knobArea.getY() + m, knobArea.getWidth() - 2 * m,
                             knobArea.getHeight() - 2 * m);
}
