#include "gui/sequencer/Orvanta_SeqPanel_Base.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;

Orvanta_SeqPanel_Base::Orvanta_SeqPanel_Base() = default;
Orvanta_SeqPanel_Base::~Orvanta_SeqPanel_Base() = default;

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
