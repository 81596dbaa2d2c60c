/*
 * Checks the sixteen-step sequencer page against a live processor: its layout, its bindings to the
 * step16 parameters, its lights, its command buttons and its texts. Most tests run on one fixture
 * that owns the page; they change a parameter as the host would, or click a control, then let
 * pending messages run and read the other side. The last test instead builds the page inside the
 * page frame, where showing and hiding is the frame's job. Pumping comes before the expectations
 * on the behaviour buttons, since their clicks and updates arrive as messages. Step numbers in
 * parameter ids start at 1, while the page's cell accessors and the position count from 0.
 */
#include "SeqPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"
#include "gui/sequencer/Orvanta_SeqPanel_Step16.h"
#include "processor/ParameterTable.h"

#include <map>
#include <set>

using namespace orvanta::test;

namespace
{
using Page = Orvanta_SeqPanel_Step16;

// The template's 1000 and 300 are the page size that the pixel figures in the layout test depend
// on; changing them invalidates those rectangles.
class Step16Page : public SeqPageTestAt<Orvanta_SeqPanel_Step16, 1000, 300>
{
protected:
    // Index of the lit button of step N's behaviour selector, -1 for none.
    int litBehaviour (int step)
    {
        // Callers pass the step as in the parameter ids, 1 to 16, so step 3 reads selector 2.
        auto& selector = page.getBehaviourRow().getSelector (step - 1);
        int lit = -1;
        for (int i = 0; i < selector.getNumButtons(); ++i)
            if (selector.getButton (i)->getToggleState())
            {
                // EXPECT rather than ASSERT, because gtest's fatal assertions need a function
                // returning void. With two buttons lit the test fails here and the loop goes on,
                // returning the later index.
                EXPECT_EQ (lit, -1) << "two buttons lit on step " << step;
                lit = i;
            }
        return lit;
    }
};

// Gives each part of the page a readable name so that a failed rectangle names the part. These
// strings must match the keys in the layout table, for example "pair Oct" and "start box".
PageParts partsOf (Page& p)
{
    // The row names are the page's captions (getCaption), the side column's
    // captions those of its boxes (getBoxCaption).
    const ColumnPageNames names {
        "step area", "side column", "",
        { { "Pitch", Page::pitchCaption }, { "Oct", Page::octCaption },
          { "Behav", Page::behavCaption }, { "All", Page::allCaption } },
        { { "Start", Page::startBox }, { "Size", Page::sizeBox }, { "Velo", Page::veloBox },
          { "Gate", Page::gateBox }, { "Repeat Prob", Page::repeatBox } },
        { { "start box", Page::startBox }, { "size box", Page::sizeBox }, { "velo box", Page::veloBox },
          { "gate box", Page::gateBox }, { "repeat box", Page::repeatBox } } };

    // Adds the parts particular to this page to those the shared column-page helper supplies from
    // the names above.
    return columnPageParts (p, names, &Page::getBoxCaption)
        .children ({ { "behaviour row", &p.getBehaviourRow() }, { "lock row", &p.getLockRow() },
                     { "ReStart", &p.getRestartButton() }, { "ReSync", &p.getResyncButton() } });
}
} // namespace

TEST_F (Step16Page, LayoutAt1000x300)
{
    // The five rows share x 219 and width 765, so a step's cells line up vertically from LED to
    // lock. The behaviour row, for instance, spans y 161 to 253 with its middle at 207, which is
    // also the middle of the 18 px "Behav" caption starting at 198.
    const PagePart parts[] = {
        { "step area", { 149, 5, 845, 290 } }, { "side column", { 5, 5, 139, 290 } },
        { "LED row", { 219, 20, 765, 5 } }, { "knob row", { 219, 33, 765, 93 } },
        { "octave row", { 219, 136, 765, 15 } }, { "behaviour row", { 219, 161, 765, 92 } },
        { "lock row", { 219, 262, 765, 19 } },
        { "Pitch", { 153, 80, 36, 18 } }, { "pair Pitch", { 189, 79, 25, 21 } },
        // Oct and Behav centred on their rows, All at 0.1 H.
        { "Oct", { 153, 134, 36, 18 } }, { "pair Oct", { 189, 133, 25, 21 } },
        { "Behav", { 153, 198, 36, 18 } }, { "pair Behav", { 189, 197, 25, 21 } },
        { "All", { 153, 30, 36, 18 } }, { "pair All", { 189, 29, 25, 21 } },
        { "<", { 161, 249, 23, 20 } }, { ">", { 184, 249, 23, 20 } },
        { "Start", { 15, 28, 53, 24 } }, { "Size", { 81, 28, 53, 24 } },
        { "start box", { 19, 61, 45, 24 } }, { "size box", { 85, 61, 45, 24 } },
        { "Velo", { 15, 95, 53, 24 } }, { "Gate", { 81, 95, 53, 24 } },
        { "velo box", { 19, 128, 45, 24 } }, { "gate box", { 85, 128, 45, 24 } },
        { "Repeat Prob", { 15, 162, 119, 24 } }, { "repeat box", { 34, 195, 81, 24 } },
        { "ReStart", { 15, 237, 59, 29 } }, { "ReSync", { 74, 237, 59, 29 } },
    };

    partsOf (page).expectAt (parts);

    // Each row: 16 cells 47 px wide from x = 0 (13 px left over); lock cells
    // 2 px shorter than their row.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (page.getKnobRow().getUnit (i).getBounds(), juce::Rectangle<int> (i * 47, 0, 47, 93)) << i;
        EXPECT_EQ (page.getBehaviourRow().getSelector (i).getBounds(), juce::Rectangle<int> (i * 47, 0, 47, 92)) << i;
        EXPECT_EQ (page.getLockRow().getCell (i).getBounds(), juce::Rectangle<int> (i * 47, 0, 47, 17)) << i;
        EXPECT_EQ (page.getLedRow().getCell (i).getBounds(), juce::Rectangle<int> (i * 47, 0, 47, 5)) << i;
        EXPECT_EQ (page.getOctaveRow().getSlider (i).getBounds(), juce::Rectangle<int> (i * 47, 0, 47, 15)) << i;
    }

    // A 47 x 92 selector: bw 22, bh 22, centre (24, 46); two columns of four.
    auto& selector = page.getBehaviourRow().getSelector (0);
    // Buttons run down the left column and then the right: 0 to 3 at x = 24 - 22 = 2, 4 to 7 at x
    // = 24. The top row starts at y = 46 - 2 * 22 = 2, and each next one is 22 lower.
    const juce::Rectangle<int> buttons[] = { { 2, 2, 22, 22 },  { 2, 24, 22, 22 },  { 2, 46, 22, 22 },
                                             { 2, 68, 22, 22 }, { 24, 2, 22, 22 },  { 24, 24, 22, 22 },
                                             { 24, 46, 22, 22 }, { 24, 68, 22, 22 } };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (selector.getButton (i)->getBounds(), buttons[i]) << selector.getButton (i)->getButtonText();
}

TEST_F (Step16Page, CarriesEveryStep16ParameterIdAndItsCommandIds)
{
    const auto found = componentIdsBelow (page);
    // The expected ids come from the parameter table's step16 range plus the command ids built
    // from these four prefixes, so a parameter added to that range without a control on the page
    // fails the comparison.
    const auto expected = pageIds (processor->getParameterTable(), ParameterTable::step16First,
                                   ParameterTable::step16Last,
                                   { "step16_pitch", "step16_oct", "step16_action", "step16_all" });

    EXPECT_EQ (found, expected);
    // 71 is four rows of 16 step parameters, five number boxes, ReStart and ReSync. The fixed
    // total also catches an id that vanished from both the table and the page, which the
    // comparison above would let through.
    EXPECT_EQ (expected.size(), 71u + 10u);
}

TEST_F (Step16Page, EveryBoundSliderAndToggleMovesItsParameterAndFollowsIt)
{
    // The helper counts what it checked into these two variables. Without the totals below, a page
    // whose controls had lost their bindings could pass with nothing checked.
    int checkedSliders = 0, checkedToggles = 0;
    expectBoundSlidersAndTogglesFollowTheirParameters (checkedSliders, checkedToggles);

    // 16 pitch bars, 16 octave selectors, 5 number boxes; 16 locks.
    EXPECT_EQ (checkedSliders, 16 + 16 + 5);
    // The behaviour buttons are not part of this count; they share one parameter per step and have
    // their own tests below.
    EXPECT_EQ (checkedToggles, 16);
}

// The binding switches double-click-to-default on for every slider; a pitch
// bar has none, so two quick clicks set the clicked height twice instead of
// sending the step back to 0.
TEST_F (Step16Page, TwoQuickClicksOnAPitchBarSetTheClickedHeight)
{
    for (int step : { 1, 7, 16 })
    {
        const auto id = "step16_pitch_step" + juce::String (step);
        auto& bar = page.getKnobRow().getUnit (step - 1).getKnob();
        // The click lands 2 px below the top edge, which only means a high value if the bar is
        // reasonably tall, so a collapsed bar stops the test here.
        ASSERT_GT (bar.getHeight(), 20) << id;
        EXPECT_FALSE (bar.isDoubleClickReturnEnabled()) << id;

        // Starting at 3 keeps the outcomes apart: an ignored click leaves 3, a return to default
        // gives 0, and a working click gives at least 11.
        setFromHost (id, 3.0f);
        const juce::Point<float> nearTop (bar.getWidth() * 0.5f, 2.0f);
        const auto e = mouseEventAt (bar, nearTop);

        bar.mouseDown (e);
        bar.mouseUp (e);
        const auto clicked = valueOf (id);
        EXPECT_GE (clicked, 11.0f) << id;

        // The second click of a double click: down, double click, up.
        bar.mouseDown (e);
        bar.mouseDoubleClick (e);
        bar.mouseUp (e);
        EXPECT_FLOAT_EQ (valueOf (id), clicked) << id;
        // The slider is compared as well as the parameter, so that a control and its parameter
        // drifting apart would show.
        EXPECT_DOUBLE_EQ (bar.getValue(), static_cast<double> (clicked)) << id;
    }
}

TEST_F (Step16Page, StepWindowDimsKnobOctaveBehaviourAndLockCellsButNeverTheLeds)
{
    // Steps numbered from 1.
    const auto dimmedCells = [this]
    {
        return dimmedSteps (
            [this] (int i) -> std::vector<juce::Component*>
            {
                // The order of these five components must match the five sets built by rows()
                // below, with the LED last because its expected set is empty.
                return { &page.getKnobRow().getUnit (i), &page.getOctaveRow().getSlider (i),
                         &page.getBehaviourRow().getSelector (i), &page.getLockRow().getCell (i),
                         &page.getLedRow().getCell (i) };
            },
            1);
    };

    auto rows = [] (std::set<int> steps) { return std::vector<std::set<int>> { steps, steps, steps, steps, {} }; };

    EXPECT_EQ (dimmedCells(), rows ({}));

    // Start 14, size value 3: steps 15, 16, 1 and 2 play.
    setFromHost ("step16_start", 14.0f);
    // The size value is one less than the number of steps played, and the start counts from 0.
    // Start 14 with size 3 covers indices 14, 15, 0 and 1, wrapping past the end.
    setFromHost ("step16_size", 3.0f);
    EXPECT_EQ (dimmedCells(), rows ({ 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 }));
    // Unit 5 is step 6, inside the dimmed range. JUCE keeps a component's alpha in eight bits, so
    // the exact comparison is against a fraction of 255.
    EXPECT_EQ (page.getKnobRow().getUnit (5).getAlpha(), 76.0f / 255.0f);

    // Size value 15: every step plays, whatever the start.
    setFromHost ("step16_size", 15.0f);
    EXPECT_EQ (dimmedCells(), rows ({}));
}

TEST_F (Step16Page, BehaviourClicksWriteTheirIndexOnceAndTheLitButtonWritesNothing)
{
    pumpUpdates();
    ASSERT_EQ (litBehaviour (3), 0);
    // Counting starts after the first pump, so updates left over from building the page are not
    // mistaken for the click's writes. Clearing the undo history next serves the same purpose for
    // the transaction count.
    ParameterWriteCounter counter (state(), "step16_action_step3");
    clearUndo();

    // "M" is the fifth button: value 4.
    page.getBehaviourRow().getSelector (2).getButton (4)->triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("step16_action_step3"), 4.0f);
    EXPECT_EQ (counter.gestureWrites, 1);
    EXPECT_EQ (counter.valueChanges, 1);
    EXPECT_EQ (undoTransactions(), 1);
    EXPECT_EQ (litBehaviour (3), 4);

    // The lit button again: nothing.
    page.getBehaviourRow().getSelector (2).getButton (4)->triggerClick();
    pumpUpdates();
    EXPECT_EQ (counter.gestureWrites, 1);
    EXPECT_EQ (counter.valueChanges, 1);
    EXPECT_EQ (litBehaviour (3), 4);
    EXPECT_FLOAT_EQ (valueOf ("step16_action_step3"), 4.0f);
}

TEST_F (Step16Page, HostBehaviourSixLightsTheBackwardButtonWithoutWritingBack)
{
    pumpUpdates();
    ParameterWriteCounter counter (state(), "step16_action_step5");

    setFromHost ("step16_action_step5", 6.0f);
    pumpUpdates();

    EXPECT_EQ (litBehaviour (5), 6);
    EXPECT_EQ (page.getBehaviourRow().getSelector (4).getButton (6)->getButtonText(), "<");
    EXPECT_EQ (counter.valueChanges, 1); // the host's own change
    // The single value change above is the host's. A gesture write here would mean that lighting
    // the button had been treated as a user's click and sent back.
    EXPECT_EQ (counter.gestureWrites, 0);
    EXPECT_FLOAT_EQ (valueOf ("step16_action_step5"), 6.0f);
}

TEST_F (Step16Page, BehavioursChangedWhileHiddenShowWhenThePageIsShownAgain)
{
    pumpUpdates();
    page.setEnabled (false);
    page.setVisible (false);

    // As a preset load would while another engine's page shows.
    setFromHost ("step16_action_step1", 7.0f);
    setFromHost ("step16_action_step16", 2.0f);
    pumpUpdates();

    // Enabling comes before the refresh because JUCE ignores a triggered click on a disabled
    // button, and the selectors would keep their old lights.
    page.setEnabled (true);
    page.setVisible (true);
    page.refreshSelectors();
    pumpUpdates();

    EXPECT_EQ (litBehaviour (1), 7);
    EXPECT_EQ (litBehaviour (16), 2);
    // Step 2 was not touched, so it shows that the refresh reads each step's own value.
    EXPECT_EQ (litBehaviour (2), 0);
    EXPECT_FLOAT_EQ (valueOf ("step16_action_step1"), 7.0f);
}

TEST_F (Step16Page, ReStartAndReSyncAreOffAgainAfterEachClickWithTheParameterAtZero)
{
    expectMomentaryButtonsActOncePerPress();
    expectRestartAndResyncJoined (true);
}

TEST_F (Step16Page, LedsFollowThePositionAndGoOffWhenStopped)
{
    auto& leds = page.getLedRow();
    // Returns the lit cells counted from 0. A cell that is not lit must have one of two colours:
    // the one it carries before any position arrives, or offColour once the lights have been
    // driven. Anything else fails.
    auto litCells = [&leds]
    {
        std::set<int> lit;
        for (int i = 0; i < 16; ++i)
        {
            const auto colour = leds.getCell (i).findColour (juce::Label::textColourId);
            if (colour == leds.onColour)
                lit.insert (i);
            else
                EXPECT_TRUE (colour == leds.offColour || colour.getARGB() == 0x3F25B7C0u) << i;
        }
        return lit;
    };

    EXPECT_EQ (leds.onColour.getARGB(), 0xFF49C3CAu);
    EXPECT_EQ (leds.getCell (0).findColour (juce::Label::textColourId).getARGB(), 0x3F25B7C0u);

    // Stopped: every LED off at once.
    expectLightsFollow<std::set<int>> (position, { { 4, { 4 } }, { 5, { 5 } }, { -1, {} } }, litCells);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (leds.getCell (i).findColour (juce::Label::textColourId), leds.offColour);

    // The next step lights exactly one; beyond the last step, the last LED.
    expectLightsFollow<std::set<int>> (position, { { 0, { 0 } }, { 40, { 15 } } }, litCells);

    // Hidden and disabled: nothing moves until enabled again.
    expectLightsWaitWhileDisabled (page, position, 7, std::set<int> { 15 }, std::set<int> { 7 }, litCells);
}

TEST_F (Step16Page, CommandButtonsSendTheirCommands)
{
    const auto expected = clickEveryCommand ({ "step16_pitch", "step16_oct", "step16_action", "step16_all" });

    EXPECT_EQ (commands.ids, expected);
}

TEST_F (Step16Page, TextsNamesTooltipsAndColours)
{
    const char* captions[] = { "Pitch", "Oct", "Behav", "All" };
    for (int i = 0; i < Page::numCaptions; ++i)
        EXPECT_EQ (page.getCaption (i).getText(), captions[i]);

    const char* boxCaptions[] = { "Start", "Size", "Velo", "Gate", "Repeat Prob" };
    // Component names differ from the visible captions and repeat, so a box cannot be identified
    // by its name alone; the index is what ties the lists together.
    const char* boxNames[] = { "step", "step", "velo", "gate", "gate" };
    for (int i = 0; i < Page::numBoxes; ++i)
    {
        EXPECT_EQ (page.getBoxCaption (i).getText(), boxCaptions[i]);
        EXPECT_EQ (page.getNumberBox (i).getName(), boxNames[i]);
    }
    EXPECT_EQ (page.getNumberBox (Page::repeatBox).getTooltip(),
               "triggered probability of repeated step, this param is for step behav x2, x3, x4");

    auto& selector = page.getBehaviourRow().getSelector (0);
    const char* texts[] = { "x1", "x2", "x3", "x4", "M", "S", "<", "R" };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (selector.getButton (i)->getButtonText(), texts[i]);
        // A shared group id makes JUCE switch off the other siblings when one button goes on,
        // which keeps one behaviour lit per step.
        EXPECT_EQ (selector.getButton (i)->getRadioGroupId(), 1008);
        EXPECT_EQ (selector.getButton (i)->getComponentID(), "step16_action_step1");
    }
    EXPECT_EQ (selector.getButton (6)->getTooltip(), "step behavior : change running direction backward");
    // The connected edges follow the grid: button 3 is at the bottom of the left column, with
    // neighbours above and to the right, and button 7 is at the bottom of the right column.
    EXPECT_TRUE (selector.getButton (3)->isConnectedOnRight() && selector.getButton (3)->isConnectedOnTop());
    EXPECT_FALSE (selector.getButton (3)->isConnectedOnLeft() || selector.getButton (3)->isConnectedOnBottom());
    EXPECT_TRUE (selector.getButton (7)->isConnectedOnLeft() && selector.getButton (7)->isConnectedOnTop());
    EXPECT_EQ (selector.getHiddenSlider().getName(), "Seq Dir");
    // With no component id the hidden slider stays out of the id comparison; the step's id is
    // carried by its buttons.
    EXPECT_TRUE (selector.getHiddenSlider().getComponentID().isEmpty());

    EXPECT_EQ (page.getKnobRow().getUnit (11).getKnob().getName(), "12");
    EXPECT_EQ (page.getLockRow().getCell (0).findColour (juce::TextButton::textColourOnId).getARGB(), 0xFF49C3CAu);
    EXPECT_EQ (page.getRestartButton().findColour (juce::TextButton::buttonOnColourId).getARGB(), 0xFF41C0C8u);
    EXPECT_EQ (page.getCaption (0).findColour (juce::Label::textColourId).getARGB(), 0xBF25B7C0u);
    EXPECT_EQ (page.getBoxCaption (0).findColour (juce::Label::backgroundColourId).getARGB(), 0x9125B7C0u);
}

//==============================================================================
// Offscreen pictures of the page, for a person to look at.
TEST_F (Step16Page, RendersAtTheDefaultWindowSizeAndLarger)
{
    setFromHost ({ { "step16_pitch_step1", 3.0f }, { "step16_pitch_step5", 12.0f }, { "step16_oct_step2", 4.0f },
                   { "step16_action_step3", 6.0f }, { "step16_action_step4", 2.0f }, { "step16_lock_step6", 1.0f },
                   { "step16_size", 11.0f } });
    // The position counts from 0, so 2 lights the LED of step 3.
    moveTo (2);

    renderAt ({ 0, 0, 884, 224 }, "step16-page-884x224", 2);

    const auto large = renderAt ({ 0, 0, 1000, 300 }, "step16-page-1000x300");

    // The running step's LED (step 3) is lit, step 6's is not.
    const auto on = page.getLedRow().onColour;
    // Samples the cell with 4 px trimmed from each side: x = 219 + 2 * 47 + 4 = 317, width 47 - 8
    // = 39. That is 39 * 5 = 195 pixels, so the limit of 150 leaves room for softened edges.
    EXPECT_GT (countPixelsNear (large, { 219 + 2 * 47 + 4, 20, 39, 5 }, on, 12), 150);
    EXPECT_EQ (countPixelsNear (large, { 219 + 5 * 47 + 4, 20, 39, 5 }, on, 12), 0);
}

//==============================================================================
// The page inside the page frame, on the processor's shared Values.
TEST_F (SeqPanelTest, Step16PageInTheFrameFollowsChangesMadeWhileHiddenAndTheRootAndScale)
{
    FrameOnProcessor onProcessor (*this);
    auto& frame = onProcessor.frame;
    pumpUpdates(); // the Acid page shows
    // The page is built before the changes below, so it really holds outdated lights; one built
    // only on showing could simply read the new values.
    onProcessor.buildHidden (3);

    // A preset load while the Acid page shows: the behaviour rows' clicks are dropped.
    setFromHost ("step16_action_step2", 5.0f);
    setFromHost ("step16_action_step9", 3.0f);
    setFromHost ("step16_pitch_step1", 4.0f);
    pumpUpdates();
    auto& behaviours = frame.step16Page->getBehaviourRow();
    // Confirms the stale state: step 2's parameter is already 5, yet its first button is still
    // lit. Otherwise the checks after the switch would prove nothing.
    EXPECT_TRUE (behaviours.getSelector (1).getButton (0)->getToggleState());

    ParameterWriteCounter counter (state(), "step16_action_step2");
    // Switching the type must bring the selectors up to date by itself; no refresh is called here,
    // unlike in the page's own test.
    frame.setSeqType (3);
    pumpUpdates();

    EXPECT_TRUE (behaviours.getSelector (1).getButton (5)->getToggleState());
    EXPECT_FALSE (behaviours.getSelector (1).getButton (0)->getToggleState());
    EXPECT_TRUE (behaviours.getSelector (8).getButton (3)->getToggleState());
    // The counter was created after the host's changes, so even one change would mean that
    // catching up had written to the parameter.
    EXPECT_EQ (counter.valueChanges, 0);
    EXPECT_EQ (frame.step16Page->getBounds(), juce::Rectangle<int> (1, 1, 884, 224));

    // Root E with root transposition on: pitch 4 plays G#.
    setFromHost ("global_root", 4.0f);
    setFromHost ("roottransp_onoff", 1.0f);
    processor->flushDisplayUpdate();
    pumpUpdates();
    // Counting semitones from C as 0, root 4 plus pitch 4 is 8, G#. Step 2's pitch was never set
    // and stays at 0, so its label below shows the root itself, E.
    EXPECT_EQ (frame.step16Page->getKnobRow().getUnit (0).getNoteLabel().getText(), "G#");
    EXPECT_EQ (frame.step16Page->getKnobRow().getUnit (1).getNoteLabel().getText(), "E");
}
