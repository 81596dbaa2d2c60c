/*
 * Tests the M5816 sequencer page as a whole: its layout at fixed sizes, and the traffic between
 * its controls, the parameters and the commands. A control is operated, or a parameter set as a
 * host would set it, pumpUpdates lets posted clicks and refreshes run, and the other side is then
 * compared. The fixture supplies the page, already 1000 x 300, along with the playing position and
 * the recorded commands. Cells count from 0 but parameter ids from 1, so cell 4 belongs to step5.
 * Two tests walk the page's component tree, so that a missing or unbound control shows up in a set
 * or a count.
 */
#include "SeqPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqPanel_M5816Seq.h"
#include "processor/ParameterTable.h"

#include <map>
#include <set>

using namespace orvanta::test;

namespace
{
using R = juce::Rectangle<int>;
using M5816 = Orvanta_SeqPanel_M5816Seq;

using M5816Page = SeqPageTestAt<Orvanta_SeqPanel_M5816Seq, 1000, 300, true>;

PageParts partsOf (M5816& p)
{
    // Ties the part names used in the layout table to the page's enumerators. The third string is
    // a prefix: "name Gate" is the row's label, while plain "Gate" is the caption in the side
    // column.
    const ColumnPageNames names {
        "steps", "side", "name ",
        { { "Pitch", M5816::pitchName }, { "Oct", M5816::octName }, { "Velo", M5816::veloName },
          { "Count", M5816::countName }, { "Gate", M5816::gateName }, { "Slide", M5816::slideName },
          { "Skip", M5816::skipName }, { "All", M5816::allName } },
        { { "Direction", M5816::directionCaption }, { "Start", M5816::startCaption }, { "Size", M5816::sizeCaption },
          { "Gate", M5816::gateCaption }, { "Repeat Division", M5816::repeatDivCaption } },
        { { "start box", M5816::startBox }, { "size box", M5816::sizeBox }, { "gate box", M5816::gateBox } } };

    return columnPageParts (p, names, &M5816::getCaption)
        .children ({ { "velocity row", &p.getVeloRow() }, { "count row", &p.getCountRow() },
                     { "behaviour row", &p.getBehaviourRow() }, { "slide row", &p.getSlideRow() },
                     { "skip row", &p.getSkipRow() }, { "direction row", &p.getDirectionRow() },
                     { "repeat row", &p.getRepeatDivRow() }, { "ReStart", &p.getRestartButton() },
                     { "ReSync", &p.getResyncButton() } });
}
} // namespace

// 1000 x 300: m = 5, inner 990 x 290; steps x = 990 - trunc (841.5) = 149;
// rows from x 219, 765 wide; side column c = 119 from x 15, captions 20 high.
TEST_F (M5816Page, LaysOutEveryPartAt1000x300)
{
    // The numbers follow from each other: row labels start at 153 and are 36 wide, so the pairs
    // begin at 189. The Gate label, 16 high, is centred on the behaviour row: 186 + (42 - 16) / 2
    // = 199. Start and Size, 53 wide each, sit at the two ends of the 119-wide side column, and
    // their 45-wide boxes are inset by (53 - 45) / 2 = 4, giving 19 and 85.
    const PagePart parts[] = {
        { "steps", { 149, 5, 845, 290 } },         { "side", { 5, 5, 139, 290 } },
        { "LED row", { 219, 22, 765, 13 } },       { "knob row", { 219, 40, 765, 60 } },
        { "octave row", { 219, 113, 765, 13 } },   { "velocity row", { 219, 135, 765, 16 } },
        { "count row", { 219, 160, 765, 17 } },    { "behaviour row", { 219, 186, 765, 42 } },
        { "slide row", { 219, 236, 765, 16 } },    { "skip row", { 219, 258, 765, 16 } },
        { "name Pitch", { 153, 72, 36, 16 } },     { "pair Pitch", { 189, 72, 25, 16 } },
        { "name Oct", { 153, 111, 36, 16 } },      { "pair Oct", { 189, 111, 25, 16 } },
        { "name Velo", { 153, 135, 36, 16 } },     { "pair Velo", { 189, 135, 25, 16 } },
        { "name Count", { 153, 160, 36, 16 } },    { "pair Count", { 189, 160, 25, 16 } },
        { "name Gate", { 153, 199, 36, 16 } },     { "pair Gate", { 189, 199, 25, 16 } },
        { "name Slide", { 153, 236, 36, 16 } },    { "pair Slide", { 189, 236, 25, 16 } },
        { "name Skip", { 153, 258, 36, 16 } },     { "pair Skip", { 189, 258, 25, 16 } },
        { "name All", { 153, 42, 36, 16 } },       { "pair All", { 189, 42, 25, 16 } },
        { "<", { 161, 18, 23, 14 } },              { ">", { 184, 18, 23, 14 } },
        { "Direction", { 15, 18, 119, 20 } },      { "direction row", { 15, 47, 119, 48 } },
        { "Start", { 15, 108, 53, 20 } },          { "Size", { 81, 108, 53, 20 } },
        { "start box", { 19, 137, 45, 20 } },      { "size box", { 85, 137, 45, 20 } },
        { "Gate", { 15, 167, 53, 20 } },           { "gate box", { 19, 196, 45, 20 } },
        { "ReStart", { 81, 170, 53, 22 } },        { "ReSync", { 81, 192, 53, 22 } },
        { "Repeat Division", { 15, 226, 119, 20 } }, { "repeat row", { 19, 256, 111, 20 } },
    };

    partsOf (page).expectAt (parts);

    // Row interiors: 47-pixel columns; the velocity and count cells inset by
    // round (0.004 x 765) = 3; a behaviour block 47 x 42 with b = 3.
    EXPECT_EQ (page.getKnobRow().getUnit (3).getBounds(), R (141, 0, 47, 60));
    EXPECT_EQ (page.getVeloRow().getSlider (3).getBounds(), R (144, 0, 41, 16));
    EXPECT_EQ (page.getCountRow().getMenu (15).getBounds(), R (708, 0, 41, 17));
    EXPECT_EQ (page.getLedRow().getUnit (15).getBounds(), R (705, 0, 47, 13));
    auto& block = page.getBehaviourRow().getBlock (2);
    EXPECT_EQ (block.getBounds(), R (94, 0, 47, 42));
    // Each button is (47 - 2 x 3) / 2 = 20 wide, the half pixel dropped, and 42 / 2 = 21 high, so
    // the second column starts at 3 + 20 = 23.
    const R blockButtons[] = { { 3, 0, 20, 21 }, { 23, 0, 20, 21 }, { 3, 21, 20, 21 }, { 23, 21, 20, 21 } };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (block.getButton (i)->getBounds(), blockButtons[i]) << i;

    // Four buttons of 27 from x 1 end at 109, inside the row's 111 pixels.
    const R repeatButtons[] = { { 1, 0, 27, 20 }, { 28, 0, 27, 20 }, { 55, 0, 27, 20 }, { 82, 0, 27, 20 } };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (page.getRepeatDivRow().getButton (i)->getBounds(), repeatButtons[i]) << i;

    // The first four form a 2 x 2 block in half-height cells; the fifth stands beside them at x 82
    // with the full 48 pixels.
    const R directionButtons[] = { { 0, 0, 41, 24 }, { 41, 0, 41, 24 }, { 0, 24, 41, 24 }, { 41, 24, 41, 24 },
                                   { 82, 0, 36, 48 } };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (page.getDirectionRow().getButton (i)->getBounds(), directionButtons[i]) << i;
}

TEST_F (M5816Page, AShortPageCutsTheRepeatDivisionRowAtItsLimit)
{
    page.setBounds (0, 0, 1000, 200);
    // round (0.94 x 200) = 188 is the lowest bottom the row may reach.
    EXPECT_EQ (page.getRepeatDivRow().getBottom(), 188);
    // Caption and row are both 20 high at 1000 x 300, so a row lower than its caption has been cut
    // and not merely moved.
    EXPECT_LT (page.getRepeatDivRow().getHeight(), page.getCaption (M5816::repeatDivCaption).getHeight());
}

//==============================================================================
TEST_F (M5816Page, SelectorsAndMenusWriteTheirValues)
{
    page.getRepeatDivRow().getButton (2)->triggerClick(); // "/3"
    // Menu ids start at 1, so id 8 is stored as 7.
    page.getCountRow().getMenu (4).setSelectedId (8, juce::sendNotificationSync); // "x8"
    page.getBehaviourRow().getBlock (6).getButton (3)->triggerClick(); // "4"
    page.getDirectionRow().getButton (4)->triggerClick(); // "?"
    // Two direction clicks are queued before either is delivered; they arrive in order, so the
    // parameter ends at 3.
    page.getDirectionRow().getButton (3)->triggerClick(); // "><2"
    pumpUpdates();

    EXPECT_EQ (page.getRepeatDivRow().getButton (2)->getButtonText(), "/3");
    EXPECT_FLOAT_EQ (valueOf ("m5816_repeatdiv"), 2.0f);
    EXPECT_EQ (page.getCountRow().getMenu (4).getText(), "x8");
    EXPECT_FLOAT_EQ (valueOf ("m5816_stepcount_step5"), 7.0f);
    EXPECT_FLOAT_EQ (valueOf ("m5816_gateaction_step7"), 3.0f);
    // The neighbouring step still at 0 shows that the write to step7 did not land one cell off.
    EXPECT_FLOAT_EQ (valueOf ("m5816_gateaction_step6"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf ("m5816_direction"), 3.0f);
}

TEST_F (M5816Page, HostChangesLightTheirButtonsWithoutWritingBack)
{
    ParameterWriteCounter directionWrites (state(), "m5816_direction");
    ParameterWriteCounter repeatWrites (state(), "m5816_repeatdiv");
    setFromHost ("m5816_direction", 4.0f);
    setFromHost ("m5816_repeatdiv", 1.6f); // continuous: lights "/2"
    setFromHost ("m5816_gateaction_step16", 2.0f);
    setFromHost ("m5816_stepcount_step1", 3.0f);
    pumpUpdates();

    EXPECT_EQ (litButton (page.getDirectionRow()), 4);
    // 1.6 lights index 1, so the value is cut down to a whole number and not rounded to 2.
    EXPECT_EQ (litButton (page.getRepeatDivRow()), 1);
    EXPECT_EQ (litButton (page.getBehaviourRow().getBlock (15)), 2);
    EXPECT_EQ (page.getCountRow().getMenu (0).getText(), "x4");
    // The single change is the host's own; lighting the button must not add a second, nor snap 1.6
    // to a whole value.
    EXPECT_EQ (directionWrites.valueChanges, 1);
    EXPECT_EQ (repeatWrites.valueChanges, 1);
    EXPECT_NEAR (valueOf ("m5816_repeatdiv"), 1.6f, 1.0e-5f);
}

TEST_F (M5816Page, StepWindowDimsTheSameCellsInEveryRow)
{
    setFromHost ("m5816_start", 12.0f);
    // The size parameter is one less than the step count: 5 means six steps, 12 to 17, and 16 and
    // 17 wrap to cells 0 and 1.
    setFromHost ("m5816_size", 5.0f);

    // Steps 13 to 16, 1 and 2 (cells 12..15, 0, 1) stay active.
    const std::set<int> active { 12, 13, 14, 15, 0, 1 };
    for (int i = 0; i < 16; ++i)
    {
        juce::Component* cells[] = { &page.getKnobRow().getUnit (i),   &page.getOctaveRow().getSlider (i),
                                     &page.getVeloRow().getSlider (i), &page.getCountRow().getMenu (i),
                                     &page.getBehaviourRow().getBlock (i), &page.getSlideRow().getCell (i),
                                     &page.getSkipRow().getCell (i),   &page.getLedRow().getUnit (i) };
        // JUCE keeps a component's alpha in one byte, so the dim level is compared as 76/255,
        // about 0.298.
        const float expected = active.count (i) != 0 ? 1.0f : 76.0f / 255.0f;
        for (size_t r = 0; r < std::size (cells); ++r)
            EXPECT_FLOAT_EQ (cells[r]->getAlpha(), expected) << "row " << r << " step " << i;
    }

    EXPECT_EQ (page.stepRangeStart, 12);
    EXPECT_EQ (page.stepRangeSize, 5);

    // 15 means sixteen steps, so the start no longer matters and the dimmed cells come back.
    setFromHost ("m5816_size", 15.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (page.getLedRow().getUnit (i).getAlpha(), 1.0f) << i;
}

TEST_F (M5816Page, LedsFollowThePositionAndShowTheirStepNumbers)
{
    EXPECT_EQ (page.getLedRow().getUnit (11).stepIndex, 11); // drawn as "12"
    EXPECT_EQ (page.getLedRow().getUnit (0).stepIndex, 0);

    position = 11;
    pumpUpdates();
    EXPECT_EQ (page.getLedRow().getLastLitIndex(), 11);
    EXPECT_EQ (page.getLedRow().getUnit (11).getLedColour(), Orvanta_Palette::seqAccentColour());

    // A position of -1 stands for no running step: the LED lit before must go out and no other may
    // light.
    position = -1;
    pumpUpdates();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (page.getLedRow().getUnit (i).getLedColour().getARGB(), 0x2625B7C0u) << i;
}

TEST_F (M5816Page, SlideAndSkipCellsTakeClicksOnlyWhileLearning)
{
    auto takesClicks = [] (juce::Component& c)
    {
        bool self = false, children = false;
        c.getInterceptsMouseClicks (self, children);
        return self;
    };

    EXPECT_FALSE (takesClicks (page.getSkipRow().getCell (3)));
    page.setCellsInterceptClicks (true);
    for (auto* row : { &page.getSlideRow(), &page.getSkipRow() })
        for (int i = 0; i < 16; ++i)
        {
            // Both flags start as the opposite of what is expected, so the checks pass only if the
            // call has set them. With children off, a click lands on the cell and not on a
            // component inside it.
            bool self = false, children = true;
            row->getCell (i).getInterceptsMouseClicks (self, children);
            EXPECT_TRUE (self);
            EXPECT_FALSE (children);
        }
    // The cell itself has the parameter id, so the component that receives the click names its
    // parameter.
    EXPECT_EQ (page.getSkipRow().getCell (3).getComponentID(), "m5816_skip_step4");
    page.setCellsInterceptClicks (false);
    EXPECT_FALSE (takesClicks (page.getSlideRow().getCell (0)));
}

//==============================================================================
TEST_F (M5816Page, CarriesEveryM5816ParameterIdAndItsCommandIds)
{
    const auto found = componentIdsBelow (page);
    const auto expected = pageIds (processor->getParameterTable(), ParameterTable::m5816First,
                                   ParameterTable::m5816Last,
                                   { "m5816_pitch", "m5816_oct", "m5816_velo", "m5816_count", "m5816_gate",
                                     "m5816_slide", "m5816_skip", "m5816_all" });

    EXPECT_EQ (found, expected);
    // Eight ids per step for 16 steps give 128 (pitch, lock, oct, velo, stepcount, gateaction,
    // slide, skip); direction, repeatdiv, start, size, the gate box, restart and resync bring it
    // to 135. The other 18 are command ids.
    EXPECT_EQ (expected.size(), 135u + 18u);
}

TEST_F (M5816Page, EveryBoundControlMovesItsParameterAndFollowsIt)
{
    int sliders = 0, toggles = 0, menus = 0;

    for (auto* c : allDescendants (page))
    {
        const auto id = c->getComponentID();
        // Passes over children whose id is empty or names a command instead of a parameter.
        if (state().getParameter (id) == nullptr)
            continue;

        if (auto* slider = dynamic_cast<juce::Slider*> (c))
        {
            expectSliderFollowsItsParameter (*slider, id);
            ++sliders;
        }
        else if (auto* menu = dynamic_cast<juce::ComboBox*> (c))
        {
            menu->setSelectedId (3, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (valueOf (id), 2.0f) << id;
            setFromHost (id, 6.0f);
            EXPECT_EQ (menu->getSelectedId(), 7) << id;
            ++menus;
        }
        else if (auto* button = dynamic_cast<juce::Button*> (c);
                 button != nullptr && button->getRadioGroupId() == 0 && ! id.endsWith ("_restart")
                 && ! id.endsWith ("_resync"))
        {
            // Selector buttons are left out by their radio group, since they share one id and act
            // through a hidden slider counted above; ReStart and ReSync are left out because they
            // fall back to 0 after a press.
            button->setToggleState (true, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (valueOf (id), 1.0f) << id;
            setFromHost (id, 0.0f);
            EXPECT_FALSE (button->getToggleState()) << id;
            ++toggles;
        }
    }

    // 16 knobs, 16 octave selectors, 16 velocity wedges, 16 behaviour rows'
    // hidden sliders, the direction and repeat rows' hidden sliders, three
    // boxes; 16 locks, 16 slide and 16 skip cells; 16 step-count menus.
    EXPECT_EQ (sliders, 16 * 4 + 2 + 3);
    // 69 sliders, 48 toggles and 16 menus make 133; ReStart and ReSync, skipped above, complete
    // the 135 parameters. Without these counts a loop that found no controls would pass.
    EXPECT_EQ (toggles, 16 * 3);
    EXPECT_EQ (menus, 16);
}

TEST_F (M5816Page, CommandAndMomentaryButtonsActOncePerPress)
{
    const auto expected = clickEveryCommand ({ "m5816_pitch", "m5816_oct", "m5816_velo", "m5816_count", "m5816_gate",
                                               "m5816_slide", "m5816_skip", "m5816_all" });
    EXPECT_EQ (commands.ids, expected);

    for (auto* button : { &page.getRestartButton(), &page.getResyncButton() })
    {
        // A new counter for each button, made before its first press, so two presses must give
        // exactly two gesture writes.
        ParameterWriteCounter writes (state(), button->getComponentID());
        button->triggerClick();
        pumpUpdates();
        button->triggerClick();
        pumpUpdates();
        EXPECT_TRUE (button->isVisible());
        EXPECT_FALSE (button->getToggleState()) << button->getComponentID();
        EXPECT_FLOAT_EQ (valueOf (button->getComponentID()), 0.0f);
        EXPECT_EQ (writes.gestureWrites, 2) << button->getComponentID();
    }
}

TEST_F (M5816Page, LabelsCaptionsBoxesAndMenusCarryTheirTexts)
{
    // The array order must match the page's row-name enumerators, because the loop compares by
    // index.
    const char* names[] = { "Pitch", "Oct", "Velo", "Count", "Gate", "Slide", "Skip", "All" };
    for (int i = 0; i < M5816::numRowNames; ++i)
        EXPECT_EQ (page.getRowName (i).getText(), names[i]);

    const char* captions[] = { "Direction", "Start", "Size", "Gate", "Repeat Division" };
    for (int i = 0; i < M5816::numCaptions; ++i)
        EXPECT_EQ (page.getCaption (i).getText(), captions[i]);

    EXPECT_EQ (page.getNumberBox (M5816::startBox).getName(), "step");
    EXPECT_EQ (page.getNumberBox (M5816::gateBox).getName(), "gate");
    EXPECT_EQ (page.getNumberBox (M5816::sizeBox).getTooltip(), "step size ( 1 to 16 )");

    auto& menu = page.getCountRow().getMenu (0);
    ASSERT_EQ (menu.getNumItems(), 8);
    EXPECT_EQ (menu.getItemText (0), "x1");
    EXPECT_EQ (menu.getItemId (7), 8);
    EXPECT_EQ (page.getBehaviourRow().getBlock (0).getButton (0)->getRadioGroupId(), 1006);
    auto* four = page.getBehaviourRow().getBlock (0).getButton (3);
    // Button 3 is the lower right one of the 2 x 2 block, so only its left and top edges touch
    // neighbours.
    EXPECT_TRUE (four->isConnectedOnLeft() && four->isConnectedOnTop());
    EXPECT_FALSE (four->isConnectedOnRight() || four->isConnectedOnBottom());
    EXPECT_EQ (page.getRepeatDivRow().getButton (0)->getRadioGroupId(), 1007);
    EXPECT_EQ (page.getDirectionRow().getButton (0)->getRadioGroupId(), 1000);
    EXPECT_EQ (page.getDirectionRow().getHiddenSlider().getComponentID(), "m5816_direction");
    EXPECT_EQ (page.getKnobRow().getUnit (6).getKnob().getName(), "7");
    EXPECT_EQ (page.getVeloRow().getSlider (0).findColour (juce::Slider::trackColourId).getARGB(), 0xFF49C3CAu);
    expectRestartAndResyncJoined (false);
    EXPECT_EQ (page.getKnobUnits().size(), 16);
}

TEST_F (M5816Page, ShownAgainItLightsWhatChangedWhileHidden)
{
    page.setEnabled (false);
    setFromHost ("m5816_direction", 2.0f);
    setFromHost ("m5816_gateaction_step3", 1.0f);
    pumpUpdates();
    // The row follows by clicking a button, and a disabled button ignores the click, so the old
    // choice stays lit although the parameter is already 2.
    EXPECT_EQ (litButton (page.getDirectionRow()), 0);

    page.setEnabled (true);
    // Enabling comes first; the refresh then takes up the current parameter values and lights
    // them.
    page.refreshSelectors();
    pumpUpdates();
    EXPECT_EQ (litButton (page.getDirectionRow()), 2);
    EXPECT_EQ (litButton (page.getBehaviourRow().getBlock (2)), 1);
    EXPECT_EQ (litButton (page.getRepeatDivRow()), 0);
}

//==============================================================================
// Offscreen pictures of the page, for a person to look at.
TEST_F (M5816Page, RendersAtItsUsualSizeAndInTheDefaultWindow)
{
    setFromHost ({ { "m5816_pitch_step1", 4.0f }, { "m5816_pitch_step2", 9.0f }, { "m5816_lock_step2", 1.0f },
                   { "m5816_oct_step3", 4.0f }, { "m5816_velo_step4", 0.3f }, { "m5816_stepcount_step5", 3.0f },
                   { "m5816_gateaction_step6", 2.0f }, { "m5816_slide_step7", 1.0f }, { "m5816_skip_step8", 1.0f },
                   { "m5816_direction", 4.0f }, { "m5816_repeatdiv", 1.0f }, { "m5816_size", 11.0f } });
    moveTo (2);

    const auto usual = renderAt (page.getBounds(), "m5816-page-1000x300");

    // The running step's LED (step 3) is lit, the next one is not.
    const auto ledRow = page.getLedRow().getBounds();
    // The strip starts at 219 + 2 x 47 = 313 and covers 20 x 13 = 260 pixels; more than 20 of them
    // must come within 30 of the accent colour.
    EXPECT_GT (countPixelsNear (usual, R (ledRow.getX() + 2 * 47, ledRow.getY(), 20, ledRow.getHeight()),
                                Orvanta_Palette::seqAccentColour(), 30), 20);
    EXPECT_EQ (countPixelsNear (usual, R (ledRow.getX() + 3 * 47, ledRow.getY(), 20, ledRow.getHeight()),
                                Orvanta_Palette::seqAccentColour(), 30), 0);

    // Drawn only for viewing; this picture is not checked.
    renderAt ({ 0, 0, 884, 224 }, "m5816-page-884x224", 2);
}
