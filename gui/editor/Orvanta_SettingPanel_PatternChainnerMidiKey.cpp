/*
 * Shows one of two windows beside a toggle switch and builds each window when it is first needed.
 * A click changes the button's toggle Value, which calls valueChanged, and applyWindowChoice then
 * enables and shows one window and disables and hides the other. The getters build a window hidden
 * and disabled, so asking for one does not change what is on screen. The rectangles from
 * updateLayout serve resized and paint, and also place a window that is built between two resizes.
 */
#include "gui/editor/Orvanta_SettingPanel_PatternChainnerMidiKey.h"

#include "gui/editor/Orvanta_EditorControls.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"

using namespace Orvanta_SeqLayoutMath;

Orvanta_SettingPanel_PatternChainnerMidiKey::Orvanta_SettingPanel_PatternChainnerMidiKey (
    WymParameterState& valueTreeState, juce::Button::Listener* listener, juce::Value chainPosition)
    : state (valueTreeState), commandListener (listener), chainPositionSource (chainPosition)
{
    const auto pattern = Orvanta_Palette::patternColour();

    addAndMakeVisible (windowSwitch);
    windowSwitch.setLookAndFeel (switchLookAndFeel.get());
    windowSwitch.setClickingTogglesState (true);
    // switchState shares the button's own toggle Value, so a click and a setToggleState call both
    // reach valueChanged without a button listener.
    switchState.referTo (windowSwitch.getToggleStateValue());
    switchState.addListener (this);
    windowSwitch.setTooltip ("changing pattern/midi window");
    windowSwitch.setColour (juce::TextButton::buttonColourId, pattern.withAlpha ((juce::uint8) 0x1E));
    windowSwitch.setColour (juce::TextButton::buttonOnColourId, pattern.brighter (0.15f));
    windowSwitch.setColour (juce::TextButton::textColourOffId, pattern.withAlpha ((juce::uint8) 0xB3));
    windowSwitch.setColour (juce::TextButton::textColourOnId, Orvanta_Palette::backgroundColour());

    // The switch is still off here, so this builds and shows the pattern window at once; the panel
    // has no size yet, and the first resized() gives the window its real bounds.
    applyWindowChoice();
    setOpaque (true);
}

Orvanta_SettingPanel_PatternChainnerMidiKey::~Orvanta_SettingPanel_PatternChainnerMidiKey()
{
    // The listener goes first, so no toggle change can reach applyWindowChoice and build a window
    // again during teardown. The switch drops its look and feel before this panel gives up its
    // shared reference to it.
    switchState.removeListener (this);
    midiKeyPanel.reset();
    patternChainnerPanel.reset();
    windowSwitch.setLookAndFeel (nullptr);
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::valueChanged (juce::Value&)
{
    applyWindowChoice();
}

WymPatternChainnerPanel* Orvanta_SettingPanel_PatternChainnerMidiKey::getPatternChainnerPanel()
{
    if (patternChainnerPanel == nullptr)
    {
        // The copied Value refers to the same source as chainPositionSource, so the window sees
        // later changes of the chain position too.
        patternChainnerPanel = std::make_unique<WymPatternChainnerPanel> (state, commandListener,
                                                                          juce::Value (chainPositionSource));
        // Hidden and disabled until shown; behind the switch, the MIDI key
        // window (when built) in front of it.
        patternChainnerPanel->setEnabled (false);
        addChildComponent (*patternChainnerPanel, 0);
        // A window built after the last resized() would otherwise keep an empty size until the
        // next one.
        patternChainnerPanel->setBounds (windowBounds());
    }
    return patternChainnerPanel.get();
}

WymMidiKeyCtrlPanel* Orvanta_SettingPanel_PatternChainnerMidiKey::getMidiKeyPanel()
{
    if (midiKeyPanel == nullptr)
    {
        midiKeyPanel = std::make_unique<WymMidiKeyCtrlPanel>();
        midiKeyPanel->setEnabled (false);
        // Index 0 is the back of the child order. With the pattern window there, index 1 lands
        // just in front of it and behind the switch; a pattern window built later goes in at 0 and
        // moves this one up, so the order comes out the same either way.
        addChildComponent (*midiKeyPanel, patternChainnerPanel != nullptr ? 1 : 0);
        midiKeyPanel->attachParameters (state, "midiinput_input");
        midiKeyPanel->setBounds (windowBounds());
    }
    return midiKeyPanel.get();
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::applyWindowChoice()
{
    // The toggle Value holds a bool, which converts to 0 for off and 1 for on.
    const int v = (int) switchState.getValue();

    // A window shown again after it was hidden and disabled lights its radio
    // row anew (the row's clicks meanwhile were dropped); a window built
    // just now has dropped none.
    if (v == 0)
    {
        // This must be read before the getter runs, because the getter builds the window and the
        // test would then always be true. The enabled flag keeps a repeated call from refreshing a
        // window that is already showing.
        const bool built = patternChainnerPanel != nullptr;
        auto& shown = *getPatternChainnerPanel();
        const bool shownAgain = built && ! shown.isEnabled();
        shown.setEnabled (true);
        shown.setVisible (true);

        if (shownAgain)
            shown.getPatternButtons().refreshSelection();

        if (midiKeyPanel != nullptr)
        {
            midiKeyPanel->setEnabled (false);
            midiKeyPanel->setVisible (false);
        }
    }
    else if (v == 1)
    {
        const bool built = midiKeyPanel != nullptr;
        auto& shown = *getMidiKeyPanel();
        const bool shownAgain = built && ! shown.isEnabled();

        if (patternChainnerPanel != nullptr)
        {
            patternChainnerPanel->setEnabled (false);
            patternChainnerPanel->setVisible (false);
        }

        shown.setEnabled (true);
        shown.setVisible (true);

        if (shownAgain)
            shown.getTriggerModeSelector().refreshSelection();
    }
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    area = { 0.0f, 0.0f, (float) w, (float) h };

    // At 600 by 100 the margin is 8 and the strip 90 wide, which leaves switchFrame at (8, 8) with
    // a size of 74 by 84.
    const auto m = (float) juce::jmax (1, roundedFraction (w, 0.013f));
    const auto strip = juce::Rectangle<float> (0.0f, 0.0f, 0.15f * (float) w, (float) h);
    switchFrame = strip.reduced (m);

    const int dx = juce::jmax (1, roundedFraction (w, 0.008f));
    const int dy = juce::jmax (1, roundedFraction (h, 0.25f));
    const juce::Rectangle<int> rounded { juce::roundToInt (switchFrame.getX()), juce::roundToInt (switchFrame.getY()),
                                         juce::roundToInt (switchFrame.getWidth()),
                                         juce::roundToInt (switchFrame.getHeight()) };
    // In the same 600 by 100 panel dx is 5 and dy 25, so the switch sits at (13, 33) and measures
    // 64 by 34.
    switchArea = nonNegative (rounded.getX() + dx, rounded.getY() + dy, rounded.getWidth() - 2 * dx,
                              rounded.getHeight() - 2 * dy);

    // The window starts one pixel right of the frame, at 83 for a width of 600. The cap at w keeps
    // the window's width from going negative in a tiny panel: at a width of 1 the frame's right
    // edge plus one is 2, and the cap gives an empty window at 1.
    const float windowX = juce::jmin (switchFrame.getRight() + 1.0f, (float) w);
    windowArea = { windowX, 0.0f, (float) w - windowX, (float) h };
}

// Both getters and resized() take their bounds from here, so a window built late lands on the same
// pixels as one that was resized.
juce::Rectangle<int> Orvanta_SettingPanel_PatternChainnerMidiKey::windowBounds() const
{
    return { juce::roundToInt (windowArea.getX()), juce::roundToInt (windowArea.getY()),
             juce::roundToInt (windowArea.getWidth()), juce::roundToInt (windowArea.getHeight()) };
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::resized()
{
    updateLayout();
    windowSwitch.setBounds (switchArea);

    // Either pointer can be null here; a window not built yet gets these bounds from its getter
    // instead.
    Orvanta_EditorControls::place ({ { patternChainnerPanel.get(), windowBounds() },
                                     { midiKeyPanel.get(), windowBounds() } });
}

void Orvanta_SettingPanel_PatternChainnerMidiKey::paint (juce::Graphics& g)
{
    Orvanta_EditorControls::paintFramedBackground (g, switchFrame,
                                                   Orvanta_Palette::patternColour().withAlpha ((juce::uint8) 0xCC));
}
