#include "gui/sequencer/Orvanta_SeqPanel_Base.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;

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

void Orvanta_SeqPanel_Base::stopFollowingStepRangeBoxes()
{
    if (stepRangeStartBox != nullptr)
        stepRangeStartBox->removeListener (this);
    if (stepRangeSizeBox != nullptr)
        stepRangeSizeBox->removeListener (this);

    stepRangeStartBox = nullptr;
    stepRangeSizeBox = nullptr;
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

void Orvanta_SeqPanel_Base::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int m = juce::jmax (1, roundedFraction (w, 0.005f));
    frameArea = nonNegative (m, m, w - 2 * m, h - 2 * m);
}

void Orvanta_SeqPanel_Base::resized()
{
    updateLayout();
}

void Orvanta_SeqPanel_Base::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
    g.setColour (Orvanta_SeqColours::accentAlpha (0xCC));
    g.drawRoundedRectangle (frameArea.toFloat(), 4.0f, 1.0f);
}

juce::Array<Orvanta_KnobUnitBase*> Orvanta_SeqPanel_Base::getKnobUnits()
{
    return {};
}

void Orvanta_SeqPanel_Base::refreshSelectors() {}

void Orvanta_SeqPanel_Base::setCellsInterceptClicks (bool) {}
