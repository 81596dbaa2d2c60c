/*
 * Checks the modulation matrix, four rows of controls bound to the parameters of slots 1 to 4.
 * Host changes go in through the processor state and reach the rows with the pump; user changes go
 * in through the controls and are read back as parameter values. Which menus a row shows depends
 * on two parameters, the engine switch and the target, and the switch acts differently when the
 * user clicks it than when the host sets it. Layout and painting are checked on the same rows,
 * resized directly or rendered to an image.
 */
#include "ModPanelTestSupport.h"
#include "PanelTestSupport.h"

#include "gui/editor/Orvanta_ModPanel_ModMatrix.h"
#include "gui/lookandfeel/Orvanta_Palette.h"

using namespace orvanta::test;

namespace
{
using R = juce::Rectangle<int>;

class ModMatrixTest : public SeqPanelTest
{
protected:
    ModMatrixTest()
    {
        // The size is set before the pump, so the rows have their bounds and their parameter
        // values when a test starts.
        matrix = std::make_unique<Orvanta_ModPanel_ModMatrix> (state());
        matrix->setSize (330, 170);
        pumpUpdates();
    }

    // Counts from 0 while parameter IDs count from 1: row (2) is bound to modmatrix3.
    WymModAssignPanel& row (int i) { return matrix->getRow (i); }

    // The visible menus of a row, from "target", "seq", "midi", "cc", "engine".
    static juce::StringArray shownMenus (WymModAssignPanel& r)
    {
        // The order here is the order of the names returned, so expected lists name the
        // first-level menu before the second-level one. isVisible reads a menu's own flag and
        // needs no window on screen.
        const std::pair<juce::ComboBox*, const char*> menus[] = {
            { &r.getTargetMenu(), "target" }, { &r.getSeqTargetMenu(), "seq" }, { &r.getMidiTargetMenu(), "midi" },
            { &r.getCcTargetMenu(), "cc" },   { &r.getEngineTargetMenu(), "engine" },
        };
        juce::StringArray shown;

        for (const auto& [menu, name] : menus)
            if (menu->isVisible())
                shown.add (name);

        return shown;
    }

    // Held by pointer so that a test can close the matrix, change parameters and open it again.
    std::unique_ptr<Orvanta_ModPanel_ModMatrix> matrix;
};

} // namespace

TEST_F (ModMatrixTest, PanelAndRowLayoutFollowTheirFormulas)
{
    EXPECT_EQ (matrix->getOutlineArea(), R (3, 8, 319, 154));

    // Rows are 37 px apart, 25 px of row and 12 px of gap. The last one ends at 125 + 25 = 150,
    // inside the outline's bottom at 8 + 154 = 162.
    const int rowY[] = { 14, 51, 88, 125 };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (row (i).getBounds(), R (13, rowY[i], 299, 25)) << "row " << i;

    // A row of 299 x 25.
    auto& r = row (0);
    const auto layout = r.getLayout();
    // The target menu and the engine button share the upper line and end flush with the second
    // menu below them: 212 + 29 = 241 = 126 + 115.
    const std::pair<R, R> areas[] = {
        { layout.source, R (1, 1, 46, 23) },
        { layout.min, R (58, 3, 55, 9) },
        { layout.range, R (58, 15, 55, 9) },
        { layout.target, R (126, 0, 81, 11) },
        { layout.secondMenu, R (126, 14, 115, 11) },
        { layout.engineButton, R (212, 1, 29, 9) },
        { layout.depth, R (251, 1, 23, 23) },
    };

    for (size_t i = 0; i < std::size (areas); ++i)
        EXPECT_EQ (areas[i].first, areas[i].second) << "area " << i;

    EXPECT_EQ (r.getDepthKnob().getBounds(), R (251, 1, 23, 23));
    EXPECT_EQ (r.getCcTargetMenu().getBounds(), R (126, 14, 115, 11));
    // The gap before the menus is 2 px: too narrow for an arrow.
    EXPECT_TRUE (r.getArrowPath().isEmpty());
}

// The source-to-target arrow is drawn only where its gap is at least 4 px
// wide, and then as a triangle of that width; at the widths rows have in
// the editor (up to about 1500 px) there is none.
TEST_F (ModMatrixTest, ArrowOnlyWhereItHasRoomToReadAsAnArrow)
{
    struct Case
    {
        int width, height, gap; // gap = width of the space before the menus
    };
    // The pairs around the limit are 1200 px, where the gap is 3 and no arrow is drawn, and 1500
    // px, where it is 4 and one is.
    const Case cases[] = { { 299, 25, 2 }, { 243, 20, 1 }, { 520, 40, 3 }, { 1200, 90, 3 },
                           { 1500, 110, 4 }, { 2000, 150, 5 }, { 3000, 220, 8 } };

    auto& r = row (2);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        // Resizing the row lays it out again at once, so the arrow path can be read without a
        // pump.
        r.setSize (c.width, c.height);

        const bool drawn = c.gap >= WymModAssignPanel::minimumArrowWidth;
        ASSERT_EQ (! r.getArrowPath().isEmpty(), drawn);

        const auto l = r.getLayout();
        // From the right edge of the min knob to the target menu, over the source button's height.
        // In a 299 px row that is 113 to 126, wider than the 2 px listed as the gap, so the arrow
        // has to lie within this area rather than fill it.
        const auto gapArea = R (l.min.getRight(), l.source.getY(), l.target.getX() - l.min.getRight(), l.source.getHeight());
        if (drawn)
        {
            EXPECT_EQ (juce::roundToInt (r.getArrowPath().getBounds().getWidth()), c.gap);
            EXPECT_TRUE (gapArea.contains (r.getArrowPath().getBounds().getSmallestIntegerContainer()));
        }

        // What the row paints in that space: background only, or an arrow.
        const auto image = renderComponent (r);
        // Counts pixels that differ from the background at all, so even a faint antialiased edge
        // counts where nothing may be drawn.
        int painted = 0;
        for (int y = gapArea.getY(); y < gapArea.getBottom(); ++y)
            for (int x = gapArea.getX(); x < gapArea.getRight(); ++x)
                if (image.getPixelAt (x, y) != Orvanta_Palette::backgroundColour())
                    ++painted;

        // At a gap of 4 more than 16 pixels must differ, which a few stray edge pixels would not
        // reach.
        if (drawn)
            EXPECT_GT (painted, c.gap * 4);
        else
            EXPECT_EQ (painted, 0);
    }
}

TEST_F (ModMatrixTest, TinyRowsKeepSizesAtZeroOrAbove)
{
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (20, 5) })
    {
        auto& r = row (1);
        // At sizes like these the margins can exceed the row itself, and a plain subtraction would
        // give negative widths; the layout has to stop at zero.
        r.setSize (size.x, size.y);

        const auto l = r.getLayout();

        for (auto area : { l.source, l.min, l.range, l.target, l.secondMenu, l.engineButton, l.depth })
        {
            EXPECT_GE (area.getWidth(), 0);
            EXPECT_GE (area.getHeight(), 0);
        }
    }
}

TEST_F (ModMatrixTest, MenusHaveOneItemPerParameterValue)
{
    auto& r = row (0);

    EXPECT_EQ (itemTexts (r.getTargetMenu()), juce::StringArray ({ "----", "SEQ", "MIDI", "CC" }));
    EXPECT_EQ (itemTexts (r.getSeqTargetMenu()), juce::StringArray ({ "----", "Pitch", "Velo", "Gate", "----", "----" }));
    EXPECT_EQ (itemTexts (r.getMidiTargetMenu()), juce::StringArray ({ "----", "MW", "PB" }));

    // The first item stands for no controller, which shifts the rest by one: index 1 is CC0 and
    // index 127 is CC126. CC127 is not offered.
    auto cc = itemTexts (r.getCcTargetMenu());
    ASSERT_EQ (cc.size(), 128);
    EXPECT_EQ (cc[0], "----");
    EXPECT_EQ (cc[1], "CC0");
    EXPECT_EQ (cc[127], "CC126");

    auto engine = itemTexts (r.getEngineTargetMenu());
    ASSERT_EQ (engine.size(), 26);
    EXPECT_EQ (engine[1], "Start(Acid)");
    EXPECT_EQ (engine[5], "Transp1-8(Dark)");
    EXPECT_EQ (engine[13], "Swing Amt");

    // Values without a target keep a "----" item. Dropping them would leave fewer items than the
    // parameter has values and break the match between index and value.
    for (int i = 14; i < 26; ++i)
        EXPECT_EQ (engine[i], "----");

    // Each menu has as many items as its parameter has whole values.
    const std::pair<juce::ComboBox*, const char*> bound[] = {
        { &r.getTargetMenu(), "modmatrix1_target" },       { &r.getSeqTargetMenu(), "modmatrix1_target_seq" },
        { &r.getMidiTargetMenu(), "modmatrix1_target_midi" }, { &r.getCcTargetMenu(), "modmatrix1_target_cc" },
        { &r.getEngineTargetMenu(), "modmatrix1_target_seqe" },
    };

    for (auto& [menu, id] : bound)
    {
        auto* p = state().getParameter (id);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (menu->getNumItems(), p->getNumSteps()) << id;
        EXPECT_EQ (menu->getComponentID(), id);
    }
}

TEST_F (ModMatrixTest, ChoosingControllerNWritesNPlusOne)
{
    // Slots 1 and 4 only, the first and the last row.
    for (int slot = 0; slot < 4; slot += 3)
    {
        auto& menu = row (slot).getCcTargetMenu();
        const auto id = "modmatrix" + juce::String (slot + 1) + "_target_cc";

        for (int n = 0; n <= 126; ++n)
        {
            const auto text = "CC" + juce::String (n);
            int index = -1;

            // The item is looked up by its text, so the check does not assume the index it is
            // meant to prove. CC74, for example, has to write 75.
            for (int i = 0; i < menu.getNumItems(); ++i)
                if (menu.getItemText (i) == text)
                    index = i;

            ASSERT_GE (index, 0) << text;
            // The synchronous notification writes the parameter before the call returns, so the
            // value is read without a pump.
            menu.setSelectedItemIndex (index, juce::sendNotificationSync);
            EXPECT_EQ (valueOf (id), (float) (n + 1)) << text;
        }
    }
}

TEST_F (ModMatrixTest, MenuVisibilityFollowsTheSwitchAndTheTarget)
{
    for (int engineSwitch = 0; engineSwitch < 2; ++engineSwitch)
    {
        for (int target = 0; target < 4; ++target)
        {
            // All eight combinations are set by the host, switch first and then target, and the
            // row is read after both have arrived.
            setFromHost ("modmatrix3_seqemenubutton", (float) engineSwitch);
            setFromHost ("modmatrix3_target", (float) target);
            pumpUpdates();

            auto& r = row (2);
            SCOPED_TRACE ("switch " + std::to_string (engineSwitch) + " target " + std::to_string (target));
            const char* secondMenus[] = { "", "seq", "midi", "cc" };
            juce::StringArray expected ("engine");
            // With the switch off the target picks the second menu: 2 gives "target" and "midi".
            // Target 0 has none, and its empty name is removed below. With the switch on, the
            // engine menu stands alone whatever the target is.
            if (engineSwitch == 0)
                expected = { "target", secondMenus[target] };
            expected.removeEmptyStrings();
            EXPECT_EQ (shownMenus (r), expected);

            // Switch set by the host: the target is left as it is.
            EXPECT_EQ (valueOf ("modmatrix3_target"), (float) target);
        }
    }

    // Other rows are untouched.
    EXPECT_EQ (shownMenus (row (0)), juce::StringArray ("target"));
}

TEST_F (ModMatrixTest, UserSwitchingEngineTargetsOnResetsTheTarget)
{
    setFromHost ("modmatrix2_target", 3);
    setFromHost ("modmatrix2_target_cc", 12);
    pumpUpdates();

    auto& r = row (1);
    EXPECT_EQ (shownMenus (r), juce::StringArray ({ "target", "cc" }));

    // A click by the user, unlike a change by the host, also sets the target back to 0.
    r.getEngineTargetButton().triggerClick();
    pumpUpdates();

    EXPECT_EQ (valueOf ("modmatrix2_seqemenubutton"), 1.0f);
    EXPECT_EQ (valueOf ("modmatrix2_target"), 0.0f);
    // The controller choice survives the reset; only the first-level target is cleared.
    EXPECT_EQ (valueOf ("modmatrix2_target_cc"), 12.0f);
    EXPECT_EQ (shownMenus (r), juce::StringArray ("engine"));

    // Off again: the target menu shows "----" and no second-level menu.
    r.getEngineTargetButton().triggerClick();
    pumpUpdates();

    EXPECT_EQ (valueOf ("modmatrix2_seqemenubutton"), 0.0f);
    EXPECT_EQ (shownMenus (r), juce::StringArray ("target"));
    EXPECT_EQ (r.getTargetMenu().getText(), "----");
}

TEST_F (ModMatrixTest, OpeningWithEngineTargetsOnChangesNoParameter)
{
    // The matrix is closed while the host sets the slot, so what is tested is opening on stored
    // values and not following a change.
    matrix.reset();
    setFromHost ("modmatrix4_seqemenubutton", 1);
    setFromHost ("modmatrix4_target", 2);
    setFromHost ("modmatrix4_target_seqe", 13);
    clearUndo();

    // Attached before the matrix is built, so that a write made during binding is counted. It
    // would be easy to cause one here: a switch found on at binding must not be taken for a click
    // that resets the target.
    ParameterWriteCounter targetWrites (state(), "modmatrix4_target");
    matrix = std::make_unique<Orvanta_ModPanel_ModMatrix> (state());
    matrix->setSize (330, 170);
    pumpUpdates();

    EXPECT_EQ (targetWrites.valueChanges, 0);
    EXPECT_EQ (valueOf ("modmatrix4_target"), 2.0f);
    EXPECT_EQ (undoTransactions(), 0);

    auto& r = row (3);
    EXPECT_EQ (shownMenus (r), juce::StringArray ("engine"));
    EXPECT_EQ (r.getEngineTargetMenu().getText(), "Swing Amt");
}

TEST_F (ModMatrixTest, KnobsAndSwitchesBindToTheirSlot)
{
    for (int slot = 1; slot <= 4; ++slot)
    {
        auto& r = row (slot - 1);
        const auto ids = WymModAssignPanel::slotParameterIds (slot);
        // In the order of slotParameterIds; the loop below pairs the two by index, so a change to
        // one order needs the same change to the other.
        juce::Component* controls[] = { &r.getSourceButton(), &r.getTargetMenu(), &r.getSeqTargetMenu(), &r.getMidiTargetMenu(),
                                        &r.getCcTargetMenu(), &r.getDepthKnob(), &r.getMinKnob(), &r.getRangeKnob(),
                                        &r.getEngineTargetButton(), &r.getEngineTargetMenu() };

        for (int i = 0; i < 10; ++i)
            EXPECT_EQ (controls[i]->getComponentID(), ids[i]);

        const auto p = "modmatrix" + juce::String (slot);
        setFromHost (p + "_source", 1);
        setFromHost (p + "_min", 0.25f);
        pumpUpdates();
        EXPECT_TRUE (r.getSourceButton().getToggleState());
        EXPECT_DOUBLE_EQ (r.getMinKnob().getValue(), 0.25);

        r.getRangeKnob().setValue (0.4, juce::sendNotificationSync);
        // The value passes through float on its way to the parameter, hence the tolerance.
        EXPECT_NEAR (valueOf (p + "_range"), 0.4f, 1e-6f);
    }

    auto& depth = row (0).getDepthKnob();
    // Near 0.5 the depth knob snaps: 0.49 becomes 0.5, while 0.53 is already outside the snapping
    // range and stays.
    EXPECT_EQ (depth.snapValue (0.49, juce::Slider::absoluteDrag), 0.5);
    EXPECT_EQ (depth.snapValue (0.53, juce::Slider::absoluteDrag), 0.53);
    EXPECT_TRUE (depth.isDoubleClickReturnEnabled());
    EXPECT_EQ (depth.getDoubleClickReturnValue(), 0.3);
    EXPECT_EQ (row (0).getMinKnob().getName(), "Min");
    EXPECT_EQ (row (0).getRangeKnob().getName(), "Rng");
    EXPECT_EQ (row (0).getMinKnob().getTooltip(), "minimum value of modulation signal ( 0 to 100% )");
}

TEST_F (ModMatrixTest, RendersTheMatrix)
{
    // Rows 1 to 3 show one kind of target each: SEQ with Pitch, CC with CC74 (value 75) and the
    // engine target Transp1-8(Dark). Row 4 keeps its defaults.
    setFromHost ("modmatrix1_target", 1);
    setFromHost ("modmatrix1_target_seq", 1);
    setFromHost ("modmatrix1_depth", 0.8f);
    setFromHost ("modmatrix2_source", 1);
    setFromHost ("modmatrix2_target", 3);
    setFromHost ("modmatrix2_target_cc", 75);
    setFromHost ("modmatrix3_seqemenubutton", 1);
    setFromHost ("modmatrix3_target_seqe", 5);
    setFromHost ("modmatrix3_depth", 0.2f);
    pumpUpdates();

    auto image = renderComponent (*matrix);
    writePng (image, "modpanel-matrix", 3);

    EXPECT_TRUE (pixelIs (image, 0, 0, Orvanta_Palette::backgroundColour()));
    // The one-pixel outline in the matrix colour at its left edge (x = 3,
    // antialiased over two pixel columns).
    const auto halfOutline = Orvanta_Palette::backgroundColour().interpolatedWith (Orvanta_Palette::modMatrixColour(), 0.5f);
    // The area holds 2 x 80 = 160 pixels, of which more than 120 must have the half-covered
    // colour.
    EXPECT_GT (countPixelsNear (image, R (2, 40, 2, 80), halfOutline, 40), 120);
    // Something drawn in every row.
    for (int i = 0; i < 4; ++i)
        EXPECT_GT (countPixelsNear (image, row (i).getBounds(), Orvanta_Palette::modMatrixColour(), 80), 20) << i;
}
