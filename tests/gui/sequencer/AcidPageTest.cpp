/*
 * Builds the acid sequencer page on a processor and checks it from both sides: layout at two
 * sizes, component ids, controls that write parameters and parameters that move controls, step
 * dimming, commands, texts and a rendered picture. Clicks and host changes take effect through the
 * message loop, so several tests pump updates before they read a result. Expected positions sit in
 * one table, whose part names must match those that partsOf gives to the live components.
 */
#include "SeqPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqPanel_AcidSeq.h"
#include "processor/ParameterTable.h"

#include <map>
#include <set>

using namespace orvanta::test;

namespace
{
using AcidPage = SeqPageTestAt<Orvanta_SeqPanel_AcidSeq, 1000, 400>;

// The named parts of the page.
PageParts partsOf (Orvanta_SeqPanel_AcidSeq& p)
{
    using A = Orvanta_SeqPanel_AcidSeq;
    // Gives printed names to the page's index constants. The prefix "name " is joined to each row
    // name, so the layout table below finds these labels as "name Pitch" and so on; a name changed
    // in one place must change in the other.
    const ColumnPageNames names {
        "steps frame", "side frame", "name ",
        { { "Pitch", A::pitchName }, { "Oct", A::octName }, { "Acc", A::accName },
          { "Slide", A::slideName }, { "On/Off", A::onOffName }, { "All", A::allName } },
        { { "Direction", A::directionTitle }, { "Start", A::startTitle }, { "Size", A::sizeTitle },
          { "Velo", A::veloTitle }, { "Gate", A::gateTitle }, { "Acc Level", A::accLevelTitle } },
        { { "start box", A::startBox }, { "size box", A::sizeBox }, { "velo box", A::veloBox },
          { "gate box", A::gateBox }, { "acc level box", A::accLevelBox } } };

    return columnPageParts (p, names, &A::getTitle)
        .children ({ { "accent row", &p.getAccentRow() }, { "slide row", &p.getSlideRow() },
                     { "on/off row", &p.getOnOffRow() }, { "lock row", &p.getLockRow() },
                     { "direction row", &p.getDirectionRow() } });
}

struct LayoutCase
{
    int width, height;
    std::vector<PagePart> parts;
};

// Lets GoogleTest print a case as 1000x350 instead of as raw bytes.
std::ostream& operator<< (std::ostream& os, const LayoutCase& c) { return os << c.width << "x" << c.height; }

// Where each part goes at 1000 x 400 and at 1000 x 350. At 350: 0.07 x 350
// is 24.5 in single precision (rounded to even: 24) but just above it in
// double (25); the rows below move with it.
struct PartAtTwoSizes
{
    const char* name;
    juce::Rectangle<int> at400, at350;
};

// The width is 1000 in both cases, so x and width agree in each pair and only y and height may
// differ. The accent, slide and on/off rows, for example, lie 37 apart at 400 high (226, 263, 300)
// and 33 apart at 350 (199, 232, 265).
const PartAtTwoSizes acidParts[] = {
    { "steps frame",   { 149, 5, 845, 390 }, { 149, 5, 845, 340 } },
    { "side frame",    { 5, 5, 139, 390 }, { 5, 5, 139, 340 } },
    { "LED row",       { 219, 28, 765, 16 }, { 219, 25, 765, 14 } },
    { "knob row",      { 219, 55, 765, 112 }, { 219, 49, 765, 98 } },
    { "octave row",    { 219, 184, 765, 28 }, { 219, 162, 765, 24 } },
    { "accent row",    { 219, 226, 765, 29 }, { 219, 199, 765, 26 } },
    { "slide row",     { 219, 263, 765, 29 }, { 219, 232, 765, 26 } },
    { "on/off row",    { 219, 300, 765, 29 }, { 219, 265, 765, 26 } },
    { "lock row",      { 219, 343, 765, 32 }, { 219, 303, 765, 25 } },
    { "name Pitch",    { 153, 101, 32, 21 }, { 153, 89, 32, 18 } },
    { "name Oct",      { 153, 188, 32, 21 }, { 153, 165, 32, 18 } },
    { "name Acc",      { 153, 230, 32, 21 }, { 153, 203, 32, 18 } },
    { "name Slide",    { 153, 267, 32, 21 }, { 153, 236, 32, 18 } },
    { "name On/Off",   { 153, 304, 32, 21 }, { 153, 269, 32, 18 } },
    { "name All",      { 153, 40, 32, 21 }, { 153, 35, 32, 18 } },
    { "pair Pitch",    { 187, 101, 28, 21 }, { 187, 89, 28, 18 } },
    { "pair Oct",      { 187, 188, 28, 21 }, { 187, 165, 28, 18 } },
    { "pair Acc",      { 187, 230, 28, 21 }, { 187, 203, 28, 18 } },
    { "pair Slide",    { 187, 267, 28, 21 }, { 187, 236, 28, 18 } },
    { "pair On/Off",   { 187, 304, 28, 21 }, { 187, 269, 28, 18 } },
    { "pair All",      { 187, 40, 28, 21 }, { 187, 35, 28, 18 } },
    { "Direction",     { 15, 24, 119, 28 }, { 15, 21, 119, 24 } },
    { "direction row", { 15, 64, 119, 64 }, { 15, 55, 119, 56 } },
    { "Start",         { 15, 145, 53, 28 }, { 15, 126, 53, 24 } },
    { "Size",          { 81, 145, 53, 28 }, { 81, 126, 53, 24 } },
    { "start box",     { 19, 185, 45, 28 }, { 19, 160, 45, 24 } },
    { "size box",      { 85, 185, 45, 28 }, { 85, 160, 45, 24 } },
    { "Velo",          { 15, 227, 53, 28 }, { 15, 196, 53, 24 } },
    { "Gate",          { 81, 227, 53, 28 }, { 81, 196, 53, 24 } },
    { "velo box",      { 19, 267, 45, 28 }, { 19, 230, 45, 24 } },
    { "gate box",      { 85, 267, 45, 28 }, { 85, 230, 45, 24 } },
    { "Acc Level",     { 15, 309, 119, 28 }, { 15, 266, 119, 24 } },
    { "acc level box", { 28, 350, 93, 26 }, { 28, 302, 93, 24 } },
    { "<",             { 161, 348, 23, 22 }, { 161, 306, 23, 19 } },
    { ">",             { 184, 348, 23, 22 }, { 184, 306, 23, 19 } },
};

std::vector<LayoutCase> acidLayouts()
{
    LayoutCase at400 { 1000, 400, {} }, at350 { 1000, 350, {} };

    for (const auto& part : acidParts)
    {
        at400.parts.push_back ({ part.name, part.at400 });
        at350.parts.push_back ({ part.name, part.at350 });
    }

    return { at400, at350 };
}

// AcidPage is already a test fixture, so the parameter is mixed in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class AcidPageLayout : public AcidPage, public ::testing::WithParamInterface<LayoutCase> {};
} // namespace

TEST_P (AcidPageLayout, PlacesEveryPart)
{
    const auto& c = GetParam();
    page.setBounds (0, 0, c.width, c.height);

    partsOf (page).expectAt (c.parts);

    // The page also publishes these two areas separately, and they must follow the shift buttons
    // at each size.
    EXPECT_EQ (page.extraArea1, page.getShiftLeft().getBounds());
    EXPECT_EQ (page.extraArea2, page.getShiftRight().getBounds());
}

INSTANTIATE_TEST_SUITE_P (Sizes, AcidPageLayout, ::testing::ValuesIn (acidLayouts()));

//==============================================================================
TEST_F (AcidPage, CarriesExactlyTheAcidParameterIdsAndItsCommandIds)
{
    const auto found = componentIdsBelow (page);
    const auto expected = pageIds (processor->getParameterTable(), ParameterTable::acidFirst, ParameterTable::acidLast,
                                   { "acid_pitch", "acid_oct", "acid_acc", "acid_slide", "acid_onoff", "acid_all" });

    EXPECT_EQ (found, expected);
    // The 102 parameters are pitch, octave, three grid rows and locks, 6 x 16 = 96, plus
    // direction, start, size, velocity, gate and accent level. The 14 commands are a randomise and
    // a clear for each of six groups, plus two shifts.
    EXPECT_EQ (expected.size(), 102u + 14u);
}

TEST_F (AcidPage, EveryBoundSliderAndToggleMovesItsParameterAndFollowsIt)
{
    // Counted so that a page whose controls lost their ids cannot pass by having nothing to check.
    int checkedSliders = 0, checkedToggles = 0;
    expectBoundSlidersAndTogglesFollowTheirParameters (checkedSliders, checkedToggles);

    // 16 knobs, 16 octave selectors, 5 number boxes and the direction row's
    // hidden slider; 3 x 16 grid cells and 16 locks.
    EXPECT_EQ (checkedSliders, 16 + 16 + 5 + 1);
    EXPECT_EQ (checkedToggles, 3 * 16 + 16);
}

TEST_F (AcidPage, DirectionButtonsSetTheDirection)
{
    // triggerClick posts its click to the message loop, so the parameter changes only once updates
    // are pumped. The button index is the parameter value, here 3.
    page.getDirectionRow().getButton (3)->triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf ("acid_direction"), 3.0f);

    setFromHost ("acid_direction", 5.0f);
    pumpUpdates();
    EXPECT_TRUE (page.getDirectionRow().getButton (5)->getToggleState());
}

TEST_F (AcidPage, HostStepWindowChangesDimTheRightCellsOfEveryRow)
{
    const auto dimmedCells = [this]
    {
        // For step i, lists one component from each of the seven rows; the result is one set of
        // dimmed step indices per row.
        return dimmedSteps ([this] (int i) -> std::vector<juce::Component*>
        {
            return { &page.getKnobRow().getUnit (i), &page.getOctaveRow().getSlider (i),
                     &page.getAccentRow().getCell (i), &page.getSlideRow().getCell (i),
                     &page.getOnOffRow().getCell (i), &page.getLedRow().getUnit (i),
                     &page.getLockRow().getCell (i) };
        });
    };

    // The 7 must equal the number of components listed above, one set for each.
    auto everyRow = [] (std::set<int> steps) { return std::vector<std::set<int>> (7, steps); };

    EXPECT_EQ (dimmedCells(), everyRow ({}));

    // size 7: eight active steps, 1 to 8 (cells 0..7).
    setFromHost ("acid_size", 7.0f);
    EXPECT_EQ (dimmedCells(), everyRow ({ 8, 9, 10, 11, 12, 13, 14, 15 }));

    // start 12: steps 13 to 16 and 1 to 4 (cells 12..15, 0..3).
    setFromHost ("acid_start", 12.0f);
    // The window wraps round: 12 + 7 = 19, less 16, makes cell 3 the last active one, which leaves
    // 4 to 11 dimmed.
    EXPECT_EQ (dimmedCells(), everyRow ({ 4, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_EQ (page.stepRangeStart, 12);
    // Holds the raw parameter, one less than the eight active steps.
    EXPECT_EQ (page.stepRangeSize, 7);
}

TEST_F (AcidPage, CommandButtonsSendTheirCommands)
{
    // clickEveryCommand returns the ids it expects, and the listener's list must equal it in order
    // and without extras.
    const auto expected =
        clickEveryCommand ({ "acid_pitch", "acid_oct", "acid_acc", "acid_slide", "acid_onoff", "acid_all" });

    EXPECT_EQ (commands.ids, expected);
    EXPECT_EQ (page.getRandomiseClearPair (Orvanta_SeqPanel_AcidSeq::slideName).getRandomiseButton().getComponentID(),
               "rnd_acid_slide");
}

TEST_F (SeqPanelTest, AcidPageWithoutACommandListenerStillCarriesTheCommandIds)
{
    // Built by hand instead of by the AcidPage fixture, because the listener has to be null here.
    Orvanta_SeqPanel_AcidSeq page (state(), nullptr, juce::Value (juce::var (-1)));
    EXPECT_EQ (page.getShiftLeft().getComponentID(), "shiftStepValues_left");
    EXPECT_EQ (page.getRandomiseClearPair (0).getClearButton().getComponentID(), "rst_acid_pitch");
    page.getShiftLeft().triggerClick();
    pumpUpdates(); // nobody listens: nothing happens
}

TEST_F (AcidPage, LabelsAndBoxesCarryTheirTextsNamesAndTooltips)
{
    const char* names[] = { "Pitch", "Oct", "Acc", "Slide", "On/Off", "All" };
    const char* titles[] = { "Direction", "Start", "Size", "Velo", "Gate", "Acc Level" };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (page.getRowName (i).getText(), names[i]);
        EXPECT_EQ (page.getTitle (i).getText(), titles[i]);
    }

    // Start and size share the name step. There are five boxes for six titles, as direction has a
    // button row instead.
    const char* boxNames[] = { "step", "step", "velo", "gate", "acclev" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (page.getNumberBox (i).getName(), boxNames[i]);

    EXPECT_EQ (page.getNumberBox (Orvanta_SeqPanel_AcidSeq::gateBox).getTooltip(),
               "gate time,  actual gate length = global clock * gate");
    EXPECT_EQ (page.getKnobRow().getUnit (6).getKnob().getName(), "7");
    EXPECT_EQ (page.getRowName (0).findColour (juce::Label::textColourId).getARGB(), 0xBF25B7C0u);
    EXPECT_EQ (page.getTitle (0).findColour (juce::Label::backgroundColourId).getARGB(), 0x9125B7C0u);
}

//==============================================================================
// Offscreen pictures of the page, for a person to look at.
TEST_F (AcidPage, RendersAtTheDefaultWindowSizeAndLarger)
{
    // A few steps in several rows are changed so that the picture shows them; size 11 means twelve
    // active steps, leaving four dimmed.
    setFromHost ({ { "acid_pitch_step1", 3.0f }, { "acid_pitch_step5", 7.0f }, { "acid_oct_step2", 4.0f },
                   { "acid_acc_step3", 1.0f }, { "acid_slide_step4", 1.0f }, { "acid_lock_step6", 1.0f },
                   { "acid_direction", 2.0f }, { "acid_size", 11.0f } });
    // Position 2 is step 3, as positions count from 0.
    moveTo (2);

    // The Acid page in the default 900 x 468 window.
    const auto small = renderAt ({ 0, 0, 884, 224 }, "acid-page-884x224", 2);

    const auto large = renderAt ({ 0, 0, 1000, 400 }, "acid-page-1000x400");

    // The steps frame's top edge (a 1-pixel line at y = 5, over rows 4 and 5)
    // is tinted along its straight part; above it is the background.
    const auto background = Orvanta_Palette::backgroundColour();
    // Checks 700 x 2 pixels: a line centred on y = 5 covers half of each row, so none may keep the
    // background colour.
    EXPECT_EQ (countPixelsNear (large, { 200, 4, 700, 2 }, background, 8), 0);
    EXPECT_EQ (countPixelsNear (large, { 200, 0, 700, 3 }, background, 2), 2100);
    // The running step's LED (step 3) is lit.
    EXPECT_GT (countPixelsNear (large, { 219 + 2 * 47, 28, 47, 16 }, Orvanta_Palette::seqAccentColour(), 30), 100);
    // The row is 765 wide, and 765 / 16 cut to whole pixels is 47, so step 6 starts at 219 + 5 x
    // 47 = 454. Its LED is off.
    EXPECT_LT (countPixelsNear (large, { 219 + 5 * 47, 28, 47, 16 }, Orvanta_Palette::seqAccentColour(), 30), 10);
}
