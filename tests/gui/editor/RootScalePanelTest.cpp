/*
 * Checks the root and scale panel against a real processor: its menus, the small keyboard that
 * lights the notes of the current scale, and the switch to a view of twelve note buttons. The
 * fixture binds a panel to the processor's parameters. Tests then act from the host side or click
 * controls, and read back parameters, visibility or lit keys. The scale travels as a text of
 * key_note pairs, which reaches the keyboard through a shared Value or a direct setScaleMap call.
 * Clicks and Value changes arrive as messages, so updates are pumped before the result is read.
 */
#include "PanelTestSupport.h"

#include "gui/editor/WymRootScalePanel.h"

#include <set>

using namespace orvanta::test;

namespace
{
class RootScalePanelTest : public SeqPanelTest
{
protected:
    // Binds, sizes and settles the panel, then empties the undo history, so that a test starts
    // without entries left by the setup.
    RootScalePanelTest()
    {
        panel = std::make_unique<WymRootScalePanel> (processor->scaleMapValue);
        panel->attachParameters (state());
        panel->setBounds (0, 0, 160, 90);
        pumpUpdates();
        clearUndo();
    }

    // The panel goes first, while the base fixture still holds the processor and state that its
    // attachments refer to.
    ~RootScalePanelTest() override { panel.reset(); }

    // Polls channel 1 over the whole MIDI range. Keys mapped to the same note count once, and a
    // mapped note above 127 cannot show up here.
    std::set<int> litNotes()
    {
        std::set<int> lit;
        for (int note = 0; note < 128; ++note)
            if (normal().getKeyboardState().isNoteOn (1, note))
                lit.insert (note);
        return lit;
    }

    WymRootScalePanel_normal& normal() { return panel->getNormalPanel(); }

    std::unique_ptr<WymRootScalePanel> panel;
};
} // namespace

TEST_F (RootScalePanelTest, MenusNameTheRootsAndScales)
{
    auto& root = normal().getRootMenu();
    auto& scale = normal().getScaleMenu();
    const juce::StringArray roots { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const juce::StringArray scales { "Chromatic", "Major", "Double Major", "Natural Minor", "Harmonic Minor",
                                     "Melodic Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian",
                                     "Major Pentatonic", "Minor Pentatonic", "Wholetone", "Altered", "Blues",
                                     "Flamenco", "Tritone", "Gipsy", "Insen", "Iwato", "Ryukyu", "Octatonic w-h",
                                     "Octatonic h-w", "Ichikosucho" };
    EXPECT_EQ (itemTexts (root), roots);
    EXPECT_EQ (itemTexts (scale), scales);

    EXPECT_EQ (root.getComponentID(), "global_root");
    EXPECT_EQ (scale.getComponentID(), "global_scale");

    // Item 14 of the list above is Blues and item 4 of the roots is E, so the expected texts tie
    // the host's value to the position in the menu.
    expectMenuFollowsTheHostAndWritesItsIndex (*this, scale, "global_scale", 14, "Blues", 3);
    expectMenuFollowsTheHostAndWritesItsIndex (*this, root, "global_root", 4, "E", 9);
}

TEST_F (RootScalePanelTest, ScaleMapOfDMajorLightsExactlyItsNotes)
{
    // Root 2 is D and scale 1 is Major, both counted from 0 as in the menus. The flush comes
    // before the pump, which then delivers the changed text to the panel.
    setFromHost ("global_root", 2.0f);
    setFromHost ("global_scale", 1.0f);
    processor->flushDisplayUpdate();
    pumpUpdates();

    // D, E, F#, G, A, B, C#
    EXPECT_EQ (litNotes(), (std::set<int> { 1, 2, 4, 6, 7, 9, 11 }));

    // Repeated updates keep the same twelve entries.
    for (int i = 0; i < 3; ++i)
        panel->setScaleMap (processor->getScaleMapText());
    pumpUpdates();
    EXPECT_EQ (litNotes(), (std::set<int> { 1, 2, 4, 6, 7, 9, 11 }));

    auto image = renderComponent (*panel);
    writePng (image, "root-scale-d-major", 3);
}

TEST_F (RootScalePanelTest, EmptyAndMalformedTextsDoNotCrash)
{
    // Pairs of key and note: 1_0 sends key 1 to note 0, and 6_5 sends key 6 to note 5. Twelve keys
    // thus light only the seven notes of C major.
    const juce::String cMajor = "0_0_1_0_2_2_3_2_4_4_5_5_6_5_7_7_8_7_9_9_10_9_11_11";
    normal().setScaleMap (cMajor);
    pumpUpdates();
    EXPECT_EQ (litNotes(), (std::set<int> { 0, 2, 4, 5, 7, 9, 11 }));

    // Empty: the last mapping stays.
    normal().setScaleMap ({});
    pumpUpdates();
    EXPECT_EQ (litNotes(), (std::set<int> { 0, 2, 4, 5, 7, 9, 11 }));

    // A text changes only the keys it names. In the fourth text 2_6 is the second pair only
    // because the quoted part counts as one token; split at its underscore, 6 would pair with 2
    // and key 2 would keep note 2.
    struct Case
    {
        const char* text;
        int key;
        int note;
    };

    // Keys 0..11 with their notes after parsing the text on top of C major.
    for (const auto& c : { Case { "3_1", 3, 1 },                  // few tokens: missing pairs write key 0 -> 0
                           Case { "x_y_5_z", 5, 0 },               // unreadable numbers count as 0
                           Case { "99_4_-3_5_11_300", 11, 300 },   // keys out of range ignored, note kept
                           Case { "\"4_1\"_6_2_6", 2, 6 },         // a quoted stretch is one token
                           Case { "____", 0, 0 } })
    {
        // Starts again from C major, since keys changed by the previous text would otherwise carry
        // over into this case.
        normal().setScaleMap (cMajor);
        normal().setScaleMap (c.text);
        pumpUpdates();
        EXPECT_EQ (normal().mappedNote (c.key), c.note) << c.text;
        // Each of these texts has fewer than twelve pairs, so the filling writes leave key 0 at
        // note 0 whatever came before.
        EXPECT_EQ (normal().mappedNote (0), 0) << c.text;
        for (int note : litNotes())
            EXPECT_TRUE (juce::isPositiveAndBelow (note, 128));
    }

    // Note 300 lights nothing; the other keys keep their C major notes.
    normal().setScaleMap (cMajor);
    normal().setScaleMap ("11_300");
    pumpUpdates();
    EXPECT_EQ (litNotes(), (std::set<int> { 0, 2, 4, 5, 7, 9 }));
}

TEST_F (RootScalePanelTest, CustomSwitchSwapsTheViewsAndDisablesRootTranspose)
{
    auto& custom = panel->getCustomButton();
    EXPECT_EQ (custom.getComponentID(), "customscale");
    EXPECT_TRUE (normal().isVisible());
    EXPECT_FALSE (panel->getCustomPanel().isVisible());

    // triggerClick only posts the click; the parameter and the views change while the messages are
    // pumped.
    custom.triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("customscale_onoff"), 1.0f);
    EXPECT_FALSE (normal().isVisible());
    EXPECT_FALSE (normal().isEnabled());
    EXPECT_TRUE (panel->getCustomPanel().isVisible());
    EXPECT_TRUE (panel->getCustomPanel().isEnabled());
    EXPECT_FALSE (panel->getRootTranspButton().isEnabled());
    // JUCE keeps a component's alpha in 8 bits: 0.35 x 255 = 89.25 is stored as 89 and reads back
    // as about 0.349, hence the tolerance. Full alpha is exact.
    EXPECT_NEAR (panel->getRootTranspButton().getAlpha(), 0.35f, 0.002f);

    auto image = renderComponent (*panel);
    writePng (image, "root-scale-custom", 3);

    // The host switching it off reverses all three.
    setFromHost ("customscale_onoff", 0.0f);
    pumpUpdates();
    EXPECT_TRUE (normal().isVisible());
    EXPECT_FALSE (panel->getCustomPanel().isVisible());
    EXPECT_TRUE (panel->getRootTranspButton().isEnabled());
    EXPECT_FLOAT_EQ (panel->getRootTranspButton().getAlpha(), 1.0f);
}

TEST_F (RootScalePanelTest, StoredCustomScaleShowsTheCustomViewWithoutAClick)
{
    // The parameter is set before the second panel exists, and nothing is pumped after binding:
    // attachParameters itself must bring the views into line.
    setFromHost ("customscale_onoff", 1.0f);
    WymRootScalePanel other (processor->scaleMapValue);
    other.attachParameters (state());
    EXPECT_TRUE (other.getCustomPanel().isVisible());
    EXPECT_FALSE (other.getNormalPanel().isVisible());
    EXPECT_FALSE (other.getRootTranspButton().isEnabled());
}

TEST_F (RootScalePanelTest, CustomNoteSwitchesAreBoundInChromaticOrder)
{
    auto& customPanel = panel->getCustomPanel();
    // Buttons count from 0 and parameter IDs from 1, so button 6 (f#) belongs to
    // customscale_button7.
    auto* fSharp = customPanel.getNoteButton (6);
    ASSERT_NE (fSharp, nullptr);
    EXPECT_EQ (fSharp->getTooltip(), "custom scale : note 'f#' on/off");
    EXPECT_TRUE (fSharp->getToggleState()); // default 1

    ParameterWriteCounter counter (state(), "customscale_button7");
    // A disabled button ignores triggerClick, so the custom view is switched on before its note
    // button is clicked.
    panel->getCustomButton().triggerClick();
    pumpUpdates();
    fSharp->triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("customscale_button7"), 0.0f);
    EXPECT_EQ (counter.valueChanges, 1);

    for (int note = 0; note < 12; ++note)
        EXPECT_EQ (customPanel.getNoteButton (note)->getComponentID(), "customscale_button" + juce::String (note + 1));

    setFromHost ("customscale_button1", 0.0f);
    pumpUpdates();
    EXPECT_FALSE (customPanel.getNoteButton (0)->getToggleState());
}

TEST_F (RootScalePanelTest, KeyboardIsDisplayOnly)
{
    auto& keyboard = normal().getKeyboard();
    // Both start as true, so the checks pass only if the call really clears them.
    bool self = true, children = true;
    keyboard.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_EQ (keyboard.getRangeStart(), 0);
    EXPECT_EQ (keyboard.getRangeEnd(), 11);

    // W = 160 of the body: k = round (0.133 x 160) = 21, width 148, centred.
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 21.0f);
    // Keys 0 to 11 include seven white keys: 7 x 21 = 147, one less than the width. Centring gives
    // (160 - 148) / 2 = 6.
    EXPECT_EQ (keyboard.getWidth(), 148);
    EXPECT_EQ (keyboard.getX(), 6);
}

TEST_F (RootScalePanelTest, BindingAgainReplacesTheAttachments)
{
    // The fixture has already bound the panel once. An old attachment left in place would answer
    // the same click too, and the count of gestures below would exceed one.
    panel->attachParameters (state());
    panel->getCustomButton().triggerClick();
    pumpUpdates();

    ParameterWriteCounter counter (state(), "customscale_button3");
    panel->getCustomPanel().getNoteButton (2)->triggerClick();
    pumpUpdates();
    EXPECT_EQ (counter.gestureWrites, 1);
    EXPECT_FLOAT_EQ (valueOf ("customscale_button3"), 0.0f);

    ParameterWriteCounter rootCounter (state(), "global_root");
    // The synchronous notification writes the parameter before the call returns, so no pump is
    // needed before the count.
    normal().getRootMenu().setSelectedItemIndex (4, juce::sendNotificationSync);
    EXPECT_EQ (rootCounter.gestureWrites, 1);
}
