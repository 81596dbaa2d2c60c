/*
 * Tests the two generator units of the modulation panel: their layout, the binding of their
 * controls, mouse editing, position highlights, the waveform display and the building of
 * sub-panels. Parameters are set through the processor state, and the running generators are
 * imitated by assigning to the display Values; both reach the panel when updates are pumped. A
 * unit shows one of three sub-panels, chosen by its type parameter, and builds one when it is
 * first needed. Many tests therefore use both units, one to act on and one that has to stay as it
 * was.
 */
#include "ModPanelTestSupport.h"
#include "PanelTestSupport.h"

#include "common/RepaintRecorder.h"
#include "gui/lookandfeel/Orvanta_Palette.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace orvanta::test;

namespace
{
using R = juce::Rectangle<int>;

// A sub-panel alone at a size, for its layout.
template <typename Panel>
void placeAlone (Panel& panel, int w, int h)
{
    panel.setBounds (0, 0, w, h);
}
} // namespace

TEST_F (ModPanelTest, UnitLayoutAt300x100)
{
    auto panel = makeMainPanel();
    auto& unit = panel->getUnit (0);
    // Sized directly, apart from the main panel's layout, so the numbers below depend on 300 x 100
    // alone.
    unit.setSize (300, 100);

    const auto layout = unit.getLayout();
    // The frames keep 4 px from the edges, and the label and box of the smoothing frame sit 3 px
    // inside it: 65 + 3 = 68, and the box ends at 93 = 96 - 3. The sub-panel takes the remaining
    // width, 300 - 51 = 249.
    EXPECT_EQ (layout.typeFrame, R (4, 4, 46, 56));
    EXPECT_EQ (layout.smoothFrame, R (4, 65, 46, 31));
    EXPECT_EQ (layout.smoothLabel, R (7, 68, 40, 11));
    EXPECT_EQ (layout.smoothBox, R (7, 79, 40, 14));
    EXPECT_EQ (layout.subPanel, R (51, 0, 249, 100));
    EXPECT_EQ (unit.getTypeButton().getBounds(), R (8, 8, 38, 48));
    EXPECT_EQ (unit.getSmoothBox().getBounds(), R (11, 80, 32, 12));
    EXPECT_EQ (unit.getLfoPanel().getBounds(), R (51, 0, 249, 100));

    auto& type = unit.getTypeButton();
    // Three cells of 15 px take 45 of the 48 px; of the 3 left over, 2 are above and 1 is below.
    EXPECT_EQ (type.getButton (0)->getBounds(), R (0, 2, 38, 15));
    EXPECT_EQ (type.getButton (1)->getBounds(), R (0, 17, 38, 15));
    EXPECT_EQ (type.getButton (2)->getBounds(), R (0, 32, 38, 15));
}

TEST_F (ModPanelTest, LfoPanelLayoutAt250x80)
{
    auto panel = makeMainPanel();
    auto& lfo = panel->getUnit (1).getLfoPanel();
    placeAlone (lfo, 250, 80);

    EXPECT_EQ (lfo.getFrame(), R (4, 4, 242, 72));
    EXPECT_EQ (lfo.getWaveformButton().getBounds(), R (12, 12, 56, 56));
    EXPECT_EQ (lfo.getRateKnob().getBounds(), R (76, 12, 45, 49));
    EXPECT_EQ (lfo.getPhaseKnob().getBounds(), R (125, 12, 45, 49));
    EXPECT_EQ (lfo.getSyncButton().getBounds(), R (80, 63, 37, 7));
    EXPECT_EQ (lfo.getDisplay().getBounds(), R (178, 11, 59, 59));

    // Two columns of 28 px fill the width of 56. Three rows of 17 px take 51 of the 56 px in
    // height and start at 3. The cells run row by row, in the order of the texts.
    const R waveCells[] = { { 0, 3, 28, 17 }, { 28, 3, 28, 17 }, { 0, 20, 28, 17 },
                            { 28, 20, 28, 17 }, { 0, 37, 28, 17 }, { 28, 37, 28, 17 } };
    const char* texts[] = { "Sin", "Tri", "Up", "Down", "Squ", "Rnd" };

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (lfo.getWaveformButton().getButton (i)->getBounds(), waveCells[i]) << i;
        EXPECT_EQ (lfo.getWaveformButton().getButton (i)->getButtonText(), texts[i]);
    }

    EXPECT_EQ (lfo.getDisplay().getMarkerRadius(), 2.0f);
    EXPECT_EQ (lfo.getDisplay().getStrokeThickness(), 1.0f);
}

TEST_F (ModPanelTest, StepAndGridPanelLayoutAt250x80)
{
    auto panel = makeMainPanel();
    auto& step = panel->getUnit (0).getStepPanel();
    auto& grid = panel->getUnit (0).getGridPanel();
    placeAlone (step, 250, 80);
    placeAlone (grid, 250, 80);

    // Both panels are checked through their common base, since direction, speed and size must sit
    // at the same place when the type is switched.
    for (Orvanta_ModPanel_SeqPanelCommon* p : { (Orvanta_ModPanel_SeqPanelCommon*) &step, (Orvanta_ModPanel_SeqPanelCommon*) &grid })
    {
        EXPECT_EQ (p->getFrame(), R (4, 4, 242, 72));
        EXPECT_EQ (p->getDirectionRow().getBounds(), R (13, 58, 105, 12));
        EXPECT_EQ (p->getSpeedMenu().getBounds(), R (130, 59, 45, 10));
        EXPECT_EQ (p->getSizeMenu().getBounds(), R (187, 59, 45, 10));
        EXPECT_EQ (p->getDirectionRow().getButton (0)->getBounds(), R (0, 0, 17, 12));
        EXPECT_EQ (p->getDirectionRow().getButton (5)->getBounds(), R (85, 0, 17, 12));
    }

    // Sixteen slots of 14 px take 224 of the 232 px, which leaves 4 px at either side: the last
    // slot starts at 4 + 15 x 14 = 214 and ends at 228.
    EXPECT_EQ (step.getStepRow().getBounds(), R (9, 9, 232, 43));
    EXPECT_EQ (step.getStepRow().getSlider (0).getBounds(), R (4, 0, 14, 43));
    EXPECT_EQ (step.getStepRow().getSlider (1).getBounds(), R (18, 0, 14, 43));
    EXPECT_EQ (step.getStepRow().getSlider (15).getBounds(), R (214, 0, 14, 43));

    EXPECT_EQ (grid.getGrid().getBounds(), R (9, 9, 232, 43));
    // The cells have the same columns as the step sliders but start 17 px down, which leaves the
    // strip above them to the two value boxes.
    EXPECT_EQ (grid.getGrid().getCell (0).getBounds(), R (4, 17, 14, 26));
    EXPECT_EQ (grid.getGrid().getCell (15).getBounds(), R (214, 17, 14, 26));
    EXPECT_EQ (grid.getGrid().getHighlight (15).getBounds(), R (214, 17, 14, 26));
    EXPECT_EQ (grid.getOnValueBox().getBounds(), R (15, 10, 99, 11));
    EXPECT_EQ (grid.getOffValueBox().getBounds(), R (136, 10, 99, 11));
}

TEST_F (ModPanelTest, SpeedAndSizeMenus)
{
    auto panel = makeMainPanel();

    for (int u = 0; u < 2; ++u)
    {
        for (Orvanta_ModPanel_SeqPanelCommon* p : { (Orvanta_ModPanel_SeqPanelCommon*) &panel->getUnit (u).getStepPanel(),
                                                    (Orvanta_ModPanel_SeqPanelCommon*) &panel->getUnit (u).getGridPanel() })
        {
            auto speeds = itemTexts (p->getSpeedMenu());
            ASSERT_EQ (speeds.size(), 20);
            EXPECT_EQ (speeds[0], "1/128");
            EXPECT_EQ (speeds[7], "1/16");
            EXPECT_EQ (speeds[19], "1/1");
            // Item IDs are the index plus one, because a combo box uses ID 0 for no selection.
            EXPECT_EQ (p->getSpeedMenu().getItemId (19), 20);

            // The index is two less than the size shown: value 0 is "Size 2" and value 14 is "Size
            // 16".
            auto sizes = itemTexts (p->getSizeMenu());
            ASSERT_EQ (sizes.size(), 15);
            EXPECT_EQ (sizes[0], "Size 2");
            EXPECT_EQ (sizes[14], "Size 16");

            // Defaults: speed 7 ("1/16"), size 14 ("Size 16").
            EXPECT_EQ (p->getSpeedMenu().getText(), "1/16");
            EXPECT_EQ (p->getSizeMenu().getText(), "Size 16");
            EXPECT_EQ (p->getSpeedMenu().getTooltip(), "running speed of the step sequencer");
            EXPECT_EQ (p->getSizeMenu().getTooltip(), "step size of the step sequencer");
        }
    }
}

namespace
{
// A parameter of a unit, a value the host sets and one the user sets.
struct Binding
{
    const char* suffix; // parameter ID with "#" for the generator number
    // The two differ in every entry of the table, so a write by the user that does nothing shows
    // up as the host's value left in place.
    float hostValue, userValue;
};

// The bound controls of a unit, in the order of the bindings table below.
std::vector<juce::Component*> boundControls (Orvanta_ModPanel_Unit& u)
{
    // The getters also serve panels of a type that has not been shown. A test about when
    // sub-panels are built has to ask isSubPanelBuilt before it calls this.
    auto& lfo = u.getLfoPanel();
    auto& step = u.getStepPanel();
    auto& grid = u.getGridPanel();
    return { &u.getSmoothBox(),        &lfo.getWaveformButton(),  &lfo.getRateKnob(),
             &lfo.getPhaseKnob(),      &lfo.getSyncButton(),      &step.getSpeedMenu(),
             &step.getSizeMenu(),      &step.getDirectionRow(),   &step.getStepRow().getSlider (0),
             &step.getStepRow().getSlider (15), &grid.getSpeedMenu(), &grid.getSizeMenu(),
             &grid.getDirectionRow(),  &grid.getOnValueBox(),     &grid.getOffValueBox(),
             &grid.getGrid().getCell (0), &grid.getGrid().getCell (15), &u.getTypeButton() };
}

// The parameters of a unit's bound controls, in the order of boundControls.
const Binding unitBindings[] = {
    { "mod_smooth#", 0.4f, 0.7f },
    { "mod_lfo#_wave", 3, 5 },
    { "mod_lfo#_rate", 0.75f, 0.1f },
    { "mod_lfo#_phase", 0.25f, 0.9f },
    { "mod_lfo#_ratesync", 1, 0 },
    { "mod_stepseq#_spd", 12, 3 },
    { "mod_stepseq#_size", 5, 0 },
    { "mod_stepseq#_dir", 4, 2 },
    { "mod_stepseq#_step1", 0.5f, 0.2f },
    { "mod_stepseq#_step16", 0.8f, 1.0f },
    { "mod_gridseq#_spd", 19, 0 },
    { "mod_gridseq#_size", 1, 9 },
    { "mod_gridseq#_dir", 5, 1 },
    { "mod_gridseq#_onvalue", 0.3f, 0.6f },
    { "mod_gridseq#_offvalue", 0.6f, 0.1f },
    { "mod_gridseq#_step1", 1, 0 },
    { "mod_gridseq#_step16", 1, 0 },
    { "mod_typemenu#", 2, 1 },
};

double readControl (juce::Component& c)
{
    // A row of radio buttons answers with the index of its choice, the number its parameter holds.
    if (auto* row = dynamic_cast<Orvanta_RadioSelectorRow*> (&c))
        return row->getCurrentIndex();
    if (auto* s = dynamic_cast<juce::Slider*> (&c))
        return s->getValue();
    if (auto* m = dynamic_cast<juce::ComboBox*> (&c))
        return m->getSelectedItemIndex();
    if (auto* b = dynamic_cast<juce::Button*> (&c))
        return b->getToggleState() ? 1.0 : 0.0;
    // No value in the bindings table is negative, so a control of an unknown kind fails the
    // comparison instead of passing by chance.
    return -1.0;
}

void writeControl (juce::Component& c, float value)
{
    // The row is clicked as a user would click it, which is delivered later through the message
    // queue; the other kinds notify synchronously. The pump at the end covers both, so callers can
    // read the parameter straight away.
    if (auto* row = dynamic_cast<Orvanta_RadioSelectorRow*> (&c))
        row->getButton ((int) value)->triggerClick();
    else if (auto* s = dynamic_cast<juce::Slider*> (&c))
        s->setValue (value, juce::sendNotificationSync);
    else if (auto* m = dynamic_cast<juce::ComboBox*> (&c))
        m->setSelectedItemIndex ((int) value, juce::sendNotificationSync);
    else if (auto* b = dynamic_cast<juce::Button*> (&c))
        b->setToggleState (value > 0.5f, juce::sendNotificationSync);

    pumpUpdates();
}
} // namespace

TEST_F (ModPanelTest, EveryControlOfBothUnitsFollowsAndWritesItsParameter)
{
    auto panel = makeMainPanel();



    for (int u = 0; u < 2; ++u)
    {
        auto& unit = panel->getUnit (u);
        auto& other = panel->getUnit (1 - u);
        const juce::String digit (u + 1);
        const auto controls = boundControls (unit), otherControls = boundControls (other);
        // The controls and the table are paired by index, so unequal lengths would read past the
        // end of one of them.
        ASSERT_EQ (controls.size(), std::size (unitBindings));

        for (size_t i = 0; i < controls.size(); ++i)
        {
            const auto& b = unitBindings[i];
            const auto id = juce::String (b.suffix).replace ("#", digit);
            SCOPED_TRACE (id.toStdString());
            auto& control = *controls[i];
            if (control.getComponentID().isNotEmpty())
                EXPECT_EQ (control.getComponentID(), id);
            // Read now and not taken from the defaults: in the second round the other unit is the
            // one the first round has already changed.
            const double otherBefore = readControl (*otherControls[i]);

            // First from the parameter to the control, then from the control to the parameter,
            // with the other unit compared in between.
            setFromHost (id, b.hostValue);
            pumpUpdates();
            EXPECT_NEAR (readControl (control), b.hostValue, 1e-6);
            EXPECT_EQ (readControl (*otherControls[i]), otherBefore);

            writeControl (control, b.userValue);
            EXPECT_NEAR (valueOf (id), b.userValue, 1e-6);
        }

        // Component IDs where MIDI learn needs them.
        EXPECT_EQ (unit.getSmoothBox().getComponentID(), "mod_smooth" + digit);
        EXPECT_EQ (unit.getLfoPanel().getRateKnob().getComponentID(), "mod_lfo" + digit + "_rate");
        EXPECT_EQ (unit.getLfoPanel().getSyncButton().getComponentID(), "mod_lfo" + digit + "_ratesync");
        EXPECT_EQ (unit.getLfoPanel().getWaveformButton().getButton (2)->getComponentID(), "mod_lfo" + digit + "_wave");
        EXPECT_EQ (unit.getStepPanel().getDirectionRow().getButton (3)->getComponentID(), "mod_stepseq" + digit + "_dir");
        EXPECT_EQ (unit.getGridPanel().getDirectionRow().getButton (3)->getComponentID(), "mod_gridseq" + digit + "_dir");
        EXPECT_EQ (unit.getTypeButton().getButton (1)->getComponentID(), "mod_typemenu" + digit);
    }
}

TEST_F (ModPanelTest, TypeSwitchShowsTheSubPanelOfItsUnitOnly)
{
    auto panel = makeMainPanel();
    // Returns a letter for each visible sub-panel, so two shown at once would appear as "LS" and
    // none as an empty text.
    auto visiblePanels = [&] (int u)
    {
        auto& unit = panel->getUnit (u);
        return juce::String (unit.getLfoPanel().isVisible() ? "L" : "") + (unit.getStepPanel().isVisible() ? "S" : "")
               + (unit.getGridPanel().isVisible() ? "G" : "");
    };

    EXPECT_EQ (visiblePanels (0), "L");
    EXPECT_EQ (visiblePanels (1), "L");

    setFromHost ("mod_typemenu2", 2);
    pumpUpdates();
    EXPECT_EQ (visiblePanels (0), "L");
    EXPECT_EQ (visiblePanels (1), "G");
    EXPECT_EQ (panel->getUnit (1).getTypeButton().getCurrentIndex(), 2);
    EXPECT_TRUE (panel->getUnit (1).getTypeButton().getButton (2)->getToggleState());
    // A panel shown after the unit was laid out still has to get its bounds.
    EXPECT_EQ (panel->getUnit (1).getGridPanel().getBounds(), panel->getUnit (1).getLayout().subPanel);

    // The same switch by a click instead of the host; the parameter has to follow.
    panel->getUnit (0).getTypeButton().getButton (1)->triggerClick();
    pumpUpdates();
    EXPECT_EQ (valueOf ("mod_typemenu1"), 1.0f);
    EXPECT_EQ (visiblePanels (0), "S");
    EXPECT_EQ (visiblePanels (1), "G");

    // Hidden panels stay enabled and keep following their parameters.
    setFromHost ("mod_gridseq1_dir", 3);
    pumpUpdates();
    EXPECT_TRUE (panel->getUnit (0).getGridPanel().isEnabled());
    EXPECT_EQ (panel->getUnit (0).getGridPanel().getDirectionRow().getCurrentIndex(), 3);
    // The direction was changed while GRID was hidden, so its button must be lit as soon as the
    // panel is shown.
    panel->getUnit (0).getTypeButton().getButton (2)->triggerClick();
    pumpUpdates();
    EXPECT_TRUE (panel->getUnit (0).getGridPanel().getDirectionRow().getButton (3)->getToggleState());

    // A host setting the generator off changes nothing on screen.
    setFromHost ("mod_onoff1", 0);
    pumpUpdates();
    EXPECT_EQ (visiblePanels (0), "G");
}

TEST_F (ModPanelTest, OpeningWithStepTypeShowsTheStepPanel)
{
    // Stored before the panel exists, and the history is cleared, so an undo step found afterwards
    // could only come from opening the panel.
    setFromHost ("mod_typemenu1", 1);
    clearUndo();
    auto panel = makeMainPanel();

    EXPECT_TRUE (panel->getUnit (0).getStepPanel().isVisible());
    EXPECT_FALSE (panel->getUnit (0).getLfoPanel().isVisible());
    EXPECT_TRUE (panel->getUnit (1).getLfoPanel().isVisible());
    EXPECT_EQ (undoTransactions(), 0);
}

TEST_F (ModPanelTest, StepRowDragAtTheTopSetsEveryStep)
{
    auto panel = makeMainPanel();
    auto& row = panel->getUnit (1).getStepPanel().getStepRow();
    row.setSize (232, 43);

    // The height sets the value, 1 at y = 0 and 0 at the bottom, y = 43. x = 1 is left of the
    // first slot, which starts at 4.
    row.mouseDown (mouseEventAt (row, { 1.0f, 0.0f }));

    // Steps of 5 px are shorter than a 14 px slot, so no slot is jumped over, and the drag runs
    // past both ends of the row.
    for (float x = -10.0f; x <= 250.0f; x += 5.0f)
        row.mouseDrag (mouseEventAt (row, { x, 0.0f }));

    // Empty modifier keys mean that no mouse button is held any more.
    row.mouseUp (mouseEventAt (row, { 250.0f, 0.0f }, juce::ModifierKeys()));

    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ (valueOf ("mod_stepseq2_step" + juce::String (i)), 1.0f) << i;

    // The other unit's steps stay at 0.
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ (valueOf ("mod_stepseq1_step" + juce::String (i)), 0.0f) << i;

    // Left of the first slot edits step 1, right of the last step 16; the
    // height sets the value.
    row.mouseDown (mouseEventAt (row, { -20.0f, 43.0f }));
    row.mouseUp (mouseEventAt (row, { -20.0f, 43.0f }, juce::ModifierKeys()));
    EXPECT_EQ (valueOf ("mod_stepseq2_step1"), 0.0f);
    EXPECT_EQ (valueOf ("mod_stepseq2_step2"), 1.0f);

    // The wheel goes to the slider under the mouse.
    const auto before = valueOf ("mod_stepseq2_step8");
    // A vertical movement of -0.5 turns the value down. Slider 7 is step 8, as sliders count from
    // 0 and parameters from 1.
    juce::MouseWheelDetails wheel { 0.0f, -0.5f, false, false, false };
    row.mouseWheelMove (mouseEventAt (row, { (float) row.getSlider (7).getBounds().getCentreX(), 10.0f }, {}), wheel);
    EXPECT_LT (valueOf ("mod_stepseq2_step8"), before);
    // The neighbour keeps its value, so the wheel reached one slider alone.
    EXPECT_EQ (valueOf ("mod_stepseq2_step7"), 1.0f);
}

TEST_F (ModPanelTest, GridDragPaintsCellsOnOrOffByTheFirstCell)
{
    auto panel = makeMainPanel();
    auto& grid = panel->getUnit (0).getGridPanel().getGrid();
    grid.setSize (232, 43);
    auto cellX = [&] (int i) { return (float) grid.getCell (i).getBounds().getCentreX(); };
    // Cell i is step i + 1, and the value is read from the parameter, not from the cell's look.
    auto cellOn = [&] (int i) { return valueOf ("mod_gridseq1_step" + juce::String (i + 1)) > 0.5f; };

    // Press on an off cell: on, and every cell crossed on.
    grid.mouseDown (mouseEventAt (grid, { cellX (2), 30.0f }));
    for (int i = 3; i <= 6; ++i)
        grid.mouseDrag (mouseEventAt (grid, { cellX (i), 30.0f }));
    grid.mouseUp (mouseEventAt (grid, { cellX (6), 30.0f }, juce::ModifierKeys()));

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (cellOn (i), i >= 2 && i <= 6) << i;

    // Press on an on cell: off, and the drag turns cells off.
    grid.mouseDown (mouseEventAt (grid, { cellX (5), 30.0f }));
    // Cell 1 is still off when the drag reaches it and has to stay off: the drag applies the state
    // chosen by the first press and does not toggle. Cells 2 to 5 go off, which leaves cell 6.
    for (int i = 4; i >= 1; --i)
        grid.mouseDrag (mouseEventAt (grid, { cellX (i), 30.0f }));
    grid.mouseUp (mouseEventAt (grid, { cellX (1), 30.0f }, juce::ModifierKeys()));

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (cellOn (i), i == 6) << i;

    // A mouse moving without a button paints nothing.
    grid.mouseMove (mouseEventAt (grid, { cellX (10), 30.0f }, juce::ModifierKeys()));
    EXPECT_FALSE (cellOn (10));
}

// One drag across the row is one undo step, however long it takes.
TEST_F (ModPanelTest, StepRowDragIsOneUndoStep)
{
    auto panel = makeMainPanel();
    auto& row = panel->getUnit (0).getStepPanel().getStepRow();
    row.setSize (232, 43);
    // A start value unlike the others: after the undo step 5 must be back at 0.5, which shows that
    // old values are restored and not just zeros. The history is cleared afterwards, so this
    // change is not counted.
    setFromHost ("mod_stepseq1_step5", 0.5f);
    clearUndo();

    row.mouseDown (mouseEventAt (row, { 1.0f, 0.0f }));
    // Steps of 6 px touch each 14 px slot at least twice.
    for (float x = 1.0f; x <= 240.0f; x += 6.0f)
    {
        row.mouseDrag (mouseEventAt (row, { x, 0.0f }));
    }
    row.mouseUp (mouseEventAt (row, { 240.0f, 0.0f }, juce::ModifierKeys()));

    // A missed step would make the undo checks below meaningless, so the test stops here if one is
    // not 1.
    for (int i = 1; i <= 16; ++i)
        ASSERT_EQ (valueOf ("mod_stepseq1_step" + juce::String (i)), 1.0f) << i;
    EXPECT_EQ (undoTransactions(), 1);

    // One call has to take back all sixteen steps.
    processor->undo();
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ (valueOf ("mod_stepseq1_step" + juce::String (i)), i == 5 ? 0.5f : 0.0f) << i;

    // The wheel over a bar is a step of its own too.
    clearUndo();
    // Upwards, since the undo has put step 3 back to 0.
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };
    row.mouseWheelMove (mouseEventAt (row, { (float) row.getSlider (2).getBounds().getCentreX(), 10.0f }, {}), wheel);
    EXPECT_GT (valueOf ("mod_stepseq1_step3"), 0.0f);
    EXPECT_EQ (undoTransactions(), 1);
}

TEST_F (ModPanelTest, GridDragIsOneUndoStep)
{
    auto panel = makeMainPanel();
    auto& grid = panel->getUnit (1).getGridPanel().getGrid();
    grid.setSize (232, 43);
    auto cellX = [&] (int i) { return (float) grid.getCell (i).getBounds().getCentreX(); };
    clearUndo();

    grid.mouseDown (mouseEventAt (grid, { cellX (0), 30.0f }));
    for (int i = 1; i < 16; ++i)
    {
        // One event in the middle of each cell; the press on cell 0 has already chosen on.
        grid.mouseDrag (mouseEventAt (grid, { cellX (i), 30.0f }));
    }
    grid.mouseUp (mouseEventAt (grid, { cellX (15), 30.0f }, juce::ModifierKeys()));

    for (int i = 1; i <= 16; ++i)
        ASSERT_EQ (valueOf ("mod_gridseq2_step" + juce::String (i)), 1.0f) << i;
    EXPECT_EQ (undoTransactions(), 1);

    // A single undo has to turn off all sixteen cells.
    processor->undo();
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ (valueOf ("mod_gridseq2_step" + juce::String (i)), 0.0f) << i;
}

TEST_F (ModPanelTest, StepAndGridHighlightsFollowThePositions)
{
    auto panel = makeMainPanel();
    auto& row = panel->getUnit (0).getStepPanel().getStepRow();
    auto& grid = panel->getUnit (1).getGridPanel().getGrid();
    const auto current = juce::Colour (GridSeq_GridButton::currentCellArgb);
    // Collects every lit cell rather than the first, so a highlight left behind on the old cell
    // would show as a second entry.
    auto gridLit = [&]
    {
        juce::Array<int> lit;
        for (int i = 0; i < 16; ++i)
            if (grid.getHighlight (i).findColour (juce::Label::backgroundColourId) == current)
                lit.add (i);
        return lit;
    };

    // Nothing highlighted until the position first differs from 0.
    EXPECT_TRUE (row.getHighlight().getBounds().isEmpty());
    EXPECT_TRUE (gridLit().isEmpty());

    // A different generator drives each highlight, STEP in the first unit and GRID in the second,
    // so a mix-up of the Values would show.
    values.stepPosition[0] = 5;
    values.gridPosition[1] = 3;
    pumpUpdates();
    EXPECT_EQ (row.getHighlight().getBounds(), row.getSlider (5).getBounds());
    EXPECT_EQ (gridLit(), juce::Array<int> ({ 3 }));

    // Position 0 is highlighted once the generator has moved, although the same 0 shows nothing at
    // the start.
    values.gridPosition[1] = 0;
    values.stepPosition[0] = 15;
    pumpUpdates();
    EXPECT_EQ (gridLit(), juce::Array<int> ({ 0 }));
    EXPECT_EQ (row.getHighlight().getBounds(), row.getSlider (15).getBounds());

    // Positions outside 0..15 leave the highlights where they are.
    for (int bad : { -1, 16, 1000, std::numeric_limits<int>::min() })
    {
        values.gridPosition[1] = bad;
        values.stepPosition[0] = bad;
        pumpUpdates();
        EXPECT_EQ (gridLit(), juce::Array<int> ({ 0 }));
        EXPECT_EQ (row.getHighlight().getBounds(), row.getSlider (15).getBounds());
    }

    // Converting such a double to int is undefined in C++, so the range has to be checked while
    // the position is still a double.
    for (double bad : { std::numeric_limits<double>::quiet_NaN(), 1.0e300, -1.0e300 })
    {
        values.gridPosition[1] = bad;
        values.stepPosition[0] = bad;
        pumpUpdates();
        EXPECT_EQ (gridLit(), juce::Array<int> ({ 0 }));
        EXPECT_EQ (row.getHighlight().getBounds(), row.getSlider (15).getBounds());
    }

    // A valid position after the bad ones is followed again.
    values.gridPosition[1] = 9;
    pumpUpdates();
    EXPECT_EQ (gridLit(), juce::Array<int> ({ 9 }));
    EXPECT_EQ (grid.getCurrentPosition(), 9);

    // The other unit's rows are untouched.
    EXPECT_TRUE (panel->getUnit (1).getStepPanel().getStepRow().getHighlight().getBounds().isEmpty());
}

// A step of a generator repaints the step the highlight leaves and the step
// it covers, nothing else, in the STEP row and in the GRID cells alike.
TEST_F (ModPanelTest, StepAndGridHighlightsRepaintOnlyTheirOldAndNewStep)
{
    // The types are set before the panel opens, so that the STEP and GRID panels are the visible
    // ones. A hidden component requests no repaint.
    setFromHost ("mod_typemenu1", 1);
    setFromHost ("mod_typemenu2", 2);
    auto panel = makeMainPanel();
    // A new component is invisible until told otherwise, and repaints of its children would be
    // dropped there.
    panel->setVisible (true);
    auto& recorder = RepaintRecorder::attachTo (*panel);
    auto& row = panel->getUnit (0).getStepPanel().getStepRow();
    auto& grid = panel->getUnit (1).getGridPanel().getGrid();
    // The recorder sees areas in the main panel's coordinates, so those of the steps are converted
    // to match.
    const auto inPanel = [&] (juce::Component& c) { return panel->getLocalArea (&c, c.getLocalBounds()); };
    using Areas = std::vector<juce::Rectangle<int>>;

    // The first move starts from no highlight; it is made before the counts are reset, so that
    // what follows is an ordinary step from one position to the next.
    values.stepPosition[0] = 5;
    values.gridPosition[1] = 3;
    pumpUpdates();
    recorder.resetCounts();

    values.stepPosition[0] = 6;
    pumpUpdates();
    // The comparison includes the order: first the step that is left, then the one that is
    // covered.
    EXPECT_EQ (recorder.requestedAreas, (Areas { inPanel (row.getSlider (5)), inPanel (row.getSlider (6)) }));

    recorder.resetCounts();
    values.gridPosition[1] = 4;
    pumpUpdates();
    EXPECT_EQ (recorder.requestedAreas, (Areas { inPanel (grid.getHighlight (3)), inPanel (grid.getHighlight (4)) }));

    // The same step again, or one outside 0..15: nothing.
    recorder.resetCounts();
    values.stepPosition[0] = 16;
    values.gridPosition[1] = -1;
    pumpUpdates();
    EXPECT_EQ (recorder.requests, 0);
}

TEST_F (ModPanelTest, WaveformDisplayMarkerAndCurve)
{
    auto panel = makeMainPanel();
    auto& lfo = panel->getUnit (0).getLfoPanel();
    auto& display = lfo.getDisplay();
    // At 100 x 100 a coordinate in pixels is also a percentage of the size.
    display.setSize (100, 100);

    // Moves the phase, lets the display follow and returns where the marker then is.
    auto centre = [&] (double phase)
    {
        values.lfoPhase[0] = phase;
        pumpUpdates();
        return display.getMarkerCentre();
    };

    // Sine: phase 0 is the first table point, 1 the last.
    EXPECT_EQ (LFO_WaveformDisp::tableIndexForPhase (0.0), 0);
    EXPECT_EQ (LFO_WaveformDisp::tableIndexForPhase (1.0), 2047);
    // The curve starts at 0.03 and 0.93 of the size and ends at 0.97 and 0.93. Its middle is a
    // quadratic Bezier curve at one half, with weights 0.25, 0.5 and 0.25 and a control point at
    // -0.75: 0.2325 - 0.375 + 0.2325 = 0.09, so 9 px from the top.
    EXPECT_NEAR (centre (0.0).x, 3.0f, 1e-3f);
    EXPECT_NEAR (centre (0.0).y, 93.0f, 1e-3f);
    EXPECT_NEAR (centre (1.0).x, 97.0f, 1e-3f);
    EXPECT_NEAR (centre (1.0).y, 93.0f, 1e-3f);
    // The middle of the sine's curve is its top.
    EXPECT_NEAR (centre (0.5).y, 100.0f * (0.25f * 0.93f + 0.5f * -0.75f + 0.25f * 0.93f), 0.1f);

    // Out-of-range and non-finite phases are clamped.
    EXPECT_EQ (LFO_WaveformDisp::tableIndexForPhase (std::numeric_limits<double>::quiet_NaN()), 0);
    // Infinity goes to the start like NaN and not to the last point, while a finite phase above 1
    // goes to the end.
    EXPECT_EQ (LFO_WaveformDisp::tableIndexForPhase (std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ (LFO_WaveformDisp::tableIndexForPhase (-3.0), 0);
    EXPECT_EQ (LFO_WaveformDisp::tableIndexForPhase (7.5), 2047);
    EXPECT_NEAR (centre (7.5).x, 97.0f, 1e-3f);
    EXPECT_NEAR (centre (std::numeric_limits<double>::quiet_NaN()).x, 3.0f, 1e-3f);

    // Random: one horizontal line at the marker's height; x follows the phase.
    setFromHost ("mod_lfo1_wave", 5);
    pumpUpdates();
    // The panel's timer passes the waveform on to the display. Calling it directly saves waiting
    // for it to fire.
    lfo.timerCallback();
    EXPECT_EQ (display.getWaveform(), 5);
    // The heights expected here fit (1 - output) x 2 x height: 0.75 gives 50 and 1.0 gives 0. An
    // infinite output gives 200, which is what the formula yields for 0 and lies below the
    // display.
    values.lfoOutput[0] = 0.75;
    const auto c = centre (0.25);
    // The phase times the width, without the margin of 3 px the sine has.
    EXPECT_NEAR (c.x, 25.0f, 1e-3f);
    EXPECT_NEAR (c.y, 50.0f, 1e-3f);
    const auto line = display.getCurvePath().getBounds();
    EXPECT_NEAR (line.getY(), 50.0f, 1e-3f);
    EXPECT_NEAR (line.getHeight(), 0.0f, 1e-3f);
    EXPECT_NEAR (line.getWidth(), 100.0f, 1e-3f);

    values.lfoOutput[0] = 1.0;
    EXPECT_NEAR (centre (0.6).y, 0.0f, 1e-3f);
    values.lfoOutput[0] = std::numeric_limits<double>::infinity();
    EXPECT_NEAR (centre (0.7).y, 200.0f, 1e-3f);

    // Waveforms outside 0..5 are ignored; the selected one does not rebuild.
    const int builds = display.getCurveBuilds();
    // Builds are counted because a rebuilt curve would look the same as a kept one.
    display.setWaveform (5);
    display.setWaveform (6);
    display.setWaveform (-1);
    EXPECT_EQ (display.getCurveBuilds(), builds);
    EXPECT_EQ (display.getWaveform(), 5);

    // A resize stores the size first and moves the marker at once. (The
    // waveform comes from the parameter: the panel's timer keeps the display
    // on the parameter's waveform whenever it fires.)
    setFromHost ("mod_lfo1_wave", 4);
    pumpUpdates();
    lfo.timerCallback();
    ASSERT_EQ (display.getWaveform(), 4);
    // The marker is put at the end of the curve, where a position left over from the old size is
    // easiest to tell: 97 against 0.97 x 60 = 58.2.
    values.lfoPhase[0] = 1.0;
    pumpUpdates();
    // No pump after the resize: the marker and the curve must already fit the new size.
    display.setSize (60, 60);
    EXPECT_NEAR (display.getMarkerCentre().x, 0.97f * 60.0f, 1e-3f);
    EXPECT_NEAR (display.getMarkerCentre().y, 0.93f * 60.0f, 1e-3f);
    EXPECT_NEAR (display.getCurvePath().getBounds().getRight(), 60.0f - 2.0f, 1e-3f);
}

TEST_F (ModPanelTest, LfoKnobsSyncTextAndDoubleClickValues)
{
    auto panel = makeMainPanel();
    auto& lfo = panel->getUnit (1).getLfoPanel();

    EXPECT_FALSE (lfo.getRateKnob().rateSynced);
    setFromHost ("mod_lfo2_ratesync", 1);
    pumpUpdates();
    EXPECT_TRUE (lfo.getRateKnob().rateSynced);
    // Sync changes how the knob's value is written: 0.0 reads "8Bar" while it is on, and with it
    // off the text is a frequency in Hz.
    EXPECT_EQ (lfo.getRateKnob().getTextFromValue (0.0), "8Bar");

    // Switched on by the host and off by a click, so the knob's text mode follows both ways.
    lfo.getSyncButton().triggerClick();
    pumpUpdates();
    EXPECT_EQ (valueOf ("mod_lfo2_ratesync"), 0.0f);
    EXPECT_FALSE (lfo.getRateKnob().rateSynced);
    EXPECT_TRUE (lfo.getRateKnob().getTextFromValue (0.5).endsWith (" Hz"));
    EXPECT_EQ (lfo.getPhaseKnob().getTextFromValue (0.25), "25 %");

    EXPECT_EQ (lfo.getRateKnob().getDoubleClickReturnValue(), 0.5);
    EXPECT_EQ (lfo.getPhaseKnob().getDoubleClickReturnValue(), 0.5);
    EXPECT_EQ (lfo.getRateKnob().getTooltip(), "lfo speed");
    EXPECT_EQ (lfo.getPhaseKnob().getTooltip(), "the start postion of this lfo unit");

    // A click on the lit waveform button writes nothing.
    ParameterWriteCounter writes (state(), "mod_lfo2_wave");
    lfo.getWaveformButton().getButton (0)->triggerClick();
    pumpUpdates();
    EXPECT_EQ (writes.valueChanges, 0);
    // Clicking a lit radio button must not turn it off either.
    EXPECT_TRUE (lfo.getWaveformButton().getButton (0)->getToggleState());
}

TEST_F (ModPanelTest, RendersBothGeneratorTypesAndTheMatrix)
{
    setFromHost ("mod_typemenu1", 1);
    setFromHost ("mod_typemenu2", 2);
    for (int i = 1; i <= 16; ++i)
    {
        // As 7 and 16 share no factor, the sixteen bars take each height from 0/15 to 15/15 once:
        // step 1 is 7/15, step 2 is 14/15 and step 16 is 0.
        setFromHost ("mod_stepseq1_step" + juce::String (i), (float) ((i * 7) % 16) / 15.0f);
        setFromHost ("mod_gridseq2_step" + juce::String (i), (i % 3 == 0 || i == 4) ? 1.0f : 0.0f);
    }
    setFromHost ("modmatrix1_target", 2);
    setFromHost ("modmatrix1_target_midi", 1);
    setFromHost ("modmatrix1_depth", 0.9f);

    auto panel = makeMainPanel (500, 160);
    // The highlights are part of the picture: step 7 in the first unit and cell 10, which is off,
    // in the second.
    values.stepPosition[0] = 6;
    values.gridPosition[1] = 9;
    pumpUpdates();

    auto image = renderComponent (*panel);
    writePng (image, "modpanel-step-grid-500x160", 2);

    // The step bars and the grid cells in their unit colours.
    auto& unit0 = panel->getUnit (0);
    // From the step panel's coordinates to the unit's. The first unit lies at 0, 0 of the main
    // panel, so these are the image's coordinates too.
    auto rowArea = unit0.getStepPanel().getStepRow().getBoundsInParent()
                       .translated (unit0.getStepPanel().getX(), unit0.getStepPanel().getY());
    EXPECT_GT (countPixelsNear (image, rowArea, Orvanta_Palette::mod1Colour(), 90), 100);
    auto unit1Area = panel->getUnit (1).getBounds();
    EXPECT_GT (countPixelsNear (image, unit1Area, Orvanta_Palette::mod2Colour(), 90), 100);

    setFromHost ("mod_typemenu1", 0);
    setFromHost ("mod_typemenu2", 0);
    setFromHost ("mod_lfo2_wave", 4);
    values.lfoPhase[0] = 0.3;
    values.lfoPhase[1] = 0.7;
    pumpUpdates();
    // The second unit's waveform has changed, and its timer callback brings the display up to date
    // before the picture is taken.
    panel->getUnit (1).getLfoPanel().timerCallback();
    pumpUpdates();
    writePng (renderComponent (*panel), "modpanel-lfo-500x160", 2);

    panel->setSize (1004, 322);
    pumpUpdates();
    writePng (renderComponent (*panel), "modpanel-lfo-1004x322", 1);
}

//==============================================================================
// A unit builds the sub-panel of a type when it first shows it and keeps it;
// switches in quick succession build only the type shown at the end.
TEST_F (ModPanelTest, ASubPanelIsBuiltWhenFirstShownAndKeptAfterwards)
{
    auto panel = makeMainPanel();
    auto& unit = panel->getUnit (0);
    // Asks what has been built, not what is visible, and does so without calling the panel
    // getters.
    const auto built = [&unit]
    {
        return juce::String (unit.isSubPanelBuilt (Orvanta_ModPanel_Unit::lfoType) ? "L" : "")
               + (unit.isSubPanelBuilt (Orvanta_ModPanel_Unit::stepType) ? "S" : "")
               + (unit.isSubPanelBuilt (Orvanta_ModPanel_Unit::gridType) ? "G" : "");
    };
    EXPECT_EQ (built(), "L");
    EXPECT_FALSE (panel->getUnit (1).isSubPanelBuilt (Orvanta_ModPanel_Unit::stepType));

    // Type 2 is replaced before the updates are pumped, so the unit sees type 1 alone and GRID
    // must not be built.
    setFromHost ("mod_typemenu1", 2);
    setFromHost ("mod_typemenu1", 1);
    pumpUpdates();
    EXPECT_EQ (built(), "LS");
    // Kept to compare addresses later: a panel deleted and built again would be a different
    // object.
    auto* step = &unit.getStepPanel();
    auto* lfo = &unit.getLfoPanel();
    EXPECT_TRUE (step->isVisible());
    EXPECT_EQ (step->getBounds(), unit.getLayout().subPanel);

    // Switching back and forth shows and hides the two panels but must build nothing.
    for (int type : { 0, 1, 0, 1 })
    {
        setFromHost ("mod_typemenu1", (float) type);
        pumpUpdates();
    }
    EXPECT_EQ (built(), "LS");
    EXPECT_EQ (&unit.getStepPanel(), step);
    EXPECT_EQ (&unit.getLfoPanel(), lfo);
    EXPECT_TRUE (step->isVisible());
    EXPECT_FALSE (lfo->isVisible());
    EXPECT_EQ (unit.getNumChildComponents(), 4); // the two sub-panels, the type row, the smoothing box
}

// Sub-panels built long after the unit show what the processor holds by
// then (every bound control of the unit, the STEP and GRID panels built when
// shown), and building them writes no parameter.
TEST_F (ModPanelTest, SubPanelsBuiltLateShowWhatTheProcessorHolds)
{
    auto panel = makeMainPanel();
    auto& unit = panel->getUnit (1);
    // The type is left out, because setting it to 2 would build the GRID panel before the values
    // have been changed behind its back.
    for (const auto& b : unitBindings)
        if (juce::String (b.suffix) != "mod_typemenu#")
            setFromHost (juce::String (b.suffix).replace ("#", "2"), b.hostValue);
    pumpUpdates();
    clearUndo();
    ASSERT_FALSE (unit.isSubPanelBuilt (Orvanta_ModPanel_Unit::stepType));
    ASSERT_FALSE (unit.isSubPanelBuilt (Orvanta_ModPanel_Unit::gridType));

    // The generators run meanwhile.
    values.stepPosition[1] = 4;
    values.gridPosition[1] = 6;
    pumpUpdates();

    // STEP, then GRID (the type the bindings table ends with).
    setFromHost ("mod_typemenu2", 1);
    // Without a pump between the two types STEP would be passed over and not built.
    pumpUpdates();
    setFromHost ("mod_typemenu2", 2);
    pumpUpdates();
    ASSERT_TRUE (unit.isSubPanelBuilt (Orvanta_ModPanel_Unit::stepType));
    ASSERT_TRUE (unit.isSubPanelBuilt (Orvanta_ModPanel_Unit::gridType));

    // Both panels are known to be built by now, so the getters used in here do not build them.
    const auto controls = boundControls (unit);
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_NEAR (readControl (*controls[i]), unitBindings[i].hostValue, 1e-6) << unitBindings[i].suffix;
    EXPECT_EQ (undoTransactions(), 0);

    auto& row = unit.getStepPanel().getStepRow();
    // The highlight is on the running step at once, with no further change of position.
    EXPECT_EQ (row.getHighlight().getBounds(), row.getSlider (4).getBounds());
    EXPECT_EQ (unit.getGridPanel().getGrid().getCurrentPosition(), 6);
}
