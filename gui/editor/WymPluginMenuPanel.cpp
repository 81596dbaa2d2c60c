/*
 * Builds the bar's controls, binds the stateful ones to parameters and spreads them over the
 * width. The constructor sends the text buttons through addButton first and creates their
 * attachments afterwards, so a control is set up before it is bound. A resize runs updateLayout,
 * which stores the rectangles, and then hands them to the controls. The preset name comes in
 * through a shared juce::Value, whose changes reach valueChanged.
 */
#include "gui/editor/WymPluginMenuPanel.h"

#include "gui/editor/Orvanta_EditorControls.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/lookandfeel/Orvanta_Resources.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

namespace
{
using Orvanta_SeqLayoutMath::roundedFraction;
using Orvanta_SeqLayoutMath::truncatedFraction;

// Builds one lock icon from its SVG text and swaps the grey it is drawn in for the grey to show.
// Null when the text does not parse or makes no drawable, so the caller tests the result.
std::unique_ptr<juce::Drawable> lockImage (Orvanta_Resources::Icon icon, juce::uint32 shownGrey)
{
    auto svg = juce::parseXML (Orvanta_Resources::iconSvgText (icon));
    if (svg == nullptr)
        return nullptr;

    auto drawable = juce::Drawable::createFromSVG (*svg);
    if (drawable != nullptr)
        drawable->replaceColour (juce::Colour (Orvanta_Resources::lockIconGrey), juce::Colour (shownGrey));
    return drawable;
}
// The channel menu's colours and its popup menu's, on its look.
void channelMenuColours (WymCLAF_MidiChCombo& look)
{
    look.setColour (juce::ComboBox::backgroundColourId, Orvanta_Palette::backgroundColour());
    look.setColour (juce::ComboBox::buttonColourId, juce::Colour (0x00000000));
    look.setColour (juce::ComboBox::textColourId, juce::Colour (0xFFDDDDDD));
    look.setColour (juce::ComboBox::outlineColourId, Orvanta_Palette::settingColour().withAlpha ((juce::uint8) 0x7F));
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xEEA3D6CC));
    look.setColour (juce::PopupMenu::textColourId, juce::Colour (0xD0121212));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xCC698A83));
    look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xD0121212));
    look.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xFF121212));
}
} // namespace

WymPluginMenuPanel::WymPluginMenuPanel (WymParameterState& state,
                                        juce::Button::Listener* commandListener, juce::Value presetName)
{
    presetNameValue.referTo (presetName);
    presetNameValue.addListener (this);

    // The version is a button only for its look: it takes no clicks, has no listener and its
    // component ID stays empty.
    addButton (versionLabel, Style::menu, versionText, {}, {}, nullptr);
    versionLabel.setInterceptsMouseClicks (false, false);
    addButton (menuButton, Style::menu, "Menu", "menu", "plugin menu", commandListener);
    addButton (presetButton, Style::menu, "Preset", "preset", "loading preset", commandListener);
    // Adding a listener reports nothing about the value already held, so the present name is
    // copied here by hand; an empty one leaves the text "Preset".
    if (presetNameValue.toString().isNotEmpty())
        presetButton.setButtonText (presetNameValue.toString());
    addButton (presetLeftButton, Style::menu, "<", "preset_left", {}, commandListener);
    addButton (presetRightButton, Style::menu, ">", "preset_right", {}, commandListener);
    addButton (undoButton, Style::undoRedo, "Undo", "undo", "undo", commandListener);
    addButton (redoButton, Style::undoRedo, "Redo", "redo", "redo", commandListener);
    // Midi Mute acts through its attachment alone, hence no listener; Midi Learn and Step Rec
    // change a parameter and also tell the listener.
    addButton (midiMuteButton, Style::toggle, "Midi Mute", "midi_mute", "muting midi outputs", nullptr);
    addButton (midiLearnButton, Style::toggle, "Midi Learn", "midi_learn",
               "turn on this > right-click on a knob or button > select 'midi learn' > move your controller",
               commandListener);
    addButton (stepRecButton, Style::toggle, "Step Rec", "steprec",
               "truning on this, step rec window will show up", commandListener);

    // Parameter IDs and component IDs are separate: the Step Rec button carries "steprec" for the
    // listener but is bound to "midi_steprec".
    midiMuteAttachment = std::make_unique<ButtonAttachment> (state, "midi_mute", midiMuteButton);
    midiLearnAttachment = std::make_unique<ButtonAttachment> (state, "midi_learn", midiLearnButton);
    stepRecAttachment = std::make_unique<ButtonAttachment> (state, "midi_steprec", stepRecButton);

    channelMenuLookAndFeel = Orvanta_SharedLook::get<WymCLAF_MidiChCombo, &channelMenuColours>();
    channelMenu.setName ("Clock Menu");
    channelMenu.setLookAndFeel (channelMenuLookAndFeel.get());
    channelMenu.setEditableText (false);
    channelMenu.setJustificationType (juce::Justification::centredLeft);
    channelMenu.setTooltip ("midi channel");
    // The item ID is the channel number itself, 1 to 16, which also keeps clear of 0, the ID a
    // ComboBox uses for no selection. The items go in first so that the attachment finds a filled
    // menu.
    for (int channel = 1; channel <= 16; ++channel)
        channelMenu.addItem ("CH " + juce::String (channel), channel);
    addAndMakeVisible (channelMenu);
    channelAttachment = std::make_unique<WymComboBoxAttachment> (state, "midiout_ch",
                                                                                                 channelMenu);

    lockButton = std::make_unique<juce::DrawableButton> ("Lock Button", juce::DrawableButton::ImageFitted);
    lockButton->setTooltip ("locking midi channel");
    lockOpenImage = lockImage (Orvanta_Resources::Icon::lockOpen, Orvanta_Resources::lockOpenShownGrey);
    lockClosedImage = lockImage (Orvanta_Resources::Icon::lockClose, Orvanta_Resources::lockClosedShownGrey);
    // The first image is for the off state and the fifth for the on state, so the closed lock
    // shows while the toggle is on. The images are set only as a pair.
    if (lockOpenImage != nullptr && lockClosedImage != nullptr)
        lockButton->setImages (lockOpenImage.get(), nullptr, nullptr, nullptr, lockClosedImage.get());
    addAndMakeVisible (*lockButton);
    lockButton->setClickingTogglesState (true);
    lockButton->setEdgeIndent (1);
    lockButton->setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0x00000000));
    lockButton->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colour (0x00000000));
    lockAttachment = std::make_unique<ButtonAttachment> (state, "midiout_chlock", *lockButton);

    // Opaque promises that paint covers the whole area; the fillAll there keeps that promise and
    // must stay while this is set.
    setOpaque (true);
}

WymPluginMenuPanel::~WymPluginMenuPanel()
{
    // A component refers to its look without owning it, so each one lets go here, before the
    // shared pointers are released.
    for (auto* b : { &versionLabel, &menuButton, &presetButton, &presetLeftButton, &presetRightButton, &undoButton,
                     &redoButton, &midiMuteButton, &midiLearnButton, &stepRecButton })
        b->setLookAndFeel (nullptr);
    channelMenu.setLookAndFeel (nullptr);

    channelAttachment.reset();
    // This attachment was given a reference to *lockButton, so it has to go before lockButton is
    // reset below.
    lockAttachment.reset();
    stepRecAttachment.reset();
    midiLearnAttachment.reset();
    midiMuteAttachment.reset();
    lockButton.reset();
    presetNameValue.removeListener (this);
}

// Gives a text button everything but its bounds. The style decides the look, the background colour
// and whether a click flips the toggle state, which only Style::toggle does. A null listener or an
// empty tooltip is left out.
void WymPluginMenuPanel::addButton (juce::TextButton& button, Style style, const juce::String& text,
                                    const juce::String& componentId, const juce::String& tooltip,
                                    juce::Button::Listener* listener)
{
    addAndMakeVisible (button);

    switch (style)
    {
        case Style::menu: button.setLookAndFeel (menuButtonLookAndFeel.get()); break;
        case Style::undoRedo: button.setLookAndFeel (undoRedoLookAndFeel.get()); break;
        case Style::toggle: button.setLookAndFeel (toggleLookAndFeel.get()); break;
    }

    button.setColour (juce::TextButton::buttonColourId,
                      style == Style::menu ? juce::Colour (0xFF040404) : Orvanta_Palette::backgroundColour());
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xDDFFFFFF));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFDDDDDD));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xFF121212));
    button.setClickingTogglesState (style == Style::toggle);

    button.setButtonText (text);
    if (listener != nullptr)
        button.addListener (listener);
    button.setComponentID (componentId);
    if (tooltip.isNotEmpty())
        button.setTooltip (tooltip);
}

void WymPluginMenuPanel::valueChanged (juce::Value& value)
{
    // An empty name is ignored, so the button keeps its last text: after "Bass", an empty value
    // still shows "Bass".
    const auto name = value.toString();
    if (name.isNotEmpty())
        presetButton.setButtonText (name);
}

// Lays the bar out as a chain: each area starts at the right edge of the one before plus a gap, so
// changing one width moves everything to its right. At W = 800 the version runs from 8 to 74; with
// g1 = 6 the spacer runs from 80 to 146 and the Menu button starts at 152.
void WymPluginMenuPanel::updateLayout()
{
    const int W = getWidth();
    const int H = getHeight();

    innerArea = { 1, 1, juce::jmax (0, W - 2), juce::jmax (0, H - 2) };

    // g1 separates neighbours, g2 sits tighter around the preset arrows, and g3 sets undo and Midi
    // Mute apart as new groups.
    const int g1 = juce::jmax (1, roundedFraction (W, 0.0075f));
    const int g2 = juce::jmax (1, roundedFraction (W, 0.0045f));
    const int g3 = juce::jmax (1, roundedFraction (W, 0.026f));
    const int y = 1;
    const int h = juce::jmax (0, H - 2);

    auto next = [&] (int left, int width) { return juce::Rectangle<int> (left, y, juce::jmax (0, width), h); };

    versionArea = next (juce::jmax (1, roundedFraction (W, 0.01f)), roundedFraction (W, 0.083f));
    // The Menu button sits one label width (plus gaps) right of the version.
    const auto spacer = next (versionArea.getRight() + g1, roundedFraction (W, 0.083f));
    menuButtonArea = next (spacer.getRight() + g1, roundedFraction (W, 0.064f));
    presetArea = next (menuButtonArea.getRight() + g1, roundedFraction (W, 0.21f));
    presetLeftArea = next (presetArea.getRight() + g2, roundedFraction (W, 0.02f));
    presetRightArea = next (presetLeftArea.getRight() + g2, roundedFraction (W, 0.02f));
    undoArea = next (presetRightArea.getRight() + g3, roundedFraction (W, 0.043f));
    redoArea = next (undoArea.getRight() + g1, roundedFraction (W, 0.043f));
    midiMuteArea = next (redoArea.getRight() + g3, roundedFraction (W, 0.075f));
    midiLearnArea = next (midiMuteArea.getRight() + g1, roundedFraction (W, 0.075f));
    stepRecArea = next (midiLearnArea.getRight() + g1, roundedFraction (W, 0.075f));
    // This width follows the Step Rec button, not W: with that 60 wide, 0.63 of it is 37.8, cut to
    // 37.
    channelMenuArea = next (stepRecArea.getRight() + g1, truncatedFraction (stepRecArea.getWidth(), 0.63f));

    // The lock is inset by t at top and bottom and takes whatever width is left, down to 0. At W =
    // 800 and H = 30, t is 3, so it starts at y = 4 and is 22 high; it runs from 769 to 798.
    const int t = juce::jmax (1, truncatedFraction (channelMenuArea.getHeight(), 0.11f));
    const int lockLeft = channelMenuArea.getRight() + 1;
    lockArea = { lockLeft, 1 + t, juce::jmax (0, innerArea.getRight() - 1 - lockLeft), juce::jmax (0, H - 2 - 2 * t) };
}

void WymPluginMenuPanel::resized()
{
    updateLayout();
    Orvanta_EditorControls::place ({
        { &versionLabel, versionArea },
        { &menuButton, menuButtonArea },
        { &presetButton, presetArea },
        { &presetLeftButton, presetLeftArea },
        { &presetRightButton, presetRightArea },
        { &undoButton, undoArea },
        { &redoButton, redoArea },
        { &midiMuteButton, midiMuteArea },
        { &midiLearnButton, midiLearnArea },
        { &stepRecButton, stepRecArea },
        { &channelMenu, channelMenuArea },
        { lockButton.get(), lockArea },
    });
}

void WymPluginMenuPanel::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::frameGreyColour());
}
