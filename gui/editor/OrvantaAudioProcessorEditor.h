#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <functional>
#include <memory>

#include "gui/editor/Orvanta_GuiMain.h"
#include "gui/editor/WymMainMenuHandler.h"
#include "gui/lookandfeel/Orvanta_DefaultLookAndFeel.h"
#include "gui/lookandfeel/Orvanta_GuiCommon.h"
#include "gui/lookandfeel/TooltipComponent.h"
#include "gui/lookandfeel/WymCLAF_MenuBarLabels.h"
#include "processor/WymParameterAttachments.h"

class OrvantaAudioProcessor;

// Holds the process-wide default look-and-feel for an editor. It is the
// editor's first base, so the look-and-feel is installed before any of the
// editor's components exist and stays until all of them (and the editor
// component itself) are gone; the last editor to close resets the default.
struct WymEditorLookAndFeelHolder
{
    Orvanta_DefaultLookAndFeel defaultLookAndFeel;
};

// The opaque background of the step-record area.
class WymBlankPanel : public Orvanta_GuiCommon
{
public:
    WymBlankPanel() { setOpaque (true); }
    void paint (juce::Graphics&) override;
    void resized() override {}
};

// Lies over the main GUI and takes only right clicks while MIDI learn is on
// (its hit test looks at the mouse buttons held right now), so a right click
// that asks for the learn menu never reaches the control under it: no
// toggle flips, no bar slider jumps. It hands the click on, as a click on the
// control that would have got it, to onRightClick.
class WymLearnClickCatcher : public juce::Component
{
public:
    WymLearnClickCatcher (juce::Component& coveredComponent, std::function<bool()> isLearning);

    // The component the covered main GUI would give a click at a position
    // (in this component's coordinates); null outside it.
    juce::Component* findTargetAt (juce::Point<int> position) const;

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent&) override;

    std::function<void (const juce::MouseEvent&)> onRightClick;

private:
    juce::Component& covered;
    std::function<bool()> learning;
};

// The step-record controls of the editor: a keyboard (keys 24..84) that
// plays into the processor's keyboard state, sixteen step buttons bound to
// "steprec_step1".."steprec_step16" and an information line.
class WymStepRecPanel
{
public:
    explicit WymStepRecPanel (juce::MidiKeyboardState& keyboardState);

    static constexpr int lowestKey = 24;
    // The colour of the step-record area (its keys, buttons and text).
    static constexpr juce::uint32 panelArgb = 0xFFBEE0CE;
    static constexpr int highestKey = 84;
    static constexpr int numWhiteKeys = 36;
    static constexpr int stepButtonRadioGroup = 123456;

    juce::MidiKeyboardComponent& getKeyboard() noexcept { return keyboard; }
    juce::Label& getInfoLabel() noexcept { return infoLabel; }
    std::array<juce::TextButton, 16>& getStepButtons() noexcept { return stepButtons; }

    // Layout (from the editor's size), for the layout tests.
    juce::Rectangle<int> getFullArea() const noexcept { return fullArea; }
    juce::Rectangle<int> getStepRecArea() const noexcept { return stepRecArea; }
    juce::Rectangle<int> getKeyboardArea() const noexcept { return keyboardArea; }
    juce::Rectangle<int> getLabelArea() const noexcept { return labelArea; }
    const std::array<juce::Rectangle<int>, 16>& getStepButtonAreas() const noexcept { return stepButtonAreas; }

protected:
    juce::MidiKeyboardComponent keyboard;
    juce::Label infoLabel;
    juce::Rectangle<int> fullArea, stepRecArea, keyboardArea;
    std::array<juce::Rectangle<int>, 16> stepButtonAreas;
    juce::Rectangle<int> labelArea;
    juce::Colour panelColour { panelArgb };
    std::array<juce::TextButton, 16> stepButtons;
    juce::OwnedArray<WymButtonAttachment> stepButtonAttachments;
};

// The plug-in's window: the main GUI over the whole area, the step-record
// area over its lower part while "midi_steprec" is on, a corner resizer at a
// fixed aspect ratio, and the window size remembered 500 ms after the last
// resize. It is the listener of every command button (by component ID) and
// the MIDI-learn hook for right clicks on any control.
//
// The main GUI (and the click catcher over it) is built when the window is
// first on screen (the editor lies in a native window) or first asked for
// (getGuiMain), not by the constructor: a host that builds an editor only to
// ask for its size, and deletes it again, pays for nothing it never shows.
class OrvantaAudioProcessorEditor : private WymEditorLookAndFeelHolder,
                                    public WymMainMenuHandler,
                                    public WymStepRecPanel,
                                    public juce::AudioProcessorEditor,
                                    public juce::MultiTimer,
                                    public juce::Slider::Listener,
                                    public juce::Button::Listener,
                                    public juce::ComboBox::Listener,
                                    public juce::AsyncUpdater,
                                    private juce::Value::Listener
{
public:
    explicit OrvantaAudioProcessorEditor (OrvantaAudioProcessor&);
    ~OrvantaAudioProcessorEditor() override;

    static constexpr int windowSizeTimerId = 0;
    static constexpr int windowSizeDelayMs = 500;
    static constexpr int defaultWidth = 1126;
    static constexpr int defaultHeight = 586;
    static constexpr float defaultAspectRatio = 1126.0f / 586.0f;
    static constexpr int minimumWidth = 450;   // trunc (1126 x 0.4)
    static constexpr int minimumHeight = 234;  // trunc (586 x 0.4)
    static constexpr int maximumWidth = 9008;  // 1126 x 8
    static constexpr int maximumHeight = 4688; // 586 x 8
    static constexpr const char* infoText = "Currently Step Rec is available for Acid, M5816 and Step16 Seq Mode.";

    // The size a window opens at for a stored size: clamped into the limits;
    // a height of 0 or less follows the width at the fixed aspect ratio.
    static juce::Point<int> openingSize (int storedWidth, int storedHeight) noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void timerCallback (int timerID) override;
    void handleAsyncUpdate() override;
    // Builds the main GUI once the editor lies in a native window.
    void parentHierarchyChanged() override;

    // Builds the main GUI and the click catcher over it, unless built.
    void buildContent();
    bool isContentBuilt() const noexcept { return guiMain != nullptr; }

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    // The command of the clicked button's component ID; the menu and preset
    // commands go to the menu handler.
    void buttonClicked (juce::Button*) override;

    // The main GUI, built first if it is not yet (buildContent).
    Orvanta_GuiMain* getGuiMain();
    juce::Component& getBlankPanel() noexcept { return blankPanel; }
    juce::ResizableCornerComponent* getCornerResizer() const noexcept { return cornerResizer.get(); }
    // The click catcher over the main GUI, built with it (buildContent).
    WymLearnClickCatcher* getLearnClickCatcher();
    juce::ComponentBoundsConstrainer& getSizeConstrainer() noexcept { return constrainer; }
    TooltipComponent& getTooltipComponent() noexcept { return tooltipComponent; }
    OrvantaAudioProcessor& getProcessor() noexcept { return processor; }

private:
    void valueChanged (juce::Value&) override;
    // The main GUI and the click catcher at their place for the editor's size.
    void placeMainGui();
    void layoutKeyboardArea (juce::Rectangle<int> area, int W);
    void layoutStepButtons (juce::Rectangle<int> area);

    std::shared_ptr<WymCLAF_StepRecButton> stepRecButtonLookAndFeel; // with the step buttons' colours
    juce::ComponentBoundsConstrainer constrainer;
    TooltipComponent tooltipComponent;
    WymBlankPanel blankPanel;
    std::unique_ptr<Orvanta_GuiMain> guiMain;
    std::unique_ptr<WymLearnClickCatcher> learnClickCatcher;
    std::unique_ptr<juce::ResizableCornerComponent> cornerResizer;
    // "midi_learn" as stored in the state: the cells of the engine pages take
    // clicks while it is on, however it changed.
    juce::Value midiLearnValue; // "midi_learn", followed on the message thread
    std::unique_ptr<WymParameterAttachment> learnModeFollower;
    OrvantaAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvantaAudioProcessorEditor)
};
