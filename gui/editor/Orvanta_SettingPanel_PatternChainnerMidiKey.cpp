#include "gui/editor/Orvanta_SettingPanel_PatternChainnerMidiKey.h"

#include "gui/editor/Orvanta_EditorControls.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;

Orvanta_SettingPanel_PatternChainnerMidiKey::Orvanta_SettingPanel_PatternChainnerMidiKey (
    WymParameterState& state, juce::Button::Listener* commandListener, juce::Value chainPosition)
{
    const auto pattern = Orvanta_Palette::patternColour();

    patternChainnerPanel = std::make_unique<WymPatternChainnerPanel> (state, commandListener, chainPosition);
    addAndMakeVisible (*patternChainnerPanel);

    midiKeyPanel = std::make_unique<WymMidiKeyCtrlPanel>();
    addAndMakeVisible (*midiKeyPanel);
    midiKeyPanel->attachParameters (state, "midiinput_input");

    addAndMakeVisible (windowSwitch);
    windowSwitch.setLookAndFeel (&switchLookAndFeel);
    windowSwitch.setClickingTogglesState (true);
    switchState.referTo (windowSwitch.getToggleStateValue());
    switchState.addListener (this);
    windowSwitch.setTooltip ("changing pattern/midi window");
    windowSwitch.setColour (juce::TextButton::buttonColourId, pattern.withAlpha ((juce::uint8) 0x1E));
    windowSwitch.setColour (juce::TextButton::buttonOnColourId, pattern.brighter (0.15f));
    windowSwitch.setColour (juce::TextButton::textColourOffId, pattern.withAlpha ((juce::uint8) 0xB3));
    windowSwitch.setColour (juce::TextButton::textColourOnId, Orvanta_Palette::backgroundColour());

    applyWindowChoice();
    setOpaque (true);
}

Orvanta_SettingPanel_PatternChainnerMidiKey::~Orvanta_SettingPanel_PatternChainnerMidiKey()
{
    switchState.removeListener (this);
    midiKeyPanel.reset();
    patternChainnerPanel.reset();
    windowSwitch.setLookAndFeel (nullptr);
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::valueChanged (juce::Value&)
{
    applyWindowChoice();
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::applyWindowChoice()
{
    const int v = (int) switchState.getValue();

    if (v == 0)
    {
        patternChainnerPanel->setEnabled (true);
        patternChainnerPanel->setVisible (true);
        patternChainnerPanel->getPatternButtons().refreshSelection();
        midiKeyPanel->setEnabled (false);
        midiKeyPanel->setVisible (false);
    }
    else if (v == 1)
    {
        patternChainnerPanel->setEnabled (false);
        patternChainnerPanel->setVisible (false);
        midiKeyPanel->setEnabled (true);
        midiKeyPanel->setVisible (true);
        midiKeyPanel->getTriggerModeSelector().refreshSelection();
    }
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    area = { 0.0f, 0.0f, (float) w, (float) h };

    const auto m = (float) juce::jmax (1, roundedFraction (w, 0.013f));
    const auto strip = juce::Rectangle<float> (0.0f, 0.0f, 0.15f * (float) w, (float) h);
    switchFrame = strip.reduced (m);

    const int dx = juce::jmax (1, roundedFraction (w, 0.008f));
    const int dy = juce::jmax (1, roundedFraction (h, 0.25f));
    const juce::Rectangle<int> rounded { juce::roundToInt (switchFrame.getX()), juce::roundToInt (switchFrame.getY()),
                                         juce::roundToInt (switchFrame.getWidth()),
                                         juce::roundToInt (switchFrame.getHeight()) };
    switchArea = nonNegative (rounded.getX() + dx, rounded.getY() + dy, rounded.getWidth() - 2 * dx,
                              rounded.getHeight() - 2 * dy);

    const float windowX = juce::jmin (switchFrame.getRight() + 1.0f, (float) w);
    windowArea = { windowX, 0.0f, (float) w - windowX, (float) h };
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::resized()
{
    updateLayout();
    windowSwitch.setBounds (switchArea);

    const juce::Rectangle<int> window { juce::roundToInt (windowArea.getX()), juce::roundToInt (windowArea.getY()),
                                        juce::roundToInt (windowArea.getWidth()),
                                        juce::roundToInt (windowArea.getHeight()) };
    patternChainnerPanel->setBounds (window);
    midiKeyPanel->setBounds (window);
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::paint (juce::Graphics& g)
{
    Orvanta_EditorControls::paintFramedBackground (g, switchFrame,
                                                   Orvanta_Palette::patternColour().withAlpha ((juce::uint8) 0xCC));
}
