/*
 * Stacks two child panels, each filling half of the height, over a grey-framed background. The
 * constructor builds both children and gives each the state and Values it needs; afterwards this
 * panel only passes scale-map text down and keeps the layout. Every resize runs updateLayout
 * first, because the children's bounds and the painted paths both come from what it stores.
 */
#include "gui/editor/Orvanta_SettingPanel_Main.h"

#include "gui/editor/Orvanta_EditorControls.h"
#include "gui/editor/Orvanta_SettingPanel_PatternChainnerMidiKey.h"
#include "gui/editor/Orvanta_SettingPanel_VariousSetting.h"
#include "gui/lookandfeel/Orvanta_Palette.h"

Orvanta_SettingPanel_Main::Orvanta_SettingPanel_Main (WymParameterState& state,
                                                      juce::Button::Listener* commandListener,
                                                      juce::Value chainPosition, juce::Value scaleMapText)
{
    variousSetting = std::make_unique<Orvanta_SettingPanel_VariousSetting> (state, scaleMapText);
    variousSetting->setVisible (true);
    addAndMakeVisible (*variousSetting);

    patternChainnerMidiKey
        = std::make_unique<Orvanta_SettingPanel_PatternChainnerMidiKey> (state, commandListener, chainPosition);
    patternChainnerMidiKey->setVisible (true);
    addAndMakeVisible (*patternChainnerMidiKey);

    // JUCE does not paint what lies behind an opaque component, so paint() has to cover the full
    // area.
    setOpaque (true);
}

Orvanta_SettingPanel_Main::~Orvanta_SettingPanel_Main()
{
    patternChainnerMidiKey.reset();
    variousSetting.reset();
}

void Orvanta_SettingPanel_Main::setScaleMap (const juce::String& scaleMapText)
{
    if (variousSetting != nullptr)
        variousSetting->setScaleMap (scaleMapText);
}

void Orvanta_SettingPanel_Main::updateLayout()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    bounds = { 0.0f, 0.0f, w, h };
    upperHalf = { 0.0f, 0.0f, w, 0.5f * h };
    lowerHalf = { 0.0f, 0.5f * h, w, h - 0.5f * h };

    // The outline cuts off the bottom-right corner and cornerPath fills its tip again: at 1000 by
    // 200 the cut runs from (955, 200) to (1000, 181) and the tip from (978, 200) to (1000,
    // 190.2), with a grey diagonal band between them.
    outlinePath = Orvanta_EditorControls::polygon ({ { 0.0f, 0.0f }, { 0.0f, h }, { 0.955f * w, h },
                                                     { w, 0.905f * h }, { w, 0.0f } });
    cornerPath = Orvanta_EditorControls::polygon ({ { 0.978f * w, h }, { w, h }, { w, 0.951f * h } });
}

void Orvanta_SettingPanel_Main::resized()
{
    updateLayout();

    if (variousSetting != nullptr)
        variousSetting->setBounds (lowerHalf.toNearestInt());

    if (patternChainnerMidiKey != nullptr)
        patternChainnerMidiKey->setBounds (upperHalf.toNearestInt());
}

void Orvanta_SettingPanel_Main::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::frameGreyColour());
    g.setColour (Orvanta_Palette::backgroundColour());
    g.fillPath (outlinePath);
    g.fillPath (cornerPath);
}
