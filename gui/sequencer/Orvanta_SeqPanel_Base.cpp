#include "gui/sequencer/Orvanta_SeqPanel_Base.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;
using Orvanta_SeqColours::accentAlpha;

Orvanta_SeqPanel_Base::Orvanta_SeqPanel_Base() = default;
Orvanta_SeqPanel_Base::~Orvanta_SeqPanel_Base() = default;

void Orvanta_SeqPanel_Base::updateActiveRange() {}

void Orvanta_SeqPanel_Base::followStepRangeBoxes (juce::Slider& startBox, juce::Slider& sizeBox)
{
    stepRangeStartBox = &startBox;
    stepRangeSizeBox = &sizeBox;
    startBox.addListener (this);
    sizeBox.addListener (this);
}

void Orvanta_SeqPanel_Base::readStepRangeBoxes()
{
    if (stepRangeStartBox == nullptr || stepRangeSizeBox == nullptr)
        return;

    stepRangeStart = static_cast<int> (stepRangeStartBox->getValue());
    stepRangeSize = static_cast<int> (stepRangeSizeBox->getValue());
    updateActiveRange();
}

void Orvanta_SeqPanel_Base::sliderValueChanged (juce::Slider* slider)
{
    if (stepRangeStartBox == nullptr || slider == nullptr)
        return;

    const int value = static_cast<int> (slider->getValue());

    if (slider == stepRangeStartBox)
        stepRangeStart = value;
    else if (slider == stepRangeSizeBox)
        stepRangeSize = value;

    updateActiveRange();
}

void Orvanta_SeqPanel_Base::addShiftArrows (juce::TextButton& left, juce::TextButton& right,
                                            juce::Button::Listener* commandListener, juce::LookAndFeel& arrowLook)
{
    const auto accent = Orvanta_Palette::seqAccentColour();
    const auto background = Orvanta_Palette::backgroundColour();

    for (auto* arrow : { &left, &right })
    {
        const bool isLeft = arrow == &left;
        addAndMakeVisible (*arrow);
        if (commandListener != nullptr)
            arrow->addListener (commandListener);
        arrow->setLookAndFeel (&arrowLook);
        arrow->setButtonText (isLeft ? "<" : ">");
        arrow->setComponentID (isLeft ? "shiftStepValues_left" : "shiftStepValues_right");
        arrow->setTooltip (isLeft ? "shifting step values left" : "shifting step values right");
        arrow->setColour (juce::TextButton::buttonOnColourId, background);
        arrow->setColour (juce::TextButton::buttonColourId, accent);
        arrow->setColour (juce::TextButton::textColourOnId, background);
        arrow->setColour (juce::TextButton::textColourOffId, accent);
    }
}

void Orvanta_SeqPanel_Base::addRowName (juce::Label& label, juce::LookAndFeel& look, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setLookAndFeel (&look);
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, accentAlpha (0xBF));
    label.setText (text, juce::dontSendNotification);
}

void Orvanta_SeqPanel_Base::addCaption (juce::Label& label, juce::LookAndFeel& look, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setLookAndFeel (&look);
    label.setInterceptsMouseClicks (false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, accentAlpha (0xE6));
    label.setColour (juce::Label::backgroundColourId, accentAlpha (0x91));
    label.setText (text, juce::dontSendNotification);
}

void Orvanta_SeqPanel_Base::addNumberBox (juce::Slider& box, juce::LookAndFeel& look, const juce::String& name,
                                          const juce::String& tooltip)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&look);
    box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    box.setRotaryParameters (pi * 1.3f, pi * 2.7f, true);
    box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    box.setName (name);
    box.setTooltip (tooltip);
    box.setColour (juce::Slider::backgroundColourId, Orvanta_Palette::backgroundColour());
    box.setColour (juce::Slider::textBoxOutlineColourId, accentAlpha (0xCC));
    box.setColour (juce::Slider::textBoxTextColourId, Orvanta_Palette::seqAccentColour());
}

std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>
    Orvanta_SeqPanel_Base::attachNumberBox (juce::AudioProcessorValueTreeState& state, juce::Slider& box,
                                            const juce::String& parameterId)
{
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, box);
    box.setComponentID (parameterId);
    return attachment;
}

void Orvanta_SeqPanel_Base::addRandomiseClearPair (Orvanta_SeqPanel_RndRstButton& pair,
                                                   juce::Button::Listener* commandListener, const juce::String& group)
{
    addAndMakeVisible (pair);
    pair.setupGroup (commandListener, group);
}

void Orvanta_SeqPanel_Base::addMomentaryButton (Orvanta_MomentaryButton& button, juce::LookAndFeel& look,
                                                const juce::String& text, const juce::String& tooltip,
                                                int connectedEdges, juce::AudioProcessorValueTreeState& state,
                                                const juce::String& parameterId)
{
    button.setButtonText (text);
    button.setLookAndFeel (&look);
    button.setTooltip (tooltip);
    button.setConnectedEdges (connectedEdges);
    button.setColour (juce::TextButton::buttonOnColourId, Orvanta_Palette::seqAccentColour().brighter (0.15f));
    button.setColour (juce::TextButton::buttonColourId, accentAlpha (0x26));
    button.setColour (juce::TextButton::textColourOnId, Orvanta_Palette::backgroundColour());
    button.setColour (juce::TextButton::textColourOffId, accentAlpha (0xB3));
    addAndMakeVisible (button);
    button.attachToParameter (state, parameterId);
}

void Orvanta_SeqPanel_Base::paintFrames (juce::Graphics& g, std::initializer_list<juce::Rectangle<int>> frames)
{
    Orvanta_SeqColours::fillBackground (g);
    g.setColour (accentAlpha (0xD4));

    for (const auto& frame : frames)
        g.drawRoundedRectangle (frame.toFloat(), 4.0f, 1.0f);
}

Orvanta_SeqPanel_Base::LayoutStart Orvanta_SeqPanel_Base::startLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };
    return { w, h, atLeast1 (roundedFraction (w, 0.005f)), { w }, { h } };
}

void Orvanta_SeqPanel_Base::updateLayout()
{
    const auto [w, h, m, rw, rh] = startLayout();
    frameArea = nonNegative (m, m, w - 2 * m, h - 2 * m);
}

void Orvanta_SeqPanel_Base::resized()
{
    updateLayout();
}

void Orvanta_SeqPanel_Base::paint (juce::Graphics& g)
{
    Orvanta_SeqColours::fillBackground (g);
    g.setColour (accentAlpha (0xCC));
    g.drawRoundedRectangle (frameArea.toFloat(), 4.0f, 1.0f);
}

juce::Array<Orvanta_KnobUnitBase*> Orvanta_SeqPanel_Base::getKnobUnits()
{
    return {};
}

void Orvanta_SeqPanel_Base::refreshSelectors() {}

void Orvanta_SeqPanel_Base::setCellsInterceptClicks (bool) {}
