/*
 * Builds and lays out the plugin window: the main GUI, a step-record area over its lower part, and
 * a corner resizer. The constructor makes only the light parts; buildContent adds the main GUI and
 * the click catcher once the editor has a native window or a getter asks for them. A size change
 * passes through resized(), which places everything and starts a timer that hands the size to the
 * processor. Button clicks are routed by component ID to the menu handler, to a relayout or to the
 * processor. In learn mode, right clicks reach mouseDown either from the main GUI or through the
 * catcher.
 */
#include "gui/editor/OrvantaAudioProcessorEditor.h"

#include "gui/editor/WymPluginMenuPanel.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqColours.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/OrvantaAudioProcessor.h"
#include "processor/WymParameterAttachments.h"

namespace
{
using Orvanta_SeqLayoutMath::roundedFraction;
using Orvanta_SeqLayoutMath::truncatedFraction;

constexpr juce::uint32 marginColour = 0xFF111111;

// The step-record buttons' colours, on their look: shades of the step-record
// area's colour.
void stepRecButtonColours (WymCLAF_StepRecButton& look)
{
    // Both translucent shades come from the panel colour: alpha 0x45 is 69 of 255, about 27 %
    // opaque, and 0x4C is 76 of 255, about 30 %.
    const juce::Colour panel (WymStepRecPanel::panelArgb);
    look.setColour (juce::TextButton::buttonColourId, panel.withAlpha ((juce::uint8) 0x45));
    look.setColour (juce::TextButton::buttonOnColourId, panel);
    look.setColour (juce::TextButton::textColourOffId, panel.withAlpha ((juce::uint8) 0x4C));
    look.setColour (juce::TextButton::textColourOnId, Orvanta_SeqColours::lightened (panel, 0.8333333f));
}
} // namespace

//==============================================================================
void WymBlankPanel::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

//==============================================================================
WymLearnClickCatcher::WymLearnClickCatcher (juce::Component& coveredComponent, std::function<bool()> isLearning)
    : covered (coveredComponent), learning (std::move (isLearning))
{
}

juce::Component* WymLearnClickCatcher::findTargetAt (juce::Point<int> position) const
{
    // The catcher must be a sibling of the covered component, not its child, or the search could
    // find the catcher itself. The result is the deepest component at that point, the covered one
    // if no child is hit, or null outside it.
    const auto inCovered = covered.getLocalPoint (this, position);
    return covered.getComponentAt (inCovered);
}

// Returning false lets the mouse event fall through to the component behind. So the catcher takes
// a click only in learn mode, with the right button down and something beneath it; all other mouse
// use reaches the main GUI as if the catcher were not there.
bool WymLearnClickCatcher::hitTest (int x, int y)
{
    return learning != nullptr && learning()
           && juce::ModifierKeys::currentModifiers.isRightButtonDown()
           && findTargetAt ({ x, y }) != nullptr;
}

void WymLearnClickCatcher::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() || onRightClick == nullptr)
        return;

    // The event is made relative to the target, so the handler sees the covered control as the
    // event's component instead of the catcher.
    if (auto* target = findTargetAt (event.getPosition()))
        onRightClick (event.getEventRelativeTo (target));
}

//==============================================================================
WymStepRecPanel::WymStepRecPanel (juce::MidiKeyboardState& keyboardState)
    : keyboard (keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard)
{
    keyboard.setScrollButtonsVisible (false);
    keyboard.setAvailableRange (lowestKey, highestKey);
    keyboard.setBlackNoteLengthProportion (0.65f);

    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xFF353535));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xFF0A0A0A));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xFF0A0A0A));
    // An alpha of 0 makes this overlay invisible: keys do not light up under the mouse, only when
    // they are down.
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (0x00DDDDDD));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, panelColour.withAlpha ((juce::uint8) 0xCC));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0xFFAAAAAA));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, juce::Colour (0x00DDDDDD));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, juce::Colour (0x00DDDDDD));
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colour (0xFF000000));
}

//==============================================================================
juce::Point<int> OrvantaAudioProcessorEditor::openingSize (int storedWidth, int storedHeight) noexcept
{
    // The width is limited first, because a missing height is derived from it. A stored size of 0
    // x 0 gives minimumWidth and the height that belongs to it; a stored positive height is only
    // limited, not fitted to the ratio.
    const int width = juce::jlimit (minimumWidth, maximumWidth, storedWidth);
    int height = storedHeight;
    if (height <= 0)
        height = juce::roundToInt (static_cast<float> (width) / defaultAspectRatio);
    return { width, juce::jlimit (minimumHeight, maximumHeight, height) };
}

OrvantaAudioProcessorEditor::OrvantaAudioProcessorEditor (OrvantaAudioProcessor& p)
    : WymMainMenuHandler (p),
      WymStepRecPanel (p.keyboardState),
      juce::AudioProcessorEditor (&p),
      processor (p)
{
    // Paired with editorClosed(), the last call in the destructor.
    processor.editorOpened();
    attachEditor (*this);
    tooltipComponent.setName ("tooltip");
    tooltipComponent.startFollowingMouse();

    // The shared default look-and-feel carries the editor colours; the alert
    // outline is the one the look-and-feel leaves to the editor.
    defaultLookAndFeel.get().setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xFFFFFFFF));

    addAndMakeVisible (blankPanel);
    addAndMakeVisible (keyboard);

    stepRecButtonLookAndFeel = Orvanta_SharedLook::get<WymCLAF_StepRecButton, &stepRecButtonColours>();

    for (int i = 0; i < 16; ++i)
    {
        auto& button = stepButtons[(size_t) i];
        button.setLookAndFeel (stepRecButtonLookAndFeel.get());
        button.setClickingTogglesState (true);
        // Within a radio group a click on the button that is on leaves it on, so clicking cannot
        // leave the group without a selected step.
        button.setRadioGroupId (stepButtonRadioGroup);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setButtonText (juce::String (i + 1));
        addAndMakeVisible (button);
    }

    for (int i = 0; i < 16; ++i)
        stepButtonAttachments.add (new WymButtonAttachment (
            *processor.getParameterState(), "steprec_step" + juce::String (i + 1), stepButtons[(size_t) i]));

    // Comes after the attachments are made, so listeners on the button hear the change. The radio
    // group switches off any other step; if step 1 is on already, nothing is sent.
    stepButtons[0].setToggleState (true, juce::sendNotification);

    Orvanta_Controls::setInitialText (infoLabel, infoText);
    infoLabel.setInterceptsMouseClicks (false, false);
    infoLabel.setJustificationType (juce::Justification::centred);
    infoLabel.setColour (juce::Label::textColourId, panelColour);
    addAndMakeVisible (infoLabel);

    cornerResizer = std::make_unique<juce::ResizableCornerComponent> (this, &constrainer);
    addAndMakeVisible (*cornerResizer);

    constrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    constrainer.setFixedAspectRatio (static_cast<double> (juce::jmax (0.0f, defaultAspectRatio)));
    setConstrainer (&constrainer);

    learnModeFollower = std::make_unique<WymParameterAttachment> (processor, ParameterTable::midiLearnIndex,
                                                                  [this] (float on) { midiLearnValue = on; });
    // Fetches the current state before the listener is added. No callback is needed for it, since
    // buildContent reads midiLearnValue itself.
    learnModeFollower->sendInitialUpdate();
    midiLearnValue.addListener (this);

    const auto stored = processor.getWindowSize();
    const auto size = openingSize (stored.width, stored.height);
    // Calls resized() at once, so the children it places must exist by now. setSize does not
    // consult the constrainer, which is why openingSize applies the limits itself.
    setSize (size.x, size.y);

    // The setSize above started this timer through resized(). Stopping it keeps the mere opening
    // of the editor from writing a size back to the processor.
    stopTimer (windowSizeTimerId);
}

void OrvantaAudioProcessorEditor::buildContent()
{
    // May be called repeatedly, from either getter and on each change of the parent hierarchy;
    // only the first call builds.
    if (guiMain != nullptr)
        return;

    guiMain = std::make_unique<Orvanta_GuiMain> (
        *processor.getParameterState(), this,
        processor.getStepPositionValue(), processor.getChainPositionValue(),
        processor.getLfoUnitValueA (0), processor.getLfoUnitValueA (1),
        processor.getLfoUnitValueB (0), processor.getLfoUnitValueB (1),
        processor.getStepSeqUnitValue (0), processor.getStepSeqUnitValue (1),
        processor.getGridSeqUnitValue (0), processor.getGridSeqUnitValue (1),
        processor.scaleMapValue, processor.rootDisplayValue, processor.darkKnobRangeValue,
        processor.presetNameValue);
    // Behind everything the constructor added (the step-record area and the
    // corner resizer lie over it), the click catcher right above it.
    addAndMakeVisible (*guiMain, 0);
    // With true, the editor also hears mouse events of all nested children, so its mouseDown sees
    // right clicks on any control.
    guiMain->addMouseListener (this, true);

    learnClickCatcher = std::make_unique<WymLearnClickCatcher> (*guiMain, [this] { return processor.learnModeEnabled.load(); });
    learnClickCatcher->onRightClick = [this] (const juce::MouseEvent& e) { mouseDown (e); };
    addAndMakeVisible (*learnClickCatcher, 1);

    guiMain->setScaleMapText (processor.getScaleMapText());
    guiMain->setTooltipValue (tooltipComponent.getTextValue());
    // valueChanged does nothing while there is no main GUI, so the state reached before now is
    // applied here.
    guiMain->setCellsInterceptClicks (static_cast<float> (midiLearnValue.getValue()) > 0.5f);

    // A page shown for another engine lights that engine's step at once.
    if (auto* pages = guiMain->getSeqPanelMain())
        pages->onPageSwitch = [this]
        {
            if (auto* engine = processor.getEngine())
                engine->publishDisplayValues();
        };

    // The editor usually has its size already, so no resized() may follow to place the new
    // components.
    placeMainGui();
}

Orvanta_GuiMain* OrvantaAudioProcessorEditor::getGuiMain()
{
    buildContent();
    return guiMain.get();
}

WymLearnClickCatcher* OrvantaAudioProcessorEditor::getLearnClickCatcher()
{
    buildContent();
    return learnClickCatcher.get();
}

void OrvantaAudioProcessorEditor::parentHierarchyChanged()
{
    // On screen: the editor now lies in a native window (a host's size query
    // builds the editor without one, and deletes it again).
    if (getPeer() != nullptr)
        buildContent();
}

OrvantaAudioProcessorEditor::~OrvantaAudioProcessorEditor()
{
    // Callbacks are cut off first: the listener, the follower that writes midiLearnValue, the
    // pending relayout and the timer. Nothing can then call into a half-destroyed editor.
    midiLearnValue.removeListener (this);
    learnModeFollower.reset();
    cancelPendingUpdate();
    stopTimer (windowSizeTimerId);

    // The look-and-feel must not be destroyed while a button still refers to it.
    for (auto& button : stepButtons)
        button.setLookAndFeel (nullptr);

    // The resizer and the base class hold pointers to the constrainer member, so both let go of it
    // before it is destroyed. The catcher goes before guiMain because it keeps a reference to it,
    // and the attachments go while their buttons still exist.
    cornerResizer.reset();
    setConstrainer (nullptr);
    learnClickCatcher.reset();
    guiMain.reset();
    stepButtonAttachments.clear();
    processor.editorClosed();
}

void OrvantaAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (marginColour));
}

void OrvantaAudioProcessorEditor::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    fullArea = { 0, 0, W, H };
    placeMainGui();

    if (processor.stepRecordEnabled.load())
    {
        // The step-record area covers the window from 54.5 % of the height down; the main GUI
        // keeps its full size beneath it. A height of 600 gives a top of about 327 and an area
        // about 273 high.
        const int t = roundedFraction (H, 0.545f);
        stepRecArea = { 0, t, W, juce::jmax (0, H - t) };
        blankPanel.setEnabled (true);
        blankPanel.setVisible (true);
        blankPanel.setBounds (stepRecArea);

        layoutKeyboardArea (stepRecArea, W);

        keyboard.setEnabled (true);
        keyboard.setVisible (true);
        keyboard.setBounds (keyboardArea);
        infoLabel.setEnabled (true);
        infoLabel.setVisible (true);
        infoLabel.setBounds (labelArea);

        layoutStepButtons (stepRecArea);
    }
    else
    {
        for (juce::Component* c : { static_cast<juce::Component*> (&blankPanel), static_cast<juce::Component*> (&keyboard),
                                    static_cast<juce::Component*> (&infoLabel) })
        {
            c->setEnabled (false);
            c->setVisible (false);
        }
        for (auto& button : stepButtons)
        {
            button.setEnabled (false);
            button.setVisible (false);
        }
    }

    if (cornerResizer != nullptr)
    {
        const int r = roundedFraction (W, 0.0223f);
        cornerResizer->setBounds (W - r, H - r, r, r);
    }

    // Each further resize restarts the countdown, so a drag stores one size, windowSizeDelayMs
    // after its last step.
    startTimer (windowSizeTimerId, windowSizeDelayMs);
}

void OrvantaAudioProcessorEditor::placeMainGui()
{
    if (guiMain == nullptr)
        return;

    const int W = getWidth();
    const int H = getHeight();
    // The margins are at least 2 pixels. A 1000 x 600 window gives mx = 2 and my = 5, so the main
    // GUI gets 996 x 590.
    const int mx = juce::jmax (2, roundedFraction (W, 0.0022f));
    const int my = juce::jmax (2, roundedFraction (H, 0.0088f));
    guiMain->setBounds (mx, my, juce::jmax (0, W - 2 * mx), juce::jmax (0, H - 2 * my));
    // Equal bounds keep the catcher over the whole main GUI. It is used without a null check, so
    // buildContent has to create it before calling this method.
    learnClickCatcher->setBounds (guiMain->getBounds());
}

void OrvantaAudioProcessorEditor::layoutKeyboardArea (juce::Rectangle<int> area, int W)
{
    // Strip kept free below the keys for the label. An area 1000 wide, from y = 327 and 273 high,
    // gives k = 49, so the keys run from a = 477 to b = 551.
    int k = truncatedFraction (area.getHeight(), 0.18f);
    if (k < 2)
        k = 1;
    const int b = area.getY() + area.getHeight() - k;
    const int a = area.getY() + truncatedFraction (area.getHeight(), 0.55f);
    const int s = truncatedFraction (W, 0.1f);
    const int g = juce::jmax (0, area.getWidth() - 2 * s);
    int w = truncatedFraction (g, 0.02777777f);
    if (w < 2)
        w = 1;
    if (static_cast<float> (w) != keyboard.getKeyWidth())
        keyboard.setKeyWidth (static_cast<float> (w));

    // The width follows from whole-pixel keys instead of the free space g, so the white keys are
    // equally wide and the remainder goes into the side margins. With g = 800, w is 22.
    const int m = numWhiteKeys * w + 1;
    keyboardArea = { truncatedFraction (W - m, 0.5f), juce::jmin (b, a), m, juce::jmax (0, b - a) };

    int q = truncatedFraction (keyboardArea.getHeight(), 0.02f);
    if (q < 2)
        q = 1;
    const int y = keyboardArea.getBottom() + q;
    const int e = area.getY() + area.getHeight();
    // In the same example q is 1, so the label starts at y = 552 and is 600 - 552 - 1 = 47 high.
    // The limits keep the height from going negative in a tiny window.
    labelArea = { keyboardArea.getX(), juce::jmin (y, e - 1), m, juce::jmax (0, e - y - 1) };
}

void OrvantaAudioProcessorEditor::layoutStepButtons (juce::Rectangle<int> area)
{
    const int u = truncatedFraction (area.getWidth(), 0.05f);
    // Centres the sixteen buttons: for a width of 1000, u is 50 and x0 is (1000 - 800) / 2 = 100.
    // The area's own x is not added, so the area must start at x = 0, as resized() passes it.
    const int x0 = truncatedFraction (area.getWidth() - 16 * u, 0.5f);
    const int y0 = area.getY() + truncatedFraction (area.getHeight(), 0.01f);
    const int bh = truncatedFraction (area.getHeight(), 0.47f);

    for (int i = 0; i < 16; ++i)
    {
        stepButtonAreas[(size_t) i] = { x0 + i * u, y0, u, bh };
        auto& button = stepButtons[(size_t) i];
        button.setBounds (stepButtonAreas[(size_t) i]);
        button.setEnabled (true);
        button.setVisible (true);
    }
}

void OrvantaAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (processor.learnModeEnabled.load() && event.mods.isRightButtonDown())
        processor.onLearnMenuRequested (event, { 0, 0, getWidth(), getHeight() });
}

void OrvantaAudioProcessorEditor::timerCallback (int timerID)
{
    if (timerID != windowSizeTimerId)
        return;

    // Makes the timer fire once per series of resizes.
    stopTimer (windowSizeTimerId);
    processor.setWindowSize (getWidth(), getHeight());
}

void OrvantaAudioProcessorEditor::handleAsyncUpdate()
{
    resized();
}

void OrvantaAudioProcessorEditor::valueChanged (juce::Value&)
{
    if (guiMain != nullptr)
        guiMain->setCellsInterceptClicks (static_cast<float> (midiLearnValue.getValue()) > 0.5f);
}

void OrvantaAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    const auto id = button->getComponentID();

    if (handleMenuCommand (id, *button))
        return;

    if (id == "steprec")
    {
        // The relayout is deferred until this click has been handled, because resized() reads
        // stepRecordEnabled from the processor. Several clicks before it runs lead to one
        // relayout.
        cancelPendingUpdate();
        triggerAsyncUpdate();
    }
    else if (id == "midi_learn")
    {
        // Applied straight from the button, since listeners of a juce::Value are called
        // asynchronously and valueChanged would follow later.
        if (guiMain != nullptr)
            guiMain->setCellsInterceptClicks (button->getToggleState());
    }
    else if (id == "undo")
    {
        processor.undo();
    }
    else if (id == "redo")
    {
        processor.redo();
    }
    else if (id == "copy_pattern" || id == "paste_pattern")
    {
        // The transaction is begun before the change, so that the change falls into the new one.
        processor.beginNewTransaction();
        processor.copyOrPastePattern (id == "copy_pattern" ? 0 : 1);
    }
    else if (id.startsWith ("shiftStepValues_") || id.startsWith ("rnd_") || id.startsWith ("rst_"))
    {
        processor.beginNewTransaction();
        processor.performStepCommand (id);
    }
}
