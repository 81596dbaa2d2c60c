// Presses and drags through the whole editor, at the sizes a window takes
// (the smallest, the default that "Reset Window Size" gives, the design
// size, sizes met while resizing, a large one), on every row one drag edits
// across: the cell that changes is the cell whose drawn bounds hold the
// mouse, at its first pixel, its middle and its last pixel. The events go to
// the component the editor finds at the point, as a mouse's do.

#include "EditorTestSupport.h"

#include "gui/editor/Orvanta_ModPanel_Main.h"
#include "gui/editor/Orvanta_ModPanel_StepGrid.h"
#include "gui/sequencer/Orvanta_SeqPanel_AcidSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_HexaSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_M5816Seq.h"

#include <functional>
#include <ostream>
#include <sstream>
#include <tuple>
#include <vector>

using namespace orvanta::test;

namespace
{
using RowOf = std::function<juce::Component& (Orvanta_GuiMain&)>;

struct EditedRow
{
    const char* name;
    int page;           // the engine page that shows the row, -1 for the modulation panel
    int modulationType; // the generator type that shows it there: 1 STEP, 2 GRID
    const char* prefix; // the parameter of cell i is prefix + (i + 1)
    RowOf row;
};

std::ostream& operator<< (std::ostream& os, const EditedRow& r) { return os << r.name; }

template <typename Page, typename Fn>
RowOf onPage (int page, Fn fn)
{
    return [page, fn] (Orvanta_GuiMain& gui) -> juce::Component&
    { return fn (dynamic_cast<Page&> (*gui.getSeqPanelMain()->getPage (page))); };
}

RowOf hexaRow (int panel)
{
    return onPage<Orvanta_SeqPanel_HexaSeq> (4, [panel] (Orvanta_SeqPanel_HexaSeq& p) -> juce::Component&
                                             { return p.getPanel (panel).getMultiSlider(); });
}

RowOf modRow (int unit, bool grid)
{
    return [unit, grid] (Orvanta_GuiMain& gui) -> juce::Component&
    {
        auto& u = gui.getModPanelMain()->getUnit (unit);
        if (grid)
            return u.getGridPanel().getGrid();
        return u.getStepPanel().getStepRow();
    };
}

const std::vector<EditedRow>& editedRows()
{
    using Acid = Orvanta_SeqPanel_AcidSeq;
    using M5816 = Orvanta_SeqPanel_M5816Seq;
    using Hexa = Orvanta_SeqPanel_HexaSeq;

    static const std::vector<EditedRow> rows {
        { "AcidAccent", 0, 0, "acid_acc_step", onPage<Acid> (0, [] (Acid& p) -> juce::Component& { return p.getAccentRow(); }) },
        { "AcidSlide", 0, 0, "acid_slide_step", onPage<Acid> (0, [] (Acid& p) -> juce::Component& { return p.getSlideRow(); }) },
        { "AcidOnOff", 0, 0, "acid_onoff_step", onPage<Acid> (0, [] (Acid& p) -> juce::Component& { return p.getOnOffRow(); }) },
        { "M5816Slide", 2, 0, "m5816_slide_step", onPage<M5816> (2, [] (M5816& p) -> juce::Component& { return p.getSlideRow(); }) },
        { "M5816Skip", 2, 0, "m5816_skip_step", onPage<M5816> (2, [] (M5816& p) -> juce::Component& { return p.getSkipRow(); }) },
        { "HexaStepBehavior", 4, 0, "hexa_stepbehave", hexaRow (Hexa::stepBehave) },
        { "HexaStep0Behavior", 4, 0, "hexa_step0behave", hexaRow (Hexa::step0Behave) },
        { "HexaStepOctave", 4, 0, "hexa_knobrange", hexaRow (Hexa::knobRange) },
        { "HexaVeloRange", 4, 0, "hexa_velorange", hexaRow (Hexa::veloRange) },
        { "HexaGateRange", 4, 0, "hexa_gaterange", hexaRow (Hexa::gateRange) },
        { "HexaProb", 4, 0, "hexa_prob", hexaRow (Hexa::prob) },
        { "Mod1StepBars", -1, 1, "mod_stepseq1_step", modRow (0, false) },
        { "Mod2StepBars", -1, 1, "mod_stepseq2_step", modRow (1, false) },
        { "Mod1GridCells", -1, 2, "mod_gridseq1_step", modRow (0, true) },
        { "Mod2GridCells", -1, 2, "mod_gridseq2_step", modRow (1, true) },
    };
    return rows;
}

// The smallest window, the default, the design size, two sizes a resize
// passes (the second at the fixed aspect ratio but odd), a large one.
const juce::Point<int> windowSizes[] = { { 450, 234 }, { 900, 468 }, { 1126, 586 }, { 1145, 596 }, { 1351, 703 }, { 2252, 1172 } };

class CellUnderTheMouse : public EditorTest,
                          public ::testing::WithParamInterface<std::tuple<juce::Point<int>, EditedRow>>
{
protected:
    void SetUp() override
    {
        const auto size = std::get<0> (GetParam());
        const auto& edited = std::get<1> (GetParam());

        // The row's page and generator type shown, the window at its size.
        editor = openEditor();
        auto& gui = *editor->getGuiMain();
        setFromHost ({ { "mod_typemenu1", (float) edited.modulationType }, { "mod_typemenu2", (float) edited.modulationType } });
        if (edited.page >= 0)
        {
            setFromHost ("seqtype", (float) edited.page);
            gui.timerCallback();
            gui.getSeqPanelMain()->handleUpdateNowIfNeeded();
        }
        editor->setSize (size.x, size.y);
        editor->setVisible (true); // as in its window: found under the mouse
        pumpUpdates();

        row = &edited.row (gui);
        cells = editedChildren (*row);
        ASSERT_FALSE (cells.empty());
        ASSERT_TRUE (row->isShowing() || row->isVisible());
        sliders = dynamic_cast<juce::Slider*> (cells.front()) != nullptr;

        for (size_t i = 0; i < cells.size(); ++i)
            ids.add (edited.prefix + juce::String ((int) i + 1));
        clearRow();
    }

    void clearRow()
    {
        for (const auto& id : ids)
            setFromHost (id, 0.0f);
    }

    // Cell i's drawn bounds in the editor.
    juce::Rectangle<int> cellInEditor (size_t i) const
    {
        return editor->getLocalArea (cells[i]->getParentComponent(), cells[i]->getBounds());
    }

    // A point on cell i: its first pixel, its middle or its last pixel
    // across; for sliders near their top, so the press sets a high value.
    juce::Point<int> pointOn (size_t i, int where) const
    {
        const auto b = cellInEditor (i);
        const int x = where < 0 ? b.getX() : (where > 0 ? b.getRight() - 1 : b.getCentreX());
        const int y = sliders ? b.getY() + juce::jmax (1, b.getHeight() / 10) : b.getCentreY();
        return { x, y };
    }

    // The mouse pressed at a point of the editor, dragged on through the
    // others and released at the last, the events going to the component
    // the editor finds under the first, as a mouse's go.
    void dragThrough (const std::vector<juce::Point<int>>& points)
    {
        auto* target = editor->getComponentAt (points.front());
        ASSERT_NE (target, nullptr);
        ASSERT_TRUE (target == row || row->isParentOf (target)) << "the press lands on " << target->getName()
                                                                 << " (" << typeid (*target).name() << ")";
        const auto at = [&] (juce::Point<int> p) { return target->getLocalPoint (editor.get(), p).toFloat(); };

        target->mouseDown (mouseEventAt (*target, at (points.front())));
        for (size_t k = 1; k < points.size(); ++k)
            target->mouseDrag (mouseEventAt (*target, at (points[k])));
        target->mouseUp (mouseEventAt (*target, at (points.back()), juce::ModifierKeys()));
    }

    // Which cells hold a value other than 0, as "0" and "1".
    juce::String edited()
    {
        juce::String s;
        for (const auto& id : ids)
            s << (valueOf (id) != 0.0f ? "1" : "0");
        return s;
    }

    static juce::String only (size_t n, std::initializer_list<size_t> set)
    {
        juce::String s;
        for (size_t i = 0; i < n; ++i)
            s << (std::find (set.begin(), set.end(), i) != set.end() ? "1" : "0");
        return s;
    }

    std::unique_ptr<OrvantaAudioProcessorEditor> editor;
    juce::Component* row = nullptr;
    std::vector<juce::Component*> cells;
    juce::StringArray ids;
    bool sliders = false;
};
} // namespace

// A press at a cell's first pixel, middle or last pixel edits that cell and
// no other.
TEST_P (CellUnderTheMouse, APressEditsTheCellUnderIt)
{
    const size_t n = cells.size();

    for (size_t i = 0; i < n; ++i)
    {
        for (int where : { -1, 0, 1 })
        {
            const auto p = pointOn (i, where);
            dragThrough ({ p });
            EXPECT_EQ (edited(), only (n, { i })) << "cell " << i + 1 << " pressed at x " << p.x << " in "
                                                 << cellInEditor (i).toString();
            clearRow();
        }
    }
}

// A drag from a cell's last pixel to the next cell's first pixel edits
// those two cells and no other.
TEST_P (CellUnderTheMouse, ADragAcrossAnEdgeEditsTheTwoCellsBesideIt)
{
    const size_t n = cells.size();

    for (size_t i = 0; i + 1 < n; ++i)
    {
        dragThrough ({ pointOn (i, 1), pointOn (i + 1, -1) });
        EXPECT_EQ (edited(), only (n, { i, i + 1 })) << "cells " << i + 1 << " and " << i + 2;
        clearRow();
    }
}

// Left of the first cell edits the first, right of the last the last.
TEST_P (CellUnderTheMouse, DragsBeyondTheRowEditItsEndCells)
{
    const size_t n = cells.size();
    const auto rowInEditor = editor->getLocalArea (row->getParentComponent(), row->getBounds());
    const auto first = pointOn (0, 0), last = pointOn (n - 1, 0);

    dragThrough ({ first, { rowInEditor.getX() - 40, first.y } });
    EXPECT_EQ (edited(), only (n, { 0 }));
    clearRow();

    dragThrough ({ last, { rowInEditor.getRight() + 40, last.y } });
    EXPECT_EQ (edited(), only (n, { n - 1 }));
}

INSTANTIATE_TEST_SUITE_P (EverySizeEveryRow, CellUnderTheMouse,
                          ::testing::Combine (::testing::ValuesIn (windowSizes), ::testing::ValuesIn (editedRows())),
                          [] (const auto& info)
                          {
                              std::ostringstream name;
                              const auto size = std::get<0> (info.param);
                              name << size.x << "x" << size.y << std::get<1> (info.param);
                              return name.str();
                          });
