/*
 * Lays out and draws the panel where incoming MIDI notes are assigned to pattern change, transpose
 * and triggering, with a keyboard, two switches and a mode selector. resized calls updateLayout,
 * which derives the areas from the panel size; the child components are placed from them and paint
 * draws labels and range marks into the same areas. Clicking a switch stores a new label opacity
 * and repaints, so labels look dimmed while their function is off. attachParameters ties the
 * controls to the parameter state and may be called again to rebind them.
 */
#include "gui/editor/WymMidiKeyCtrlPanel.h"

#include "gui/editor/Orvanta_EditorControls.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/Orvanta_Resources.h"
#include "gui/lookandfeel/WymCLAF_FlatButtons.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

using namespace Orvanta_SeqLayoutMath;

namespace
{
juce::Colour pattern() { return Orvanta_Palette::patternColour(); }
juce::Colour patternAlpha (juce::uint8 alpha) { return pattern().withAlpha (alpha); }

// A float alpha as the byte trunc (a x 255.996), 0 at or below 0, 255 at or above 1.
juce::Colour withTruncatedAlpha (juce::Colour c, float a)
{
    // The limits are handled before the cast, so the byte cannot wrap around. An alpha of 0.3
    // gives 76.8 and is cut to 76, where rounding would give 77.
    const auto byte = a <= 0.0f ? 0 : (a >= 1.0f ? 255 : (int) (a * 255.996f));
    return c.withAlpha ((juce::uint8) byte);
}

// Full opacity when on, 0.3 when off; paint turns these into alpha bytes 255 and 76.
float switchAlpha (const juce::Button& b) { return b.getToggleState() ? 1.0f : 0.3f; }

juce::Font robotMedium (float pointHeight)
{
    // The height of 1.0 is only a placeholder that withPointHeight replaces.
    return juce::Font (Orvanta_Typeface::robotMedium, 1.0f, juce::Font::plain).withPointHeight (pointHeight);
}

Orvanta_RadioSelectorRow::Settings trigModeSettings()
{
    // Labels and tooltips are matched by position, so both lists must keep the same order and
    // length.
    auto s = Orvanta_RadioSelectorRow::flatSettings (
        { "1", "2", "3" },
        { "mode1 : midi note on triggers sequencer start, then next midi note on make it stop",
          "mode2 : while midi trigger note is pressed, sequencer will continue to run",
          "mode3 : per midi note on = trigger clock" },
        Orvanta_MidiTrigModeButton::radioGroup, pattern());
    s.buttonName = "trigmode";
    s.sliderName = "Seq Dir";
    s.initialSelection = Orvanta_RadioSelectorRow::InitialSelection::atAttach;
    s.layout = [] (Orvanta_RadioSelectorRow::Layout& l) { l.centredInRow (0.32f); };
    return s;
}
} // namespace

//==============================================================================
Orvanta_MidiTrigModeButton::Orvanta_MidiTrigModeButton() : Orvanta_RadioSelectorRow (trigModeSettings()) {}

//==============================================================================
WymMidiKeyCtrlPanel::WymMidiKeyCtrlPanel()
{
    keyboard = std::make_unique<WymCustomKeyboard> (keyboardState, juce::KeyboardComponentBase::horizontalKeyboard);
    keyboard->setScrollButtonsVisible (false);
    // Notes 36 to 85 run over four octaves from C and include 29 white keys. updateLayout depends
    // on that count for the key width and the range marks, so a different range needs new numbers
    // there.
    keyboard->setAvailableRange (36, 85);
    keyboard->setLowestVisibleKey (36);
    keyboard->setBlackNoteLengthProportion (0.5f);
    keyboard->setInterceptsMouseClicks (true, false);

    // Alpha 0 makes the hover overlay, shadow and scroll button colours fully transparent. The
    // key-down overlay below also has alpha 0.
    const juce::Colour invisible (0x00DDDDDDu);
    keyboard->setColour (juce::MidiKeyboardComponent::whiteNoteColourId, Orvanta_Palette::backgroundColour());
    keyboard->setColour (juce::MidiKeyboardComponent::blackNoteColourId, pattern());
    keyboard->setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, patternAlpha (0xB3));
    keyboard->setColour (juce::MidiKeyboardComponent::textLabelColourId, pattern());
    keyboard->setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, invisible);
    keyboard->setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0x00CC6699u));
    keyboard->setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, invisible);
    keyboard->setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, invisible);
    keyboard->setColour (juce::MidiKeyboardComponent::shadowColourId, invisible);
    addAndMakeVisible (*keyboard);

    auto setUpSwitch = [this] (juce::TextButton& button, const char* componentId, const char* tooltip)
    {
        addAndMakeVisible (button);
        // The button does not own its look-and-feel, so the destructor takes it off again before
        // the members are destroyed.
        button.setLookAndFeel (powerLookAndFeel.get());
        button.setClickingTogglesState (true);
        button.setColour (juce::TextButton::buttonOnColourId, pattern().brighter (0.15f));
        button.setColour (juce::TextButton::buttonColourId, patternAlpha (0x3F));
        button.setColour (juce::TextButton::textColourOnId, Orvanta_Palette::backgroundColour());
        button.setColour (juce::TextButton::textColourOffId, patternAlpha (0xB3));
        // buttonClicked tells the switches apart by this ID, so the text must match the one
        // compared there.
        button.setComponentID (componentId);
        button.addListener (this);
        button.setTooltip (tooltip);
    };

    setUpSwitch (keyControlSwitch, "midipatterntransp", "midi input note > pattern/transp control on/off");
    setUpSwitch (triggerSwitch, "miditrig", "midi trigger on/off, C2 note is used for this mode");

    // paint reads these stored values and not the buttons, so they need a starting value before
    // the first click.
    keyControlAlpha = switchAlpha (keyControlSwitch);
    triggerAlpha = switchAlpha (triggerSwitch);

    addAndMakeVisible (triggerModeSelector);
    // Opaque promises that paint covers the whole area, since nothing behind the panel is drawn
    // for it.
    setOpaque (true);
}

WymMidiKeyCtrlPanel::~WymMidiKeyCtrlPanel()
{
    // The attachments go first because they refer to the switches. The listener and look-and-feel
    // are then removed while the buttons still exist.
    keyControlAttachment.reset();
    triggerAttachment.reset();
    keyboard.reset();

    for (auto* button : { &keyControlSwitch, &triggerSwitch })
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
}

void WymMidiKeyCtrlPanel::attachParameters (WymParameterState& state,
                                            const juce::String& keyControlParameterId)
{
    using Attachment = WymButtonAttachment;

    // Resetting first matters when attaching again: make_unique runs before the assignment, so
    // otherwise the old and new attachments would both be bound to the switch for a moment.
    keyControlAttachment.reset();
    keyControlAttachment = std::make_unique<Attachment> (state, keyControlParameterId, keyControlSwitch);
    triggerAttachment.reset();
    triggerAttachment = std::make_unique<Attachment> (state, "miditrig_onoff", triggerSwitch);
    triggerModeSelector.attachToParameter (state, "miditrig_mode");
}

void WymMidiKeyCtrlPanel::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    const auto id = button->getComponentID();

    // A click from any other button leaves both opacities alone and only repaints.
    if (id == "midipatterntransp")
        keyControlAlpha = switchAlpha (*button);
    else if (id == "miditrig")
        triggerAlpha = switchAlpha (*button);

    repaint();
}

void WymMidiKeyCtrlPanel::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();

    // The margin is at least 1 pixel, and the outline's size stops at 0 in a tiny panel. With w =
    // 700 and m = 10 the outline is 680 wide.
    const int m = juce::jmax (1, roundedFraction (w, 0.014f));
    outline = { (float) m, (float) m, (float) juce::jmax (0, w - 2 * m), (float) juce::jmax (0, h - 2 * m) };
    const int outlineWidth = (int) outline.getWidth();

    const int kwTotal = juce::jmax (0, outlineWidth - 2 * roundedFraction (w, 0.025f));
    const int keyboardTop = roundedFraction (h, 0.37f);
    keyboardArea = nonNegative (roundedFraction (w, 0.5f) - kwTotal / 2, keyboardTop, kwTotal + 1,
                                roundedFraction (h, 0.62f) - keyboardTop);

    // 0.03448276 is 1/29, one share for each white key. A kwTotal of 590 gives 20.3, so keys are
    // 20 pixels wide and the remainder stays unused at the right. The minimum of 2 keeps keys from
    // vanishing.
    whiteKeyWidth = juce::jmax (2, truncatedFraction (kwTotal, 0.03448276f));
    if (keyboard != nullptr && ! juce::approximatelyEqual (keyboard->getKeyWidth(), (float) whiteKeyWidth))
        keyboard->setKeyWidth ((float) whiteKeyWidth);

    const int kw = whiteKeyWidth;
    const int rangeBottom = roundedFraction (h, 0.835f);
    // Capping the top at rangeBottom keeps rangeHeight from going negative when the panel is very
    // low.
    const int rangeTop = juce::jmin (keyboardArea.getBottom() + juce::jmax (1, roundedFraction (h, 0.08f)), rangeBottom);
    const int rangeHeight = rangeBottom - rangeTop;
    const int x0 = keyboardArea.getX() + 1;

    // The ranges are counted in white keys from the left: 7 for pattern change, the 8th (note 48)
    // for the trigger, and 15 from the 15th key (note 60) up for transpose. With x0 = 20 and kw =
    // 10 they cover 20 to 90, 90 to 100 and 160 to 312.
    patternChangeArea = { x0, rangeTop, 7 * kw, rangeHeight };
    triggerNoteArea = { x0 + 7 * kw, rangeTop, kw, rangeHeight };
    transposeArea = { x0 + 14 * kw, rangeTop, 15 * kw + 2, rangeHeight };

    const int y = roundedFraction (h, 0.121f);
    const int s = truncatedFraction (outlineWidth, 0.047f);

    // The top row is chained from left to right: each area starts from the right edge of the one
    // before, so widening one moves all that follow.
    keyControlSwitchArea = { truncatedFraction (7 * kw, 0.17f), y, s, s };
    keyControlHeadlineArea = { keyControlSwitchArea.getRight() + roundedFraction (w, 0.02f), y,
                               roundedFraction (w, 0.28f), s };
    triggerSwitchArea = { keyControlHeadlineArea.getRight() + juce::jmax (1, truncatedFraction (w, 0.045f)), y, s, s };
    triggerHeadlineArea = { triggerSwitchArea.getRight() + roundedFraction (w, 0.02f), y, roundedFraction (w, 0.15f),
                            s };
    // The selector is inset by 2 pixels above and below: with s = 20 it is 16 high. Below s = 4
    // the height stays at 0.
    modeSelectorArea = { triggerHeadlineArea.getRight() + juce::jmax (1, roundedFraction (w, 0.02f)), y + 2,
                         truncatedFraction (w, 0.1f), juce::jmax (0, s - 4) };
}

void WymMidiKeyCtrlPanel::resized()
{
    // Must run before place, which reads the areas computed here.
    updateLayout();
    Orvanta_EditorControls::place ({
        { keyboard.get(), keyboardArea },
        { &keyControlSwitch, keyControlSwitchArea },
        { &triggerSwitch, triggerSwitchArea },
        { &triggerModeSelector, modeSelectorArea },
    });
}

void WymMidiKeyCtrlPanel::paint (juce::Graphics& g)
{
    Orvanta_EditorControls::paintFramedBackground (g, outline, patternAlpha (0xCC));

    for (auto& range : { patternChangeArea, triggerNoteArea, transposeArea })
    {
        // No colour is set here, so the lines use whatever paintFramedBackground leaves in g. The
        // right-hand line sits at getRight() - 1 because the right edge is exclusive: x = 20 and
        // width 70 give lines at 20 and 89.
        g.fillRect (range.getX(), range.getY(), 1, range.getHeight());
        g.fillRect (range.getRight() - 1, range.getY(), 1, range.getHeight());
    }

    auto drawCentred = [&g] (const juce::String& text, juce::Rectangle<int> area, float pointHeight)
    {
        g.setFont (robotMedium (pointHeight));
        // Text stays on one line and may be squeezed to 30 percent of its width before it is
        // shortened. The colour comes from the caller.
        g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
    };

    // The key control switch dims both of its range labels together, while the "T" below follows
    // the trigger switch.
    g.setColour (withTruncatedAlpha (pattern(), keyControlAlpha));
    drawCentred ("Pattern Change", patternChangeArea, (float) truncatedFraction (patternChangeArea.getHeight(), 0.76f));
    drawCentred ("Transpose", transposeArea, (float) truncatedFraction (transposeArea.getHeight(), 0.81f));

    g.setColour (withTruncatedAlpha (pattern(), triggerAlpha));
    // Sized from the key width and not the range height, because this area is just one white key
    // wide.
    drawCentred ("T", triggerNoteArea, (float) truncatedFraction (whiteKeyWidth, 0.8f));

    g.setColour (pattern());
    // One font serves both headlines, as updateLayout gives them the same height. They keep the
    // full colour whatever the switches say.
    g.setFont (robotMedium ((float) truncatedFraction (keyControlHeadlineArea.getHeight(), 0.73f)));
    g.drawFittedText ("Midi > Pattern/Transp", keyControlHeadlineArea, juce::Justification::centredLeft, 1, 0.3f);
    g.drawFittedText ("Midi > Trig", triggerHeadlineArea, juce::Justification::centredLeft, 1, 0.3f);
}
