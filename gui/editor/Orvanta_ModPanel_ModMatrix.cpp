/*
 * Builds the matrix rows, binds each to one slot's parameters and keeps the visible menus in step
 * with the switch and the target menu. A row is set up in two stages: its constructor styles and
 * fills the controls, then attachToParameters connects them to the state. Later changes, by hand
 * or through an attachment, reach the row as listener calls that end in updateMenuVisibility.
 * Layout is separate: resized computes the rectangles and the arrow path, and paint only draws the
 * stored result.
 */
#include "gui/editor/Orvanta_ModPanel_ModMatrix.h"

#include "gui/editor/Orvanta_EditorControls.h"
#include "gui/lookandfeel/Orvanta_Controls.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqLayoutMath.h"
#include "processor/WymParameterAttachments.h"

using namespace Orvanta_SeqLayoutMath;

namespace
{
juce::Colour matrixColour (juce::uint8 alpha = 0xFF)
{
    return Orvanta_Palette::modMatrixColour().withAlpha (alpha);
}

const juce::Colour matrixOnColour { 0xFFEF805E };   // matrix colour brighter by 0.15
const juce::Colour matrixTrackColour { 0xFFF08564 }; // matrix colour brighter by 0.2

void setButtonColours (juce::TextButton& b)
{
    // The on state is reversed, background-coloured text on a solid fill; the off state is the
    // matrix colour at about 70% for the text over about 16% for the fill.
    b.setColour (juce::TextButton::buttonOnColourId, matrixOnColour);
    b.setColour (juce::TextButton::buttonColourId, matrixColour (0x28));
    b.setColour (juce::TextButton::textColourOnId, Orvanta_Palette::backgroundColour());
    b.setColour (juce::TextButton::textColourOffId, matrixColour (0xB3));
}

// The matrix menus' colours and their popup menu's, on their look.
void matrixMenuColours (WymCLAF_FlatMenu& look)
{
    // The popup's colours have to sit on the look, because a juce::PopupMenu is no component and
    // takes its colours from there. The highlighted entry swaps to light text on the background
    // colour.
    look.setColour (juce::ComboBox::backgroundColourId, Orvanta_Palette::backgroundColour());
    look.setColour (juce::ComboBox::textColourId, matrixColour());
    look.setColour (juce::ComboBox::outlineColourId, matrixColour (0x7F));
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xFFEE7A56));
    look.setColour (juce::PopupMenu::textColourId, juce::Colour (0xFF090909));
    look.setColour (juce::PopupMenu::highlightedTextColourId, matrixOnColour);
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, Orvanta_Palette::backgroundColour());
}

// The two limits are multiples of pi, clockwise from twelve o'clock. 1.05 and 2.95 give a sweep of
// 342 degrees that starts just past the bottom and ends just before it, with the middle at 2 pi
// pointing straight up.
void setRotaryNoTextBox (juce::Slider& s, float startTurns, float endTurns)
{
    s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    s.setRotaryParameters (juce::MathConstants<float>::pi * startTurns, juce::MathConstants<float>::pi * endTurns, true);
}

// IDs start at 1 because a juce::ComboBox keeps 0 for "nothing selected"; the item index used
// elsewhere in this class is therefore the ID minus 1.
void addItems (juce::ComboBox& menu, const juce::StringArray& items)
{
    for (int i = 0; i < items.size(); ++i)
        menu.addItem (items[i], i + 1);
}
} // namespace

//==============================================================================
void WymModAssignPanel::UserToggleButton::mouseUp (const juce::MouseEvent& e)
{
    // The base class toggles and calls the listeners inside mouseUp, so buttonClicked runs while
    // the flag is up. The setter restores the old value on leaving, whichever way the call ends.
    const juce::ScopedValueSetter<bool> flag (userClick, true);
    juce::TextButton::mouseUp (e);
}

bool WymModAssignPanel::UserToggleButton::keyPressed (const juce::KeyPress& key)
{
    // Return makes the base class post a click message rather than click at once, so this flag is
    // down again before that click runs; handleCommandMessage raises it anew for it.
    const juce::ScopedValueSetter<bool> flag (userClick, true);
    return juce::TextButton::keyPressed (key);
}

void WymModAssignPanel::UserToggleButton::handleCommandMessage (int commandId)
{
    // triggerClick (accessibility, keyboard) arrives as a command message.
    const juce::ScopedValueSetter<bool> flag (userClick, true);
    juce::TextButton::handleCommandMessage (commandId);
}

//==============================================================================
juce::StringArray WymModAssignPanel::targetItems() { return { "----", "SEQ", "MIDI", "CC" }; }
juce::StringArray WymModAssignPanel::sequencerTargetItems() { return { "----", "Pitch", "Velo", "Gate", "----", "----" }; }
juce::StringArray WymModAssignPanel::midiTargetItems() { return { "----", "MW", "PB" }; }

juce::StringArray WymModAssignPanel::controllerTargetItems()
{
    juce::StringArray items { "----" };

    // With the leading "----" this makes 128 items, at indices 0 to 127: CC0 is at index 1 and
    // CC126 at index 127.
    for (int n = 0; n <= 126; ++n)
        items.add ("CC" + juce::String (n));

    return items;
}

juce::StringArray WymModAssignPanel::engineTargetItems()
{
    juce::StringArray items { "----", "Start(Acid)", "Size(Acid)", "AccLev(Acid)", "Dir(Acid)", "Transp1-8(Dark)",
                              "Transp9-16(Dark)", "KnobRng(Dark)", "Start(M5816)", "Size(M5816)", "Start(Step16)",
                              "Size(Step16)", "RptProb(Step16)", "Swing Amt" };

    // Fourteen entries stand above, so the padding brings the list to 26, indices 0 to 25. The
    // padded entries can be selected like the others.
    for (int i = 0; i < 12; ++i)
        items.add ("----");

    return items;
}

juce::StringArray WymModAssignPanel::slotParameterIds (int slot)
{
    // Slot 2 gives "modmatrix2_source" first and "modmatrix2_target_seqe" last. attachToParameters
    // picks the IDs by position, so the order here and the indices there must change together.
    const juce::String p = "modmatrix" + juce::String (slot);
    return { p + "_source", p + "_target", p + "_target_seq", p + "_target_midi", p + "_target_cc",
             p + "_depth", p + "_min", p + "_range", p + "_seqemenubutton", p + "_target_seqe" };
}

WymModAssignPanel::WymModAssignPanel()
    : menuLookAndFeel (Orvanta_SharedLook::get<WymCLAF_FlatMenu, &matrixMenuColours>())
{
    sourceButton.addListener (this);
    sourceButton.setLookAndFeel (sourceLookAndFeel.get());
    sourceButton.setClickingTogglesState (true);
    sourceButton.setToggleState (false, juce::dontSendNotification);
    sourceButton.setTooltip ("modulation source");
    setButtonColours (sourceButton);
    addAndMakeVisible (sourceButton);

    // The setup entries refer to the member menus, so the loop below works on the members
    // themselves.
    struct MenuSetup { juce::ComboBox& menu; const char* name; const char* tooltip; juce::StringArray items; };
    MenuSetup menus[] = {
        { targetMenu, "mod target menu", "modulation target menu1, you can choose target param with menu2", targetItems() },
        { seqTargetMenu, "mod target menu seq", "modulation target menu2, for sequencer params", sequencerTargetItems() },
        { midiTargetMenu, "mod target menu midi", "modulation target menu2, for midi params", midiTargetItems() },
        { ccTargetMenu, "mod target menu cc", "modulation target menu2, for midi cc", controllerTargetItems() },
        { engineTargetMenu, "mod target menu seq", "modulation target menu for sequencer engine params", engineTargetItems() },
    };

    for (auto& m : menus)
    {
        // comboBoxChanged recognises the target menu by this name; renaming it in the table alone
        // would stop the second-level menus from following the selection.
        m.menu.setName (m.name);

        // Only the target menu's selection affects what is visible, so the row needs no calls from
        // the other four.
        if (&m.menu == &targetMenu)
            m.menu.addListener (this);

        Orvanta_EditorControls::setUpMenu (m.menu, *menuLookAndFeel);
        m.menu.setTooltip (m.tooltip);
        // The items go in here, before attachToParameters runs, so that an attachment finds the
        // entry it has to select.
        addItems (m.menu, m.items);
        addAndMakeVisible (m.menu);
    }

    depthKnob.setTooltip ("modulation depth ( -100 to +100% )");
    depthKnob.setLookAndFeel (depthLookAndFeel.get());
    setRotaryNoTextBox (depthKnob, 1.05f, 2.95f);
    depthKnob.setDoubleClickReturnValue (true, depthDoubleClickValue);
    depthKnob.setColour (juce::Slider::textBoxOutlineColourId, matrixColour (0x3F));
    depthKnob.setColour (juce::Slider::trackColourId, matrixTrackColour);
    depthKnob.setColour (juce::Slider::textBoxTextColourId, matrixColour (0xBF));
    depthKnob.setColour (juce::Slider::textBoxHighlightColourId, matrixColour (0xB3));
    addAndMakeVisible (depthKnob);

    struct KnobSetup { juce::Slider& knob; const char* name; const char* tooltip; };
    KnobSetup knobs[] = {
        { minKnob, "Min", "minimum value of modulation signal ( 0 to 100% )" },
        { rangeKnob, "Rng", "value range of modulation signal ( 0 to 100% )" },
    };

    for (auto& k : knobs)
    {
        Orvanta_Controls::setUpNumberBox (k.knob, *minRangeLookAndFeel, matrixColour (0xCC), matrixColour());
        k.knob.setName (k.name);
        k.knob.setTooltip (k.tooltip);
        addAndMakeVisible (k.knob);
    }

    addAndMakeVisible (engineTargetButton);
    engineTargetButton.setLookAndFeel (switchLookAndFeel.get());
    engineTargetButton.setClickingTogglesState (true);
    engineTargetButton.setTooltip ("turn on this, mod target menu for sequencer engine will show up");
    engineTargetButton.addListener (this);
    setButtonColours (engineTargetButton);

    // Nothing is bound yet: the switch is off and the target menu has no selection (index -1), so
    // the target menu alone shows until the parameters are attached.
    applyEngineTargetMode();
    setOpaque (true);
}

WymModAssignPanel::~WymModAssignPanel()
{
    // The attachments go before the controls they update.
    engineTargetAttachment.reset();
    engineButtonAttachment.reset();
    rangeAttachment.reset();
    minAttachment.reset();
    depthAttachment.reset();
    ccTargetAttachment.reset();
    midiTargetAttachment.reset();
    seqTargetAttachment.reset();
    targetAttachment.reset();
    sourceAttachment.reset();

    // The looks are held by shared pointers declared after the controls and so are released before
    // them; detaching here keeps a control from pointing to a look that is gone. Every control was
    // added as a child in the constructor, so the loop reaches all ten.
    for (auto* c : getChildren())
        c->setLookAndFeel (nullptr);
}

void WymModAssignPanel::attachToParameters (WymParameterState& state, const juce::StringArray& ids)
{
    // The code below reads indices 0 to 9. A juce::StringArray returns an empty string beyond its
    // end, so a short list would go unnoticed in a release build.
    jassert (ids.size() == 10);

    using ButtonAttachment = WymButtonAttachment;
    using ComboBoxAttachment = WymComboBoxAttachment;
    using SliderAttachment = WymSliderAttachment;

    sourceAttachment = std::make_unique<ButtonAttachment> (state, ids[0], sourceButton);
    targetAttachment = std::make_unique<ComboBoxAttachment> (state, ids[1], targetMenu);
    seqTargetAttachment = std::make_unique<ComboBoxAttachment> (state, ids[2], seqTargetMenu);
    midiTargetAttachment = std::make_unique<ComboBoxAttachment> (state, ids[3], midiTargetMenu);
    ccTargetAttachment = std::make_unique<ComboBoxAttachment> (state, ids[4], ccTargetMenu);
    depthAttachment = std::make_unique<SliderAttachment> (state, ids[5], depthKnob);
    // The attachment makes the parameter's default the double-click value;
    // the depth knob keeps its own.
    depthKnob.setDoubleClickReturnValue (true, depthDoubleClickValue);
    minAttachment = std::make_unique<SliderAttachment> (state, ids[6], minKnob);
    rangeAttachment = std::make_unique<SliderAttachment> (state, ids[7], rangeKnob);
    engineButtonAttachment = std::make_unique<ButtonAttachment> (state, ids[8], engineTargetButton);
    engineTargetAttachment = std::make_unique<ComboBoxAttachment> (state, ids[9], engineTargetMenu);

    // Same order as the IDs, since the loop pairs controls and IDs by index.
    juce::Component* controls[] = { &sourceButton, &targetMenu, &seqTargetMenu, &midiTargetMenu, &ccTargetMenu,
                                    &depthKnob, &minKnob, &rangeKnob, &engineTargetButton, &engineTargetMenu };

    for (int i = 0; i < 10; ++i)
        controls[i]->setComponentID (ids[i]);

    // A control that already showed its parameter's value sends no change, so the listeners may
    // not have run; this call sets the menus in any case.
    updateMenuVisibility();
}

void WymModAssignPanel::comboBoxChanged (juce::ComboBox* menu)
{
    // The whole name is compared, so the second-level menus, whose names begin with the same
    // words, do not match.
    if (menu != nullptr && menu->getName() == "mod target menu")
        updateMenuVisibility();
}

void WymModAssignPanel::buttonClicked (juce::Button*)
{
    // The source button reports here too. The engine-target button's click flag is down then, so
    // that click just refreshes the menus and leaves the target alone.
    applyEngineTargetMode();
}

// Has to run inside the button's own click handling, since the user-click flag is down again
// afterwards. Example: with MIDI selected (index 2), a user click to on selects index 0 and shows
// the engine-target menu; a click back to off shows the target menu at "----" with no second-level
// menu.
void WymModAssignPanel::applyEngineTargetMode()
{
    // Only the user's own click clears the target; a switch restored from the
    // parameter (opening the editor, a preset, the host) changes no parameter.
    if (engineTargetButton.getToggleState() && engineTargetButton.isUserClickInProgress())
        targetMenu.setSelectedItemIndex (0, juce::sendNotificationAsync);

    // Called directly rather than left to the asynchronous notification, so the menus switch at
    // once, and also when the target was not reset.
    updateMenuVisibility();
}

void WymModAssignPanel::updateMenuVisibility()
{
    const bool engineMode = engineTargetButton.getToggleState();
    const int target = targetMenu.getSelectedItemIndex();

    engineTargetMenu.setVisible (engineMode);
    targetMenu.setVisible (! engineMode);

    // Items 1 to 3 map to array places 0 to 2. Place 3 is the engine-target menu, which the switch
    // alone governs, so the loop must stop before it. An index of 0 or -1 matches no item and
    // hides all three.
    for (int item = 1; item <= 3; ++item)
        secondLevelMenus()[(size_t) item - 1]->setVisible (! engineMode && target == item);
}

// Works from left to right: source, minimum above range, arrow gap, menus with the engine switch,
// depth. Each x follows from the right edge before it, so a change to one width moves everything
// after it. The spacings wrapped in jmax (1, ...) keep neighbours at least a pixel apart in a tiny
// row.
void WymModAssignPanel::updateLayout()
{
    const int W = getWidth(), H = getHeight();

    const int sy = roundedFraction (H, 0.05f);
    const int w0 = W - 2 * juce::jmax (1, roundedFraction (W, 0.015f));
    // The source button gets what is left after 84.5% of w0 is taken off, about 31 pixels of 200.
    // The arrow gap below is derived from this width as well.
    const int s = juce::jmax (0, w0 - truncatedFraction (w0, 0.845f));
    sourceArea = nonNegative (1, sy, s, H - 2 * sy);

    const int columnX = 1 + s + juce::jmax (1, truncatedFraction (W, 0.038f));
    const int y0 = truncatedFraction (W, 0.007f);
    const int columnW = juce::jmax (0, truncatedFraction (W, 0.187f));
    const int c = H - 2 * y0;
    const int t = c - truncatedFraction (c, 0.5f);
    // Each box is two pixels shorter than its half, and a half under 3 pixels gives height 0
    // instead of a negative one. With t = 20 the minimum box runs from y0 + 1 to y0 + 19 and the
    // range box starts at y0 + 22.
    const int knobH = t < 3 ? 0 : t - 2;
    minArea = nonNegative (columnX, y0 + 1, columnW, knobH);
    rangeArea = nonNegative (columnX, y0 + t + 2, columnW, knobH);

    const int arrowX = columnX + columnW + juce::jmax (1, roundedFraction (W, 0.027f));
    // Reaches 0 in a narrow row; the menus then move left and the arrow is left out.
    const int gap = juce::jmax (0, s - 2 * roundedFraction (W, 0.074f));
    const int menuX = arrowX + gap + juce::jmax (1, roundedFraction (W, 0.01f));
    const int menuH = truncatedFraction (H, 0.47f);
    const int m = roundedFraction (W, 0.385f);
    // Sits on the bottom edge while the target menu sits on the top edge. Both are 47% of the
    // height, so a narrow strip stays free between them.
    secondMenuArea = nonNegative (menuX, H - menuH, m, menuH);
    targetArea = nonNegative (menuX, 0, m - truncatedFraction (m, 0.3f), menuH);

    // The target menu gives up 30% of the menu width, and the switch fills that space up to the
    // right edge of the second-level menu, so both lines end at the same x.
    const int switchX = targetArea.getRight() + juce::jmax (1, truncatedFraction (W, 0.02f));
    engineButtonArea = nonNegative (switchX, 1, secondMenuArea.getRight() - switchX, menuH < 3 ? 0 : menuH - 2);

    int depthX = secondMenuArea.getRight() + juce::jmax (1, roundedFraction (W, 0.033f));
    // As wide as the source button is high, which makes the knob's area square unless the row is
    // too narrow for it.
    int depthW = sourceArea.getHeight();

    if (depthX + depthW > W)
    {
        // Narrows the knob so that it ends one pixel inside the row: with W = 300, x = 270 and
        // width 40, the width becomes 29. An x beyond the row is pulled back to W - 1 and the
        // width becomes 0.
        depthX = juce::jmin (depthX, W - 1);
        depthW = W - depthX - 1;
    }

    depthArea = nonNegative (depthX, sourceArea.getY(), depthW, sourceArea.getHeight());

    // The arrow from the source to the target menus, in the gap before them.
    // A gap narrower than minimumArrowWidth would show a stray vertical line,
    // not an arrow: then there is none.
    const int ay = sourceArea.getY() + roundedFraction (H, 0.23f);
    const int d = juce::jmax (0, sourceArea.getHeight() - 2 * roundedFraction (H, 0.23f));
    // The path is kept between layouts, so without this each resize would add another triangle.
    arrowPath.clear();

    if (gap >= minimumArrowWidth && d > 0)
        arrowPath.addTriangle ((float) arrowX, (float) ay, (float) arrowX, (float) (ay + d),
                               (float) (arrowX + gap), (float) ay + (float) d * 0.5f);
}

void WymModAssignPanel::resized()
{
    // Must come first, since the placements below read the rectangles it fills.
    updateLayout();
    Orvanta_EditorControls::place ({
        { &sourceButton, sourceArea },
        { &minKnob, minArea },
        { &rangeKnob, rangeArea },
        { &targetMenu, targetArea },
        { &engineTargetButton, engineButtonArea },
        { &depthKnob, depthArea },
    });

    // All four can share one rectangle because updateMenuVisibility shows at most one of them at a
    // time.
    for (auto* menu : secondLevelMenus())
        menu->setBounds (secondMenuArea);
}

void WymModAssignPanel::paint (juce::Graphics& g)
{
    // The row is declared opaque, so the whole area has to be filled. An empty arrow path then
    // adds nothing.
    g.fillAll (Orvanta_Palette::backgroundColour());
    g.setColour (matrixColour (0x99));
    g.fillPath (arrowPath);
}

//==============================================================================
Orvanta_ModPanel_ModMatrix::Orvanta_ModPanel_ModMatrix (WymParameterState& state)
{
    for (auto& row : rows)
        addAndMakeVisible (row);

    // The caption is built but given no bounds: the outline and the colour
    // already mark the area.
    Orvanta_Controls::setInitialText (caption, "Mod Matrix");
    caption.setLookAndFeel (captionLookAndFeel.get());
    caption.setJustificationType (juce::Justification::centred);
    caption.setInterceptsMouseClicks (false, false);
    caption.setColour (juce::Label::textColourId, matrixColour (0xE6));
    caption.setColour (juce::Label::backgroundColourId, matrixColour (0x91));
    // Added without being made visible, unlike the rows.
    addChildComponent (caption);

    // Rows count from 0 and slots from 1, so rows[0] is bound to the "modmatrix1" parameters.
    for (int i = 0; i < 4; ++i)
        rows[i].attachToParameters (state, WymModAssignPanel::slotParameterIds (i + 1));

    setOpaque (true);
}

Orvanta_ModPanel_ModMatrix::~Orvanta_ModPanel_ModMatrix()
{
    // The rows detach their own controls' looks in their destructors; only the caption's is left
    // to this class.
    caption.setLookAndFeel (nullptr);
}

void Orvanta_ModPanel_ModMatrix::updateLayout()
{
    const int W = getWidth(), H = getHeight();
    const int e = juce::jmax (1, roundedFraction (W, 0.025f));
    const int ox = roundedFraction (W, 0.01f);
    // The width takes e off 99% of W, so the right margin is e while the left one is ox. With W =
    // 400, ox is 4, e is 10 and the width 386, which puts the right edge at 390. The top and
    // bottom margins are e too, so they follow the panel's width, not its height.
    outlineArea = nonNegative (ox, e, roundedFraction (W, 0.99f) - e, H - 2 * e);

    const int a = juce::jmax (1, roundedFraction (W, 0.03f));
    const int h = juce::jmax (0, truncatedFraction (outlineArea.getHeight(), 0.165f));
    // The distance from one row's top to the next, gap included. With h = 40, a gap of 18 and y0 =
    // 21, the rows start at 21, 79, 137 and 195.
    const int step = h + roundedFraction (H, 0.073f);
    const int y0 = juce::jmax (1, roundedFraction (H, 0.085f));

    for (int i = 0; i < 4; ++i)
        rowAreas[i] = nonNegative (outlineArea.getX() + a, y0 + i * step, outlineArea.getWidth() - 2 * a, h);
}

void Orvanta_ModPanel_ModMatrix::resized()
{
    // Setting a row's bounds lays out that row in turn, so the row areas have to be current first.
    updateLayout();

    for (int i = 0; i < 4; ++i)
        rows[i].setBounds (rowAreas[i]);
}

void Orvanta_ModPanel_ModMatrix::paint (juce::Graphics& g)
{
    Orvanta_EditorControls::paintFramedBackground (g, outlineArea.toFloat(), matrixColour());
}
