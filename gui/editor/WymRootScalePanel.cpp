/*
 * Shows the scale settings in two interchangeable views under a row of three toggles. The normal
 * view has the root and scale menus and a one-octave keyboard that lights the notes of the scale
 * map; the custom view has twelve toggle keys, each bound to its own parameter. The map arrives as
 * text, through a shared juce::Value or setScaleMap, is parsed at once and reaches the keyboard in
 * a later asynchronous update. The outer panel gives both views the same area and shows one of
 * them, following the Custom button. Parameters are bound after construction, through
 * attachParameters.
 */
#include "gui/editor/WymRootScalePanel.h"

#include "gui/editor/Orvanta_EditorControls.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

using namespace Orvanta_SeqLayoutMath;

namespace
{
juce::Colour settingOn() { return Orvanta_Palette::settingColour().brighter (0.15f); }

// Chromatic index (0 C .. 11 B) of the white keys C..B and the black keys C#..A#.
constexpr int whiteKeyNotes[7] = { 0, 2, 4, 5, 7, 9, 11 };
constexpr int blackKeyNotes[5] = { 1, 3, 6, 8, 10 };
} // namespace

//==============================================================================
const juce::StringArray& WymRootScalePanel_normal::rootTexts()
{
    static const juce::StringArray texts { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return texts;
}

const juce::StringArray& WymRootScalePanel_normal::scaleTexts()
{
    // The order matters: a text's menu item ID is its position plus one, so "Dorian" at index 6
    // has ID 7. Inserting or moving an entry shifts the IDs of those after it.
    static const juce::StringArray texts { "Chromatic",      "Major",           "Double Major",     "Natural Minor",
                                           "Harmonic Minor", "Melodic Minor",   "Dorian",           "Phrygian",
                                           "Lydian",         "Mixolydian",      "Major Pentatonic", "Minor Pentatonic",
                                           "Wholetone",      "Altered",         "Blues",            "Flamenco",
                                           "Tritone",        "Gipsy",           "Insen",            "Iwato",
                                           "Ryukyu",         "Octatonic w-h",   "Octatonic h-w",    "Ichikosucho" };
    return texts;
}

WymRootScalePanel_normal::WymRootScalePanel_normal()
    : menuLookAndFeel (Orvanta_SharedLook::get<WymCLAF_FlatMenu, &Orvanta_EditorControls::settingMenuColours>())
{
    // Until a map is parsed, each key stands for itself.
    for (int k = 0; k < 12; ++k)
        noteMap[(size_t) k] = k;

    const auto background = Orvanta_Palette::backgroundColour();
    const auto setting = Orvanta_Palette::settingColour();
    // Fully transparent, to hide the parts of the stock keyboard that are not wanted here: hover
    // overlay, labels, scroll arrows and shadow.
    const juce::Colour invisible (0x00DDDDDDu);

    keyboard.setScrollButtonsVisible (false);
    // Notes 0 to 11 are the only keys, so a note number in the map is also the key's place in the
    // octave. The keyboard is a display: it ignores the mouse and changes only through
    // keyboardState.
    keyboard.setAvailableRange (0, 11);
    keyboard.setBlackNoteLengthProportion (0.65f);
    keyboard.setInterceptsMouseClicks (false, false);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xFF404040));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, background);
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, background);
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, setting);
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, invisible);
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, invisible);
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, invisible);
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, invisible);
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, invisible);
    addAndMakeVisible (keyboard);

    auto styleMenu = [&] (juce::ComboBox& menu, const juce::String& tooltip, const juce::StringArray& items)
    {
        Orvanta_EditorControls::setUpMenu (menu, *menuLookAndFeel);
        menu.setTooltip (tooltip);
        menu.addItemList (items, 1);
        addAndMakeVisible (menu);
    };

    styleMenu (rootMenu, "key/root note", rootTexts());
    styleMenu (scaleMenu, "output midi notes will be scaled by selected scale type", scaleTexts());

    setScaleMap (scaleMapValue.toString());
    setOpaque (true);
}

WymRootScalePanel_normal::~WymRootScalePanel_normal()
{
    // The listener and the attachments go first, so that neither reaches the menus while they are
    // being taken down.
    scaleMapValue.removeListener (this);
    rootAttachment.reset();
    scaleAttachment.reset();
    rootMenu.setLookAndFeel (nullptr);
    scaleMenu.setLookAndFeel (nullptr);
}

// Moves the panel to another shared text. The listener is off while referTo runs, so the switch
// itself does not call valueChanged, and the text already held is not parsed here: the map goes
// back to identity until the value next changes or setScaleMap is called.
void WymRootScalePanel_normal::setScaleMapValue (juce::Value scaleMapText)
{
    scaleMapValue.removeListener (this);
    scaleMapValue.referTo (scaleMapText);
    scaleMapValue.addListener (this);

    for (int k = 0; k < 12; ++k)
        noteMap[(size_t) k] = k;
}

void WymRootScalePanel_normal::valueChanged (juce::Value&)
{
    setScaleMap (scaleMapValue.toString());
}

// Reads the map as key and note in turn, separated by underscores: "0_0_1_2_2_2" begins with key 0
// to note 0, key 1 to note 2 and key 2 to note 2. An empty text changes nothing.
void WymRootScalePanel_normal::setScaleMap (const juce::String& scaleMapText)
{
    if (scaleMapText.isEmpty())
        return;

    juce::StringArray tokens;
    tokens.addTokens (scaleMapText, "_", "\"");

    // Twelve pairs are read whatever the length of the text, so an index past the end has to give
    // a number: a missing pair reads as key 0 with note 0.
    auto number = [&tokens] (int index) { return index < tokens.size() ? tokens[index].getIntValue() : 0; };

    for (int pair = 0; pair < 12; ++pair)
    {
        const int key = number (2 * pair);

        // The key is checked because it indexes noteMap. The note is stored as it comes and
        // checked in handleAsyncUpdate, so a note of -1 simply presses nothing.
        if (juce::isPositiveAndBelow (key, 12))
            noteMap[(size_t) key] = number (2 * pair + 1);
    }

    // Several maps set in quick succession lead to one redraw, which shows the last of them.
    triggerAsyncUpdate();
}

void WymRootScalePanel_normal::handleAsyncUpdate()
{
    // The old notes are released first, or those of the previous scale would stay lit. The keys
    // lit are the target notes, not the source keys: with keys 1 and 2 both mapped to 2, D lights
    // and C# stays dark.
    keyboardState.allNotesOff (1);

    for (int key = 0; key < 12; ++key)
    {
        const int note = noteMap[(size_t) key];

        if (juce::isPositiveAndBelow (note, 128))
            keyboardState.noteOn (1, note, 1.0f);
    }

    keyboard.repaint();
}

void WymRootScalePanel_normal::attachParameters (WymParameterState& state)
{
    rootAttachment = std::make_unique<WymComboBoxAttachment> (state, "global_root",
                                                                                                rootMenu);
    rootMenu.setComponentID ("global_root");
    scaleAttachment = std::make_unique<WymComboBoxAttachment> (state, "global_scale",
                                                                                                 scaleMenu);
    scaleMenu.setComponentID ("global_scale");
}

// The white key width k sets the rest. At 300 by 100, k is 40, so the keyboard is 281 wide, starts
// at x = 9 and ends at y = 61. The menus then share the row from 69 to 98: root from 9 to 93,
// scale from 99 to the keyboard's right edge at 290.
void WymRootScalePanel_normal::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int k = juce::jmax (1, roundedFraction (w, 0.133f));
    if (! juce::approximatelyEqual (keyboard.getKeyWidth(), (float) k))
        keyboard.setKeyWidth ((float) k);

    const int keyboardWidth = 7 * k + 1;
    keyboardArea = { truncatedFraction (w - keyboardWidth, 0.5f), 1, keyboardWidth, truncatedFraction (h, 0.6f) };

    const int y = keyboardArea.getBottom() + juce::jmax (2, roundedFraction (h, 0.08f));
    const int b = roundedFraction (h, 0.98f);
    // In a very low panel y can pass b; the row then sits at b with height 0.
    const int rowTop = juce::jmin (y, b);
    const int rowHeight = juce::jmax (0, b - y);

    rootMenuArea = { keyboardArea.getX(), rowTop, truncatedFraction (keyboardArea.getWidth(), 0.3f), rowHeight };

    const int scaleX = juce::jmin (rootMenuArea.getRight() + juce::jmax (1, roundedFraction (w, 0.02f)),
                                   keyboardArea.getRight());
    scaleMenuArea = nonNegative (scaleX, rowTop, keyboardArea.getRight() - scaleX, rowHeight);
}

void WymRootScalePanel_normal::resized()
{
    updateLayout();
    keyboard.setBounds (keyboardArea);
    rootMenu.setBounds (rootMenuArea);
    scaleMenu.setBounds (scaleMenuArea);
}

void WymRootScalePanel_normal::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

//==============================================================================
WymRootScalePanel_custom::WymRootScalePanel_custom()
{
    const auto setting = Orvanta_Palette::settingColour();
    // Both lists must keep the order of whiteKeyNotes and blackKeyNotes, or the tooltips name the
    // wrong notes: index 3 is F (5) among the white keys and G# (8) among the black ones.
    const char* whiteNames[7] = { "'c'", "'d'", "'e'", "'f'", "'g'", "'a'", "'b'" };
    const char* blackNames[5] = { "'c#'", "'d#'", "'f#'", "'g#'", "'a#'" };

    auto setUp = [&] (juce::TextButton& button, const char* noteName)
    {
        button.setLookAndFeel (buttonLookAndFeel.get());
        button.setClickingTogglesState (true);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setColour (juce::TextButton::buttonOnColourId, setting);
        button.setColour (juce::TextButton::buttonColourId, setting.withAlpha ((juce::uint8) 0x4C));
        button.setButtonText ({});
        button.setTooltip (juce::String ("custom scale : note ") + noteName + " on/off");
        addAndMakeVisible (button);
    };

    for (size_t i = 0; i < whiteKeys.size(); ++i)
        setUp (whiteKeys[i], whiteNames[i]);

    for (size_t i = 0; i < blackKeys.size(); ++i)
        setUp (blackKeys[i], blackNames[i]);

    setOpaque (true);
}

WymRootScalePanel_custom::~WymRootScalePanel_custom()
{
    // The attachments refer to the buttons, so they go first.
    attachments.clear();
    for (auto& b : whiteKeys)
        b.setLookAndFeel (nullptr);
    for (auto& b : blackKeys)
        b.setLookAndFeel (nullptr);
}

// Finds the button through the two note tables: 6 is at index 2 of blackKeyNotes, so it gives
// blackKeys[2], the F# key. A number outside 0 to 11 gives null.
juce::TextButton* WymRootScalePanel_custom::getNoteButton (int chromaticIndex) noexcept
{
    for (int i = 0; i < 7; ++i)
        if (whiteKeyNotes[i] == chromaticIndex)
            return &whiteKeys[(size_t) i];

    for (int i = 0; i < 5; ++i)
        if (blackKeyNotes[i] == chromaticIndex)
            return &blackKeys[(size_t) i];

    return nullptr;
}

void WymRootScalePanel_custom::attachParameters (WymParameterState& state)
{
    attachments.clear();

    for (int note = 0; note < 12; ++note)
    {
        // The IDs count from 1: note 0 (C) is "customscale_button1" and note 11 (B) is
        // "customscale_button12". The button needs no null test, as the two tables together hold
        // each of 0 to 11.
        const auto id = "customscale_button" + juce::String (note + 1);
        auto* button = getNoteButton (note);
        attachments.add (new WymButtonAttachment (state, id, *button));
        button->setComponentID (id);
    }
}

void WymRootScalePanel_custom::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };

    const int m1 = juce::jmax (1, roundedFraction (w, 0.05f));
    const int iw = juce::jmax (0, w - 2 * m1);
    const int kw = truncatedFraction (w, 0.14285715f);

    // Seven keys of a seventh of w are wider than the inner width, so this offset is negative and
    // takes the margin back. At w = 280, m1 is 14, iw is 252 and kw is 40: 14 + (252 - 280) / 2
    // puts the first key at 0.
    const int firstX = m1 + (int) ((float) (iw - 7 * kw) * 0.5f);
    const int whiteY = h - truncatedFraction (h, 0.5f);
    const int keyHeight = h - 1 - whiteY;

    for (size_t i = 0; i < whiteKeyAreas.size(); ++i)
        whiteKeyAreas[i] = nonNegative (firstX + (int) i * kw, whiteY, kw, keyHeight);

    // A black key starts half a key right of the white key before it. E and F have none between
    // them, so the second group starts again from F, white index 3. With kw = 40 and the first key
    // at 0, the black keys start at 20, 60, 140, 180 and 220. They form a row of their own above
    // the white keys.
    const int half = truncatedFraction (kw, 0.5f);
    const int cSharp = whiteKeyAreas[0].getX() + half;
    const int fSharp = whiteKeyAreas[3].getX() + half;
    const int blackX[5] = { cSharp, cSharp + kw, fSharp, fSharp + kw, fSharp + 2 * kw };

    for (size_t i = 0; i < blackKeyAreas.size(); ++i)
        blackKeyAreas[i] = nonNegative (blackX[i], 0, kw, keyHeight);

    const int m2 = juce::jmax (1, roundedFraction (w, 0.013f));
    // The gap is cut out of each key only now, because the black keys are placed from the full
    // white key areas.
    for (auto& r : whiteKeyAreas)
        r = nonNegative (r.getX() + m2, r.getY() + m2, r.getWidth() - 2 * m2, r.getHeight() - 2 * m2);
    for (auto& r : blackKeyAreas)
        r = nonNegative (r.getX() + m2, r.getY() + m2, r.getWidth() - 2 * m2, r.getHeight() - 2 * m2);
}

void WymRootScalePanel_custom::resized()
{
    updateLayout();

    for (size_t i = 0; i < whiteKeys.size(); ++i)
        whiteKeys[i].setBounds (whiteKeyAreas[i]);
    for (size_t i = 0; i < blackKeys.size(); ++i)
        blackKeys[i].setBounds (blackKeyAreas[i]);
}

void WymRootScalePanel_custom::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}

//==============================================================================
WymRootScalePanel::WymRootScalePanel (juce::Value scaleMapText)
{
    addAndMakeVisible (normalPanel);
    normalPanel.setScaleMapValue (scaleMapText);
    addAndMakeVisible (customPanel);

    const auto setting = Orvanta_Palette::settingColour();

    for (auto* button : { &customButton, &rootTranspButton, &lockButton })
    {
        button->setLookAndFeel (buttonLookAndFeel.get());
        button->setClickingTogglesState (true);
        button->setColour (juce::TextButton::buttonOnColourId, settingOn());
        button->setColour (juce::TextButton::buttonColourId, setting.withAlpha ((juce::uint8) 0x26));
        button->setColour (juce::TextButton::textColourOnId, Orvanta_Palette::backgroundColour());
        button->setColour (juce::TextButton::textColourOffId, setting.withAlpha ((juce::uint8) 0xB3));
        addAndMakeVisible (*button);
    }

    customButton.setButtonText ("Custom");
    // buttonClicked recognises the button by this ID, which is not its parameter ID,
    // "customscale_onoff". If the two texts stop matching, clicks no longer switch the view.
    customButton.setComponentID ("customscale");
    customButton.addListener (this);
    customButton.setTooltip ("custom scale function on/off");
    rootTranspButton.setButtonText ("Root Transp");
    rootTranspButton.setTooltip ("turning on this, output midi notes will be transposed along with key/root setting");
    lockButton.setButtonText ("Lock");
    lockButton.setTooltip ("turning on this, scale setting will be locked and ignores changes when preset is changed");

    const bool on = customButton.getToggleState();
    normalPanel.setVisible (! on);
    normalPanel.setEnabled (! on);
    customPanel.setVisible (on);
    customPanel.setEnabled (on);

    setOpaque (true);
}

WymRootScalePanel::~WymRootScalePanel()
{
    // The attachments go before the listener and the looks, while the buttons are still whole.
    customAttachment.reset();
    rootTranspAttachment.reset();
    lockAttachment.reset();
    customButton.removeListener (this);

    for (auto* button : { &customButton, &rootTranspButton, &lockButton })
        button->setLookAndFeel (nullptr);
}

void WymRootScalePanel::attachParameters (WymParameterState& state)
{
    normalPanel.attachParameters (state);
    customPanel.attachParameters (state);

    using Attachment = WymButtonAttachment;
    customAttachment = std::make_unique<Attachment> (state, "customscale_onoff", customButton);
    rootTranspAttachment = std::make_unique<Attachment> (state, "roottransp_onoff", rootTranspButton);
    lockAttachment = std::make_unique<Attachment> (state, "scalelock", lockButton);

    // The attachment sets the loaded state without a click when it is already
    // the button's state; make the views follow it either way.
    showView (customButton.getToggleState());
}

// The map is passed on even while the custom view is showing, so the hidden keyboard is up to date
// when it comes back.
void WymRootScalePanel::setScaleMap (const juce::String& scaleMapText)
{
    normalPanel.setScaleMap (scaleMapText);
}

void WymRootScalePanel::buttonClicked (juce::Button* button)
{
    if (button == nullptr || button->getComponentID() != "customscale")
        return;

    showView (button->getToggleState());
}

// Keeps exactly one view visible and enabled. Root Transp is disabled and dimmed in the custom
// view but keeps its toggle state; Lock works in both views.
void WymRootScalePanel::showView (bool custom)
{
    normalPanel.setVisible (! custom);
    normalPanel.setEnabled (! custom);
    customPanel.setVisible (custom);
    customPanel.setEnabled (custom);
    rootTranspButton.setEnabled (! custom);
    rootTranspButton.setAlpha (custom ? 0.35f : 1.0f);
}

// Splits the panel into a header row and a body. At 300 by 160 the header is 32 high and ends at y
// = 33; a gap of 12 puts the body at 45 with height 114, one pixel short of the bottom. In the
// header, Custom runs from 2 to 94, Root Transp from 99 to 228, and Lock takes the rest, from 233
// to 298.
void WymRootScalePanel::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    bounds = { 0, 0, w, h };
    header = { 1, 1, juce::jmax (0, w - 2), truncatedFraction (h, 0.2f) };

    const int y = header.getBottom() + juce::jmax (1, truncatedFraction (h, 0.08f));
    body = { 0, juce::jmin (y, h - 1), w, juce::jmax (0, h - 1 - y) };

    const int hw = header.getWidth();
    const int g = juce::jmax (1, truncatedFraction (hw, 0.02f));
    customArea = { header.getX() + 1, header.getY(), truncatedFraction (hw, 0.31f), header.getHeight() };
    rootTranspArea = { customArea.getRight() + g, header.getY(), truncatedFraction (hw, 0.435f), header.getHeight() };
    const int lockX = juce::jmin (rootTranspArea.getRight() + g, header.getRight() - 1);
    lockArea = nonNegative (lockX, header.getY(), header.getRight() - 1 - lockX, header.getHeight());
}

void WymRootScalePanel::resized()
{
    updateLayout();
    // Both views get the same body, as showView lets only one of them be seen.
    Orvanta_EditorControls::place ({
        { &customButton, customArea },
        { &rootTranspButton, rootTranspArea },
        { &lockButton, lockArea },
        { &normalPanel, body },
        { &customPanel, body },
    });
}

void WymRootScalePanel::paint (juce::Graphics& g)
{
    g.fillAll (Orvanta_Palette::backgroundColour());
}
