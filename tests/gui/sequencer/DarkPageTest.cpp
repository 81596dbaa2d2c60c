/*
 * Builds the dark sequencer page, sixteen step units in two blocks of eight beside a column of
 * common controls, and checks layout, ids, texts, commands and the LEDs that follow the playing
 * position. Note names are tested on a bare step unit, because they depend on knob value, knob
 * range and root offset together. Some tests count parameter writes: a click must write once as a
 * gesture, and a host change must light the right button without being written back. A disabled
 * page leaves its lights as they were and must catch up once it is enabled.
 */
#include "SeqPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqPanel_DarkSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"
#include "processor/ParameterTable.h"

#include <map>
#include <set>

using namespace orvanta::test;

namespace
{
using R = juce::Rectangle<int>;
using Dark = Orvanta_SeqPanel_DarkSeq;

class DarkPage : public SeqPageTestAt<Orvanta_SeqPanel_DarkSeq, 1102, 279, true>
{
protected:
    // Returns a list, not a single index, so that two LEDs lit at once would fail a comparison.
    std::vector<int> litLeds()
    {
        std::vector<int> lit;
        for (int i = 0; i < Dark::numSteps; ++i)
            if (page.getStepUnit (i).isLedOn())
                lit.push_back (i);
        return lit;
    }
};

//==============================================================================

PageParts partsOf (Dark& p)
{
    // The groups appear once per block, so the printed names add 1 or 2 to keep them apart; All
    // exists once. On screen the labels lack that digit.
    const PageParts::Names groups {
        { "Pitch 1", Dark::pitch1Group },   { "Button1 1", Dark::button1Group1 }, { "Button2 1", Dark::button2Group1 },
        { "Pitch 2", Dark::pitch2Group },   { "Button1 2", Dark::button1Group2 }, { "Button2 2", Dark::button2Group2 },
        { "All", Dark::allGroup } };
    const PageParts::Names captions {
        { "Direction 1-8", Dark::direction1Caption }, { "Direction 9-16", Dark::direction2Caption },
        { "Transp 1-8", Dark::transp1Caption },       { "Transp 9-16", Dark::transp2Caption },
        { "Velo", Dark::veloCaption },                { "Gate", Dark::gateCaption },
        { "Knob Range", Dark::knobRangeCaption } };

    // Each prefix is joined to a name, so the table in the layout test must spell parts like
    // "label Pitch 1" or "step 9". Step names count from 1 while getStepUnit counts from 0.
    // Captions are listed by their bare names.
    return PageParts()
        .areas ({ { "top block", &p.topBlock }, { "bottom block", &p.bottomBlock }, { "left column", &p.leftColumn } })
        .children ({ { "ReStart", &p.getRestartButton() },       { "ReSync", &p.getResyncButton() },
                     { "velo box", &p.getVeloBox() },            { "gate box", &p.getGateBox() },
                     { "knob range row", &p.getKnobRangeRow() }, { "direction 1", &p.getDirectionRow (0) },
                     { "direction 2", &p.getDirectionRow (1) },  { "transp 1", &p.getTranspRow (0) },
                     { "transp 2", &p.getTranspRow (1) },        { "<", &p.getShiftLeft() },
                     { ">", &p.getShiftRight() } })
        .numbered ("step ", Dark::numSteps, p, &Dark::getStepUnit)
        .group ("label ", groups, p, &Dark::getGroupLabel)
        .group ("pair ", groups, p, &Dark::getRandomiseClearPair)
        .group ("", captions, p, &Dark::getCaption);
}
} // namespace

// 1102 x 279: m = 6, inner (6, 6, 1090, 267); blocks 818 x 131 from x 278;
// step cells 79 wide at a pitch of 88 from x 382; in the left column t = 17,
// u = 244, captions 114 x 19, selectors 112 x 20, gaps 10 and 15.
TEST_F (DarkPage, LaysOutEveryPartAt1102x279)
{
    // Five of the sixteen steps stand for the rest. Steps 1 and 2 fix the pitch at 470 - 382 = 88,
    // step 8 ends the row at 382 + 7 x 88 = 998, and steps 9 and 16 show the same columns 136
    // lower. The labels and pairs of the second block are 136 lower as well, for example 20 and
    // 156.
    const PagePart parts[] = {
        { "top block", { 278, 6, 818, 131 } },     { "bottom block", { 278, 142, 818, 131 } },
        { "left column", { 6, 6, 266, 267 } },     { "step 1", { 382, 17, 79, 109 } },
        { "step 2", { 470, 17, 79, 109 } },        { "step 8", { 998, 17, 79, 109 } },
        { "step 9", { 382, 153, 79, 109 } },       { "step 16", { 998, 153, 79, 109 } },
        { "Direction 1-8", { 17, 20, 114, 19 } },  { "Direction 9-16", { 147, 20, 114, 19 } },
        { "direction 1", { 18, 50, 112, 20 } },    { "direction 2", { 148, 50, 112, 20 } },
        { "Transp 1-8", { 17, 85, 114, 19 } },     { "Transp 9-16", { 147, 85, 114, 19 } },
        { "transp 1", { 18, 114, 112, 20 } },      { "transp 2", { 148, 114, 112, 20 } },
        { "Velo", { 17, 149, 114, 19 } },          { "Gate", { 147, 149, 114, 19 } },
        { "velo box", { 29, 178, 90, 14 } },       { "gate box", { 159, 178, 90, 14 } },
        { "Knob Range", { 17, 205, 177, 19 } },    { "knob range row", { 20, 234, 171, 25 } },
        { "ReStart", { 205, 208, 56, 24 } },       { "ReSync", { 205, 232, 56, 24 } },
        { "label Pitch 1", { 284, 20, 55, 17 } },  { "pair Pitch 1", { 340, 21, 31, 15 } },
        { "label Button1 1", { 284, 53, 55, 17 } }, { "pair Button1 1", { 340, 54, 31, 15 } },
        { "label Button2 1", { 284, 75, 55, 17 } }, { "pair Button2 1", { 340, 76, 31, 15 } },
        { "label Pitch 2", { 284, 156, 55, 17 } }, { "pair Pitch 2", { 340, 157, 31, 15 } },
        { "label Button1 2", { 284, 189, 55, 17 } }, { "pair Button1 2", { 340, 190, 31, 15 } },
        { "label Button2 2", { 284, 211, 55, 17 } }, { "pair Button2 2", { 340, 212, 31, 15 } },
        { "label All", { 284, 105, 55, 17 } },     { "pair All", { 340, 106, 31, 15 } },
        { "<", { 301, 241, 27, 15 } },             { ">", { 328, 241, 27, 15 } },
    };

    partsOf (page).expectAt (parts);

    EXPECT_EQ (page.extraArea1, page.getShiftLeft().getBounds());
    EXPECT_EQ (page.extraArea2, page.getShiftRight().getBounds());

    // Inside a 79 x 109 step unit: knob (25, 0, 54, 42), note label
    // (32, 44, 40, 10), button columns from y 61, step number (1, 36, 27, 18),
    // LED square 19 at (1, 1); the stacked buttons are 15 high from y 2.
    auto& unit = page.getStepUnit (4);
    // Bounds are relative to the unit, not the page, so its place on the page does not enter into
    // them.
    EXPECT_EQ (unit.getKnob().getBounds(), R (25, 0, 54, 42));
    EXPECT_EQ (unit.getNoteLabel().getBounds(), R (32, 44, 40, 10));
    EXPECT_EQ (unit.getButton1Row().getBounds(), R (1, 61, 38, 48));
    EXPECT_EQ (unit.getButton2Row().getBounds(), R (39, 61, 38, 48));
    EXPECT_EQ (unit.getStepNumberLabel().getBounds(), R (1, 36, 27, 18));
    EXPECT_EQ (unit.getLedLabel().getBounds(), R (1, 1, 19, 19));
    // Relative to the column. Three buttons of 15 fill 45 of its 48 pixels, at y 2, 17 and 32.
    EXPECT_EQ (unit.getButton1Row().getButton (0)->getBounds(), R (0, 2, 38, 15));
    EXPECT_EQ (unit.getButton1Row().getButton (1)->getBounds(), R (0, 17, 38, 15));
    EXPECT_EQ (unit.getButton1Row().getButton (2)->getBounds(), R (0, 32, 38, 15));

    // Selector rows: three buttons of trunc (0.32 x 112) = 35 around the
    // centre; five knob-range buttons of trunc (0.199 x 171) = 34.
    auto& transp = page.getTranspRow (1);
    // Three buttons take 105 of 112 pixels. The 7 left over fall as 4 before the first and 3 after
    // the last, which ends at 109.
    EXPECT_EQ (transp.getButton (0)->getBounds(), R (4, 0, 35, 20));
    EXPECT_EQ (transp.getButton (1)->getBounds(), R (39, 0, 35, 20));
    EXPECT_EQ (transp.getButton (2)->getBounds(), R (74, 0, 35, 20));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (page.getKnobRangeRow().getButton (i)->getBounds(), R (i * 34, 0, 34, 25)) << i;
}

//==============================================================================
namespace
{
// One row of the note table: knobRange is the index of the range button, so 0 means 1oct, and
// noteOffset is the root, where -1 and 0 both name from C.
struct NoteCase
{
    int knobRange;
    int knobValue;
    int noteOffset;
    const char* expected;
};

class DarkNoteNames : public ::testing::TestWithParam<NoteCase> {};
} // namespace

TEST_P (DarkNoteNames, KnobRangeScalesTheKnobBeforeTheNoteIsNamed)
{
    const auto& c = GetParam();
    juce::Value range (juce::var (c.knobRange));
    WymDarkSeq_StepUnit unit;
    unit.setKnobRangeValue (range);
    unit.setNoteOffset (c.noteOffset);
    // The range has to come first, because a JUCE slider clamps new values to its current range,
    // and 60 would be cut.
    unit.getKnob().setRange (0.0, 60.0, 1.0);
    unit.getKnob().setValue (c.knobValue, juce::dontSendNotification);
    // Called directly so the label is renamed at once, without a running message loop.
    unit.handleAsyncUpdate();

    EXPECT_EQ (unit.getNoteLabel().getText(), c.expected);
}

// A range of n octaves spans 12n - 1 semitones, and the note is value x span / 59 with the
// fraction dropped: 30 x 11 / 59 = 5.59 gives 5, an F, where rounding would give F#. Dividing by
// 59 while the knob reaches 60 lets 5oct top out at 60, a C again, whereas the shorter ranges lose
// the fraction at the top and end on B. The root is added afterwards: 26 + 3 = 29, which is 5
// above 24, an F.
INSTANTIATE_TEST_SUITE_P (
    RangesAndValues, DarkNoteNames,
    ::testing::Values (NoteCase { 0, 0, -1, "C" },   // 1oct reaches 11 semitones
                       NoteCase { 0, 30, -1, "F" },  // 330 / 59 = 5
                       NoteCase { 0, 59, -1, "B" },
                       NoteCase { 0, 60, -1, "B" },
                       NoteCase { 4, 60, -1, "C" },  // 5oct reaches 59: 60 semitones at the top
                       NoteCase { 4, 1, -1, "C#" },
                       NoteCase { 4, 30, -1, "F#" },
                       NoteCase { 4, 59, -1, "B" },
                       NoteCase { 2, 45, -1, "D" },  // 3oct: 45 x 35 / 59 = 26
                       NoteCase { 2, 45, 3, "F" },   // root D#: 29
                       NoteCase { 1, 60, 0, "B" },   // 2oct: 60 x 23 / 59 = 23
                       NoteCase { 7, 60, -1, "C" },  // a range above 4 reads 4
                       NoteCase { -3, 30, -1, "F" })); // below 0 reads 0

TEST (DarkStepUnit, KnobRangeThatIsNotANumberReadsAsOneOctave)
{
    // Text without a leading number converts to the integer 0 in a juce var, which is also the
    // index of 1oct, so 30 names F as in the table.
    juce::Value range (juce::var ("wide"));
    WymDarkSeq_StepUnit unit;
    unit.setKnobRangeValue (range);
    unit.getKnob().setRange (0.0, 60.0, 1.0);
    unit.getKnob().setValue (30.0, juce::dontSendNotification);
    unit.handleAsyncUpdate();
    EXPECT_EQ (unit.getKnobRange(), 0);
    EXPECT_EQ (unit.getNoteLabel().getText(), "F");
}

TEST_F (DarkPage, ChangingTheKnobRangeRenamesTheNotesAndLeavesTheKnobs)
{
    setFromHost ("dark_pitch_step3", 30.0f);
    setFromHost ("dark_pitch_step4", 59.0f);
    pumpUpdates();
    // At the default 1oct, 30 scales to 5 (F) and 59 to 11 (B).
    EXPECT_EQ (page.getStepUnit (2).getNoteLabel().getText(), "F");
    EXPECT_EQ (page.getStepUnit (3).getNoteLabel().getText(), "B");

    setFromHost ("dark_knobrange", 4.0f);
    pumpUpdates();
    // At 5oct the values stay as they are: 30 is 6 above two octaves, so F#, and 59 is 11 above
    // four, so B again.
    EXPECT_EQ (page.getStepUnit (2).getNoteLabel().getText(), "F#");
    EXPECT_EQ (page.getStepUnit (3).getNoteLabel().getText(), "B");
    // The range changes only how a value is named; the knob itself must not move.
    EXPECT_DOUBLE_EQ (page.getStepUnit (2).getKnob().getValue(), 30.0);
    EXPECT_EQ (litButton (page.getKnobRangeRow()), 4);
}

//==============================================================================
TEST_F (DarkPage, ClickOnSkipOfStepFiveWritesTwoAsOneChange)
{
    ParameterWriteCounter writes (state(), "dark_button1_step5");
    // Empties the history so that the single transaction counted below comes from the click.
    clearUndo();

    page.getStepUnit (4).getButton1Row().getButton (2)->triggerClick();
    pumpUpdates();

    EXPECT_FLOAT_EQ (valueOf ("dark_button1_step5"), 2.0f);
    EXPECT_EQ (writes.gestureWrites, 1);
    EXPECT_EQ (undoTransactions(), 1);
    // The neighbours must stay at 0: the same column one step earlier, and the other column of the
    // same step.
    EXPECT_FLOAT_EQ (valueOf ("dark_button1_step4"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf ("dark_button2_step5"), 0.0f);
    EXPECT_EQ (litButton (page.getStepUnit (4).getButton1Row()), 2);
}

TEST_F (DarkPage, AutomatedJumpOnStepTwelveLightsJumpWithOneWrite)
{
    auto& row = page.getStepUnit (11).getButton2Row();
    EXPECT_EQ (litButton (row), 0);

    // Created before the host's change, so the one value change it counts is that change itself. A
    // second would mean that the row wrote the value back when it lit Jump.
    ParameterWriteCounter writes (state(), "dark_button2_step12");
    setFromHost ("dark_button2_step12", 1.0f);
    pumpUpdates();

    EXPECT_EQ (litButton (row), 1);
    EXPECT_EQ (row.getButton (1)->getButtonText(), "Jump");
    EXPECT_EQ (writes.valueChanges, 1);
    EXPECT_EQ (writes.gestureWrites, 0);
    EXPECT_FLOAT_EQ (valueOf ("dark_button2_step12"), 1.0f);
}

TEST_F (DarkPage, AClickWritesItsButtonsIndexWhateverTheRowShows)
{
    auto& row = page.getStepUnit (0).getButton2Row();
    // Replaces the texts to show that the written value comes from the button's index, not from
    // its label.
    row.setButtonTexts ({ "x", "y", "z" });
    EXPECT_EQ (row.getButton (1)->getRadioGroupId(), WymDarkSeq_StepButton::contJumpStopGroup);

    row.getButton (2)->triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("dark_button2_step1"), 2.0f);
}

TEST_F (DarkPage, StepButtonColumnsCarryTheirGroupsEdgesAndTooltips)
{
    auto& unit = page.getStepUnit (6);
    auto& first = unit.getButton1Row();
    auto& second = unit.getButton2Row();

    EXPECT_EQ (first.getButton (0)->getButtonText(), "On");
    EXPECT_EQ (first.getButton (2)->getButtonText(), "Skip");
    EXPECT_EQ (second.getButton (0)->getButtonText(), "Cont");
    EXPECT_EQ (first.getButton (1)->getRadioGroupId(), 1003);
    EXPECT_EQ (second.getButton (1)->getRadioGroupId(), 1004);
    auto* on = first.getButton (0);
    // The two columns form a block of 3 rows by 2. On sits top left, so it joins its neighbours to
    // the right and below; Stop sits bottom right and joins to the left and above.
    EXPECT_TRUE (on->isConnectedOnRight() && on->isConnectedOnBottom());
    EXPECT_FALSE (on->isConnectedOnLeft() || on->isConnectedOnTop());
    auto* stop = second.getButton (2);
    EXPECT_TRUE (stop->isConnectedOnLeft() && stop->isConnectedOnTop());
    EXPECT_FALSE (stop->isConnectedOnRight() || stop->isConnectedOnBottom());
    EXPECT_EQ (first.getButton (2)->getTooltip(), "this step will be skipped");
    EXPECT_EQ (second.getButton (2)->getTooltip(), "sequencer will stop running here");
    // Unit 6 is step 7. The buttons and the row's hidden slider carry parameter ids that end in
    // the one-based step.
    EXPECT_EQ (first.getButton (0)->getComponentID(), "dark_button1_step7");
    EXPECT_EQ (second.getHiddenSlider().getComponentID(), "dark_button2_step7");
    EXPECT_EQ (first.getButton (0)->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (unit.getStepNumberLabel().getText(), "7");
    EXPECT_EQ (unit.getKnob().getName(), "0");
    EXPECT_EQ (unit.getKnob().getTooltip(), "pitch value of this step");
    EXPECT_EQ (page.getKnobRangeRow().getButton (3)->getName(), "knobrange");
    EXPECT_EQ (page.getKnobRangeRow().getButton (3)->getButtonText(), "4oct");
    EXPECT_EQ (page.getDirectionRow (0).getButton (2)->getTooltip(), "running direction : random,   e.g. 7>1>5>4...");
    // Transpose starts at its default 1 ("0").
    EXPECT_EQ (litButton (page.getTranspRow (0)), 1);
}

TEST_F (DarkPage, ChangeWhileAnotherPageShowsAppearsWhenTheDarkPageIsShown)
{
    FrameOnProcessor onProcessor (*this, { 0, 0, 1104, 281 });
    auto& frame = onProcessor.frame;
    frame.handleUpdateNowIfNeeded(); // Acid shown
    onProcessor.buildHidden (1);     // Dark built, hidden and disabled
    auto& dark = *frame.darkPage;
    ASSERT_FALSE (dark.isEnabled());

    ParameterWriteCounter writes (state(), "dark_transp2");
    setFromHost ("dark_transp2", 2.0f);
    setFromHost ("dark_button1_step9", 1.0f);
    pumpUpdates();
    // The clicks that would follow were dropped while disabled.
    EXPECT_EQ (litButton (dark.getTranspRow (1)), 1);

    // The frame switches pages in a deferred update, so that update is run at once; the pump after
    // it lets the newly enabled page refresh its own rows.
    frame.setSeqType (1);
    frame.handleUpdateNowIfNeeded();
    pumpUpdates();

    EXPECT_EQ (litButton (dark.getTranspRow (1)), 2);
    EXPECT_EQ (litButton (dark.getStepUnit (8).getButton1Row()), 1);
    EXPECT_EQ (litButton (dark.getTranspRow (0)), 1);
    // Still one change, counted since before the switch: catching up must light the buttons
    // without writing the value back.
    EXPECT_EQ (writes.valueChanges, 1);
    EXPECT_FLOAT_EQ (valueOf ("dark_transp2"), 2.0f);
}

//==============================================================================
TEST_F (DarkPage, LedsFollowThePositionAndGoOffWhenStopped)
{
    using Leds = std::vector<int>;
    const auto lit = [this] { return litLeds(); };
    const auto firstLedColour = [this]
    { return page.getStepUnit (0).getLedLabel().findColour (juce::Label::textColourId).getARGB(); };

    EXPECT_EQ (litLeds(), Leds {});

    expectLightsFollow<Leds> (position, { { 0, { 0 } } }, lit);
    // Full alpha while lit; after the position moves on, the same colour falls to alpha 0x19,
    // about a tenth.
    EXPECT_EQ (firstLedColour(), 0xFF25B7C0u);

    expectLightsFollow<Leds> (position, { { 9, { 9 } } }, lit);
    EXPECT_EQ (firstLedColour(), 0x1925B7C0u);

    // 31 lies beyond the sixteen steps and lights the last, index 15. A position of -1 lights
    // nothing.
    expectLightsFollow<Leds> (position, { { 31, { 15 } }, { -1, {} } }, lit);
    // The last lit index is kept after the LEDs have gone off, so it cannot be used to tell
    // whether the sequencer runs.
    EXPECT_EQ (page.getLitStep(), 15);

    expectLightsFollow<Leds> (position, { { 0, { 0 } } }, lit);
}

TEST_F (DarkPage, LedsIgnoreThePositionWhileDisabledAndCatchUpWhenEnabled)
{
    moveTo (3);
    expectLightsWaitWhileDisabled (page, position, 6, std::vector<int> { 3 }, std::vector<int> { 6 },
                                   [this] { return litLeds(); });
}

//==============================================================================
TEST_F (DarkPage, CarriesEveryDarkParameterIdAndItsCommandIds)
{
    const auto found = componentIdsBelow (page);
    const auto expected = pageIds (processor->getParameterTable(), ParameterTable::darkFirst, ParameterTable::darkLast,
                                   { "dark_pitch1", "dark_button1_1", "dark_button2_1", "dark_pitch2",
                                     "dark_button1_2", "dark_button2_2", "dark_all" });

    EXPECT_EQ (found, expected);
    // The 57 parameters are 16 knobs, 32 step-button columns, 7 common controls with sliders, and
    // two more without. The 16 commands are randomise and clear for seven groups, plus two shifts.
    EXPECT_EQ (expected.size(), 57u + 16u);
}

TEST_F (DarkPage, EveryBoundSliderMovesItsParameterAndFollowsIt)
{
    int checked = 0;

    for (auto* c : allDescendants (page))
    {
        const auto id = c->getComponentID();
        // Buttons carry parameter ids too, so the cast keeps sliders only, including the hidden
        // ones behind the button rows; the lookup then drops sliders whose id names no parameter.
        auto* slider = dynamic_cast<juce::Slider*> (c);
        if (slider == nullptr || state().getParameter (id) == nullptr)
            continue;

        expectSliderFollowsItsParameter (*slider, id);
        ++checked;
    }

    // 16 knobs, 32 step-button columns, 2 direction and 2 transpose rows,
    // the knob-range row, velocity and gate.
    EXPECT_EQ (checked, 16 + 32 + 2 + 2 + 1 + 2);
}

TEST_F (DarkPage, CommandButtonsSendTheirCommands)
{
    const auto expected = clickEveryCommand ({ "dark_pitch1", "dark_button1_1", "dark_button2_1", "dark_pitch2",
                                               "dark_button1_2", "dark_button2_2", "dark_all" });

    EXPECT_EQ (commands.ids, expected);
}

TEST_F (DarkPage, ReStartAndReSyncActOncePerPressAndGoOff)
{
    expectMomentaryButtonsActOncePerPress();

    EXPECT_EQ (page.getRestartButton().getButtonText(), "ReStart");
    EXPECT_EQ (page.getResyncButton().getTooltip(), "force this sequencer to sync to host's song position");
}

TEST_F (DarkPage, CaptionsLabelsAndBoxesCarryTheirTexts)
{
    // Must follow the order of the caption constants and hold numCaptions entries, since the loop
    // reads it by index without a bounds check.
    const char* captions[] = { "Direction 1-8", "Direction 9-16", "Transp 1-8", "Transp 9-16", "Velo", "Gate",
                               "Knob Range" };
    for (int i = 0; i < Dark::numCaptions; ++i)
        EXPECT_EQ (page.getCaption (i).getText(), captions[i]);

    const char* labels[] = { "Pitch", "Button1", "Button2", "Pitch", "Button1", "Button2", "All" };
    for (int i = 0; i < Dark::numGroups; ++i)
        EXPECT_EQ (page.getGroupLabel (i).getText(), labels[i]);

    EXPECT_EQ (page.getVeloBox().getName(), "velo");
    EXPECT_EQ (page.getGateBox().getName(), "gate");
    EXPECT_EQ (page.getVeloBox().getTooltip(), "velocity value");
    EXPECT_EQ (page.getCaption (0).findColour (juce::Label::backgroundColourId).getARGB(), 0x9125B7C0u);
    EXPECT_EQ (page.getGroupLabel (0).findColour (juce::Label::textColourId).getARGB(), 0xBF25B7C0u);
    EXPECT_EQ (page.getKnobUnits().size(), 16);
    EXPECT_EQ (page.getKnobUnits()[9], &page.getStepUnit (9));
}

//==============================================================================
// Offscreen pictures of the page, for a person to look at.
TEST_F (DarkPage, RendersAtItsUsualSizeAndInTheDefaultWindow)
{
    setFromHost ({ { "dark_pitch_step1", 12.0f }, { "dark_pitch_step2", 40.0f }, { "dark_pitch_step10", 60.0f },
                   { "dark_button1_step3", 1.0f }, { "dark_button1_step4", 2.0f }, { "dark_button2_step8", 1.0f },
                   { "dark_button2_step12", 2.0f }, { "dark_direction2", 2.0f }, { "dark_knobrange", 2.0f } });
    moveTo (4);

    const auto usual = renderAt (page.getBounds(), "dark-page-1102x279");

    // The running step's LED (step 5, top left of its unit) is lit.
    const auto led = page.getStepUnit (4).getBounds().getTopLeft();
    // A 21-pixel square holds the 19-pixel LED, which starts at 1, 1, with a pixel to spare on
    // each side.
    EXPECT_GT (countPixelsNear (usual, R (led.x, led.y, 21, 21), Orvanta_Palette::seqAccentColour(), 30), 10);
    const auto dark = page.getStepUnit (5).getBounds().getTopLeft();
    // An unlit LED keeps only a faint tint, too far from the accent colour to count, hence exactly
    // 0.
    EXPECT_EQ (countPixelsNear (usual, R (dark.x, dark.y, 21, 21), Orvanta_Palette::seqAccentColour(), 30), 0);

    renderAt ({ 0, 0, 884, 224 }, "dark-page-884x224", 2);
}
