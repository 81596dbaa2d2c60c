/*
 * Drives the hexa sequencer page through mouse events, host parameter writes and a shared play
 * position, and reads the outcome back from parameters, labels, colours, bounds and rendered
 * pixels. Most tests use a page held at 1000 x 300, and the x values they press, drag or wheel at
 * rest on the column layout that the first test pins. The later tests build a page, a single panel
 * or a whole page frame themselves, because they check what is read in while building, binding or
 * showing. Slider and label indices count from 0, while the ids of the behaviour rows end in
 * numbers from 1, so slider 2 of a row belongs to the id ending in 3.
 */
#include "SeqPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqPanel_HexaSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"
#include "processor/ParameterTable.h"

#include <set>

using namespace orvanta::test;

namespace
{
using Page = Orvanta_SeqPanel_HexaSeq;

// Holds the page at the size that all pixel numbers below are worked out for; another size here
// would shift the columns that the mouse tests aim at.
class HexaPage : public SeqPageTestAt<Orvanta_SeqPanel_HexaSeq, 1000, 300>
{
protected:
    // Indices of the lit knob units.
    std::set<int> litUnits()
    {
        // A unit must show exactly one of its two colours. A third colour is reported as a failure
        // and the unit counts as unlit. EXPECT is used because the ASSERT macros cannot be used in
        // a function that returns a value.
        std::set<int> lit;
        for (int i = 0; i < 7; ++i)
        {
            auto& unit = page.getKnobPanel().getUnit (i);
            const auto colour = unit.getStepLabel().findColour (juce::Label::backgroundColourId);
            if (colour == unit.ledOnColour)
                lit.insert (i);
            else
                EXPECT_EQ (colour, unit.ledOffColour) << "unit " << i;
        }
        return lit;
    }

    // The row used by the mouse tests: five sliders, bound to hexa_stepbehave1 to
    // hexa_stepbehave5, which start at 0.5, so a move either way can be seen.
    WymHexaSeq_MultiSlider& stepBehaviourRow() { return page.getPanel (Page::stepBehave).getMultiSlider(); }
};

// The empty modifier keys mean that no mouse button is held, as when a wheel turns under a resting
// pointer.
juce::MouseEvent wheelEventAt (juce::Component& c, juce::Point<float> p)
{
    return mouseEventAt (c, p, juce::ModifierKeys());
}

juce::MouseWheelDetails wheelUp()
{
    // The braces zero all other fields, so that only the vertical movement counts; a positive
    // deltaY is a turn upwards.
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    return wheel;
}
} // namespace

TEST_F (HexaPage, LayoutAt1000x300)
{
    // The page less 5 px on each side: 1000 - 10 = 990 and 300 - 10 = 290.
    EXPECT_EQ (page.frameArea, juce::Rectangle<int> (5, 5, 990, 290));
    EXPECT_EQ (page.knobColumn, juce::Rectangle<int> (743, 5, 252, 290)); // 990 - 247
    // Ends at 5 + 733 = 738, which leaves 5 px before the knob column at 743.
    EXPECT_EQ (page.behaviourArea, juce::Rectangle<int> (5, 5, 733, 290));
    // The knob column inset by 6 px on each side: 743 + 6 = 749, 252 - 12 = 240 and 290 - 12 =
    // 278.
    EXPECT_EQ (page.getKnobPanel().getBounds(), juce::Rectangle<int> (749, 11, 240, 278));
    EXPECT_EQ (page.getRandomiseClearPair().getBounds(), juce::Rectangle<int> (950, 258, 37, 22));

    // Neighbouring panels are 7 px apart: 14 + 146 + 7 = 167, then 167 + 205 + 7 = 379, and so on.
    // The order must match the page's panel indices.
    const juce::Rectangle<int> panels[] = { { 14, 26, 146, 248 }, { 167, 26, 205, 248 }, { 379, 26, 146, 248 },
                                            { 532, 26, 73, 248 },  { 612, 26, 73, 248 },  { 692, 26, 35, 248 } };
    for (int i = 0; i < Page::numPanels; ++i)
        EXPECT_EQ (page.getPanel (i).getBounds(), panels[i]) << page.getPanel (i).getTitle();

    // The knob hexagon in 240 x 278: squares of 55 around the centres.
    auto& knobs = page.getKnobPanel();
    // Top left corners: unit 0 is in the middle, unit 1 at the top, and the others follow
    // clockwise.
    const juce::Point<int> corners[] = { { 93, 112 }, { 93, 15 }, { 177, 56 }, { 177, 168 },
                                         { 93, 209 }, { 9, 168 }, { 9, 56 } };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (knobs.getUnit (i).getBounds(), juce::Rectangle<int> (corners[i].x, corners[i].y, 55, 55)) << i;
    EXPECT_EQ (knobs.lineThickness, 3.0f);
    // The path runs through the centres of the outer squares, 27.5 px in from their corners: 9 +
    // 27.5 = 36.5 and 15 + 27.5 = 42.5. Its size is the distance between the outermost corners,
    // 177 - 9 = 168 and 209 - 15 = 194.
    EXPECT_EQ (knobs.linePath.getBounds(), juce::Rectangle<float> (36.5f, 42.5f, 168.0f, 194.0f));

    // "Step Behavior" (146 x 248): margin 27, title strip to 0.7 W, five
    // labels 28 wide; its row (144 x 194) has five columns of 28 from x = 2.
    auto& panel = page.getPanel (Page::stepBehave);
    // The height is what remains between title and labels: 248 - 27 - 27 = 194.
    EXPECT_EQ (panel.sliderFrame, juce::Rectangle<int> (1, 27, 144, 194));
    EXPECT_EQ (panel.titleArea, juce::Rectangle<int> (4, 0, 98, 27));
    for (int i = 0; i < 5; ++i)
    {
        // Labels are measured in the panel and sliders in the row. The row starts at x = 1 in the
        // panel, so label x 3 + 28 * i and slider x 2 + 28 * i are the same column.
        EXPECT_EQ (panel.labelAreas[i], juce::Rectangle<int> (3 + 28 * i, 221, 28, 27)) << i;
        EXPECT_EQ (stepBehaviourRow().getSlider (i).getBounds(), juce::Rectangle<int> (2 + 28 * i, 1, 28, 192)) << i;
    }
    EXPECT_EQ (stepBehaviourRow().frameArea, juce::Rectangle<int> (1, 1, 142, 192));

    // "Prob" (35 x 248): the title strip reaches 0.9 W.
    EXPECT_EQ (page.getPanel (Page::prob).titleArea, juce::Rectangle<int> (1, 0, 31, 27));
    EXPECT_EQ (page.getPanel (Page::prob).labelAreas[0], juce::Rectangle<int> (1, 221, 33, 27));
}

TEST_F (HexaPage, CarriesEveryHexaParameterIdAndItsCommandIds)
{
    const auto found = componentIdsBelow (page);
    const auto expected = pageIds (processor->getParameterTable(), ParameterTable::hexaFirst, ParameterTable::hexaLast,
                                   { "hexa_pitch" }, false);

    EXPECT_EQ (found, expected);
    // Pins the count as well, since two sets that both lack an id would still be equal. The 29
    // parameters are 7 knobs and 22 row sliders.
    EXPECT_EQ (expected.size(), 29u + 2u);

    // triggerClick only posts a message, so the commands arrive while pumpUpdates runs, in the
    // order of the clicks.
    page.getRandomiseClearPair().getRandomiseButton().triggerClick();
    page.getRandomiseClearPair().getClearButton().triggerClick();
    pumpUpdates();
    EXPECT_EQ (commands.ids, juce::StringArray ({ "rnd_hexa_pitch", "rst_hexa_pitch" }));
}

TEST_F (HexaPage, EveryBoundSliderMovesItsParameterAndFollowsIt)
{
    int checked = 0;

    for (auto* c : allDescendants (page))
        if (auto* slider = dynamic_cast<juce::Slider*> (c))
        {
            const auto id = slider->getComponentID();
            // Stops the test at an unbound slider, because the check below needs a parameter with
            // this id.
            ASSERT_NE (state().getParameter (id), nullptr) << id;

            expectSliderFollowsItsParameter (*slider, id);
            ++checked;
        }

    // Guards against a search that finds too few sliders and so passes without testing them. The
    // sum is 29, one slider for each parameter of the page.
    EXPECT_EQ (checked, 7 + 5 + 7 + 5 + 2 + 2 + 1);
}

//==============================================================================
struct ColumnCase
{
    // Pixel position in the row; it may lie outside the row on either side.
    int x;
    int slider;
};

class HexaColumns : public HexaPage, public ::testing::WithParamInterface<ColumnCase> {};

// The "Step Behavior" row, 144 px wide: columns of 28 from x = 2, right
// edges 30, 58, 86, 114 and 142; a column holds the pixels from its left
// edge up to, not including, its right edge.
TEST_P (HexaColumns, APressEditsTheSliderOfItsColumn)
{
    const auto c = GetParam();
    auto& row = stepBehaviourRow();
    // Positions beyond the columns go to the nearest end: -40 gives slider 0 and 900 gives slider
    // 4.
    EXPECT_EQ (row.sliderIndexAt (c.x), c.slider);

    // A press at the top sets that slider to its maximum, and only it.
    ParameterWriteCounter counter (state(), "hexa_stepbehave" + juce::String (c.slider + 1));
    // The height y = 0 is the top of the row and stands for the full value 1.0; the other four
    // sliders must keep their 0.5.
    row.mouseDown (mouseEventAt (row, { static_cast<float> (c.x), 0.0f }));
    row.mouseUp (mouseEventAt (row, { static_cast<float> (c.x), 0.0f }, juce::ModifierKeys()));

    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (valueOf ("hexa_stepbehave" + juce::String (i + 1)), i == c.slider ? 1.0f : 0.5f) << i;
    // Press and release together write the parameter once, so the release must not write the value
    // again.
    EXPECT_EQ (counter.gestureWrites, 1);
}

// The cases sit on both sides of the column edges: 57 is still slider 1 and 58 is already slider
// 2. Test names may hold only letters, digits and underscores, so 100 is added to keep the minus
// sign out: -40 becomes "x60".
INSTANTIATE_TEST_SUITE_P (Positions, HexaColumns,
                          ::testing::Values (ColumnCase { -40, 0 }, ColumnCase { 0, 0 }, ColumnCase { 2, 0 },
                                             ColumnCase { 29, 0 }, ColumnCase { 30, 1 }, ColumnCase { 31, 1 },
                                             ColumnCase { 57, 1 }, ColumnCase { 58, 2 }, ColumnCase { 59, 2 },
                                             ColumnCase { 100, 3 }, ColumnCase { 113, 3 }, ColumnCase { 114, 4 },
                                             ColumnCase { 141, 4 }, ColumnCase { 142, 4 }, ColumnCase { 143, 4 },
                                             ColumnCase { 900, 4 }),
                          [] (const auto& info) { return "x" + std::to_string (info.param.x + 100); });

TEST_F (HexaPage, ADragAcrossTheRowSetsEverySliderItPassesAndAReleaseEndsIt)
{
    auto& row = stepBehaviourRow();
    // The lowest pixel of the row, which stands for the value 0.
    const float bottom = static_cast<float> (row.getHeight() - 1);
    // Empties the undo history so that the count further down covers the drag alone.
    clearUndo();

    row.mouseDown (mouseEventAt (row, { 5.0f, bottom }));
    // One point in each remaining column: 40, 70, 90 and 130 fall on sliders 1 to 4. The point at
    // 300 is past the right edge and stays with slider 4.
    for (float x : { 40.0f, 70.0f, 90.0f, 130.0f, 300.0f })
        row.mouseDrag (mouseEventAt (row, { x, bottom }));
    row.mouseUp (mouseEventAt (row, { 300.0f, bottom }, juce::ModifierKeys()));

    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (valueOf ("hexa_stepbehave" + juce::String (i + 1)), 0.0f) << i;

    // Moving without a button edits nothing.
    row.mouseMove (mouseEventAt (row, { 5.0f, 0.0f }, juce::ModifierKeys()));
    EXPECT_FLOAT_EQ (valueOf ("hexa_stepbehave1"), 0.0f);

    // The whole drag is one undo step.
    EXPECT_EQ (undoTransactions(), 1);
    // A single undo must bring back all five sliders, not just the last one passed.
    processor->undo();
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (valueOf ("hexa_stepbehave" + juce::String (i + 1)), 0.5f) << i;
}

TEST_F (HexaPage, TheWheelMovesOnlyTheSliderUnderThePointer)
{
    auto& row = stepBehaviourRow();
    // The position x = 70 lies in the column from 58 to 85, which is slider 2 and so
    // hexa_stepbehave3.
    row.mouseWheelMove (wheelEventAt (row, { 70.0f, 50.0f }), wheelUp());

    // Only the direction is checked; the size of a wheel step is left open.
    EXPECT_GT (valueOf ("hexa_stepbehave3"), 0.5f);
    for (int i : { 1, 2, 4, 5 })
        EXPECT_FLOAT_EQ (valueOf ("hexa_stepbehave" + juce::String (i)), 0.5f) << i;
}

TEST_F (HexaPage, AWheelOverADisabledSliderReturns)
{
    auto& row = stepBehaviourRow();

    // The sliders ignore clicks: the row gets the wheel and passes it on; a
    // disabled slider hands it back to the row.
    page.setEnabled (false);
    // Row and slider each hand the event to the other here. If neither stopped, the calls would
    // nest until the stack ran out, so coming back from this call is itself part of the test.
    row.mouseWheelMove (wheelEventAt (row, { 70.0f, 50.0f }), wheelUp());

    // In MIDI learn the slider gets the wheel itself and hands it to the row.
    page.setCellsInterceptClicks (true);
    auto& slider = row.getSlider (2);
    slider.mouseWheelMove (wheelEventAt (slider, { 5.0f, 50.0f }), wheelUp());

    for (int i = 1; i <= 5; ++i)
        EXPECT_FLOAT_EQ (valueOf ("hexa_stepbehave" + juce::String (i)), 0.5f) << i;

    // Enabled again the wheel works, in learn mode too.
    page.setEnabled (true);
    // Learn mode is still on at this point, so the event again starts at the slider; x = 5 is
    // measured in the slider, not in the row.
    slider.mouseWheelMove (wheelEventAt (slider, { 5.0f, 50.0f }), wheelUp());
    EXPECT_GT (valueOf ("hexa_stepbehave3"), 0.5f);
}

TEST_F (HexaPage, InLearnModeTheSlidersTakeClicksThemselves)
{
    page.setCellsInterceptClicks (true);
    for (int p = 0; p < Page::numPanels; ++p)
    {
        auto& row = page.getPanel (p).getMultiSlider();
        for (int i = 0; i < row.getNumSliders(); ++i)
        {
            // Both flags start as the opposite of what is expected, so a call that left them alone
            // would fail the checks.
            bool self = false, children = true;
            row.getSlider (i).getInterceptsMouseClicks (self, children);
            EXPECT_TRUE (self) << p << " " << i;
            EXPECT_FALSE (children) << p << " " << i;
        }
    }

    page.setCellsInterceptClicks (false);
    for (auto* slider : { &stepBehaviourRow().getSlider (0), &page.getPanel (Page::prob).getMultiSlider().getSlider (0) })
    {
        bool self = true, children = true;
        slider->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
    }
}

//==============================================================================
TEST_F (HexaPage, LightsTheUnitOfThePlayingKnob)
{
    const auto lit = [this] { return litUnits(); };

    // Each pair is a play position and the units that must be lit for it. Position -1 lights none,
    // and 9, past the last unit, lights unit 6 instead of wrapping round to 2.
    expectLightsFollow<std::set<int>> (
        position, { { -1, {} }, { 3, { 3 } }, { 9, { 6 } }, { 0, { 0 } }, { -1, {} }, { 2, { 2 } } }, lit);

    // A change while the page is hidden and disabled recolours nothing; the
    // page shows the playing knob when it is enabled again.
    expectLightsWaitWhileDisabled (page, position, 5, std::set<int> { 2 }, std::set<int> { 5 }, lit);
}

TEST_F (SeqPanelTest, HexaValueLabelsShowTheValuesDroppingTheFraction)
{
    // These values are set before the page exists, so the first checks show that building the page
    // reads them in.
    setFromHost ("hexa_prob1", 0.0f);
    setFromHost ("hexa_velorange1", 0.5f);
    setFromHost ("hexa_velorange2", 1.0f);
    setFromHost ("hexa_gaterange1", 0.25f);

    Page page (state(), nullptr, juce::Value (juce::var (-1)));
    auto& velo = page.getPanel (Page::veloRange);
    auto& gate = page.getPanel (Page::gateRange);
    auto& prob = page.getPanel (Page::prob);

    EXPECT_EQ (prob.getLabel (0), "0");
    EXPECT_EQ (velo.getLabel (0), "63"); // 0.5 x 127 = 63.5
    EXPECT_EQ (velo.getLabel (1), "127");
    // The gate labels count in percent: 0.25 x 100 = 25. The second gate slider was not set and
    // shows its default, 1.0, as 100.
    EXPECT_EQ (gate.getLabel (0), "25");
    EXPECT_EQ (gate.getLabel (1), "100");

    struct Case
    {
        const char* id;
        float value;
        WymHexaSeq_BehavePanel* panel;
        int label;
        const char* text;
    };

    // Values just below a whole number show that nothing is rounded up: 0.999 x 127 = 126.87 gives
    // "126" and 0.1 x 127 = 12.7 gives "12". Only 1.0 itself reaches "100".
    const Case cases[] = {
        { "hexa_gaterange1", 0.5f, &gate, 0, "50" },   { "hexa_gaterange2", 0.999f, &gate, 1, "99" },
        { "hexa_velorange1", 0.999f, &velo, 0, "126" }, { "hexa_velorange2", 0.1f, &velo, 1, "12" },
        { "hexa_prob1", 0.999f, &prob, 0, "99" },      { "hexa_prob1", 1.0f, &prob, 0, "100" },
    };

    for (const auto& c : cases)
    {
        setFromHost (c.id, c.value);
        EXPECT_EQ (c.panel->getLabel (c.label), c.text) << c.id << " " << c.value;
    }

    // The fixed labels stay.
    EXPECT_EQ (page.getPanel (Page::stepBehave).getLabel (3), "?");
    EXPECT_EQ (page.getPanel (Page::knobRange).getLabel (3), "+1");
    EXPECT_EQ (page.getPanel (Page::step0Behave).getTitle(), "Step \"0\" Behavior");
}

TEST_F (SeqPanelTest, HexaVelocityLabelsFollowOnlyTheirParameters)
{
    WymHexaSeq_VeloBehavePanel velo;
    EXPECT_EQ (velo.getLabel (0), "0");
    EXPECT_EQ (velo.getLabel (1), "127");

    // Before binding the sliders carry "0" and "1": no label follows them.
    EXPECT_EQ (velo.getMultiSlider().getSlider (0).getComponentID(), "0");
    // The synchronous notification runs the listeners before setValue returns, so an unchanged
    // label is not merely a late one.
    velo.getMultiSlider().getSlider (0).setValue (0.5, juce::sendNotificationSync);
    EXPECT_EQ (velo.getLabel (0), "0");

    // Binding reads both values in.
    setFromHost ("hexa_velorange1", 0.25f);
    // The prefix is completed with numbers from 1. Binding replaces the 0.5 set by hand with the
    // parameter's 0.25, and 0.25 x 127 = 31.75 shows as "31".
    velo.attachSliders (state(), "hexa_velorange");
    EXPECT_EQ (velo.getLabel (0), "31");
    EXPECT_EQ (velo.getLabel (1), "127");
    EXPECT_EQ (velo.getMultiSlider().getSlider (1).getComponentID(), "hexa_velorange2");
}

TEST_F (HexaPage, KnobUnitsShowTheirNumbersAndNotes)
{
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (page.getKnobPanel().getUnit (i).getStepLabel().getText(), juce::String (i)) << i;
        EXPECT_EQ (page.getKnobPanel().getUnit (i).getKnob().getComponentID(), "hexa_pitch_step" + juce::String (i));
    }

    EXPECT_EQ (page.getKnobUnits().size(), 7);
    // Seven semitones above C is G.
    setFromHost ("hexa_pitch_step4", 7.0f);
    pumpUpdates();
    EXPECT_EQ (page.getKnobPanel().getUnit (4).getNoteLabel().getText(), "G");
}

//==============================================================================
// Offscreen pictures of the page, for a person to look at.
TEST_F (HexaPage, RendersAtTheDefaultWindowSizeAndLarger)
{
    setFromHost ({ { "hexa_pitch_step0", 4.0f }, { "hexa_pitch_step3", 11.0f }, { "hexa_stepbehave1", 1.0f },
                   { "hexa_stepbehave4", 0.1f }, { "hexa_step0behave3", 0.8f }, { "hexa_knobrange5", 0.3f },
                   { "hexa_velorange1", 0.4f }, { "hexa_gaterange2", 0.75f }, { "hexa_prob1", 0.9f } });
    moveTo (3);

    renderAt ({ 0, 0, 884, 224 }, "hexa-page-884x224", 2);

    const auto large = renderAt ({ 0, 0, 1000, 300 }, "hexa-page-1000x300");

    // The lit unit (3, lower right) shows the on colour around its knob; the
    // unit opposite (6) does not.
    auto& unit3 = page.getKnobPanel().getUnit (3);
    // Unit bounds are relative to the knob panel; adding the panel's position turns them into
    // coordinates of the picture.
    const auto lit = unit3.getBounds() + page.getKnobPanel().getPosition();
    const auto unlit = page.getKnobPanel().getUnit (5).getBounds() + page.getKnobPanel().getPosition();
    // The tolerance of 12 lets slightly blended pixels count, and the lower bound of 100 avoids
    // tying the test to an exact pixel count.
    EXPECT_GT (countPixelsNear (large, lit, unit3.ledOnColour, 12), 100);
    EXPECT_EQ (countPixelsNear (large, unlit, unit3.ledOnColour, 12), 0);
}

//==============================================================================
// The page inside the page frame, on the processor's shared Values.
TEST_F (SeqPanelTest, HexaPageInTheFrameLightsThePlayingKnobWhenShownAndTakesLearnClicks)
{
    FrameOnProcessor onProcessor (*this);
    auto& [stepPosition, frame] = onProcessor;
    pumpUpdates(); // the Acid page shows
    // The page has to exist before the position changes; otherwise the check for -1 would not show
    // that a hidden page holds back.
    onProcessor.buildHidden (4);

    auto& knobs = frame.hexaPage->getKnobPanel();
    stepPosition = 4;
    pumpUpdates();
    EXPECT_EQ (knobs.getLitIndex(), -1); // hidden: nothing recoloured

    // Showing the page must pick up the position set while it was hidden, as the position is not
    // written again.
    frame.setSeqType (4);
    pumpUpdates();
    EXPECT_EQ (knobs.getLitIndex(), 4);
    EXPECT_EQ (knobs.getUnit (4).getStepLabel().findColour (juce::Label::backgroundColourId), knobs.getUnit (4).ledOnColour);
    EXPECT_EQ (frame.hexaPage->getBounds(), juce::Rectangle<int> (1, 1, 884, 224));

    // Called on the frame, to check that the setting is passed down to the sliders of the page.
    frame.setCellsInterceptClicks (true);
    bool self = false, children = true;
    frame.hexaPage->getPanel (Page::gateRange).getMultiSlider().getSlider (1).getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);

    // Root transposition on, root A: knob 0 at 0 plays A.
    setFromHost ("global_root", 9.0f);
    setFromHost ("roottransp_onoff", 1.0f);
    // The display update is flushed first and the pump then lets it reach the label, so the text
    // is read after both.
    processor->flushDisplayUpdate();
    pumpUpdates();
    EXPECT_EQ (knobs.getUnit (0).getNoteLabel().getText(), "A");
}
