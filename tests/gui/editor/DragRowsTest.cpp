#include "ModPanelTestSupport.h"

#include "gui/editor/Orvanta_ModPanel_StepGrid.h"
#include "gui/sequencer/Orvanta_SeqPanel_AcidSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_DarkSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_HexaSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_M5816Seq.h"
#include "gui/sequencer/Orvanta_SeqPanel_Step16.h"

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace orvanta::test;

// Every row of the editor that one drag edits across (the grid rows of the
// Acid and M5816 pages, the Hexa behaviour sliders, the modulation STEP bars
// and GRID cells), driven by mouse events that jump over cells as the events
// of a fast drag do. Every cell the drag passes is edited: a cell takes the
// painted state, a slider the value of the straight line between two mouse
// positions above its centre. The drag is one undo step, and the host sees
// one gesture per parameter.
namespace
{
using Acid = Orvanta_SeqPanel_AcidSeq;
using M5816 = Orvanta_SeqPanel_M5816Seq;
using Hexa = Orvanta_SeqPanel_HexaSeq;
using Mod = Orvanta_ModPanel_Main;

enum class Surface { acid, dark, m5816, step16, hexa, modulation };

using RowOf = std::function<MultiSlider_MouseCover& (juce::Component& surface)>;

template <typename Owner, typename Fn>
RowOf rowOf (Fn fn)
{
    return [fn] (juce::Component& surface) -> MultiSlider_MouseCover& { return fn (dynamic_cast<Owner&> (surface)); };
}

struct DragRow
{
    const char* name;
    Surface surface;
    const char* prefix; // the parameter of cell i is prefix + (i + 1)
    RowOf row;
    int modulationType = 0; // the generator type that shows the row: 1 STEP, 2 GRID
};

std::ostream& operator<< (std::ostream& os, const DragRow& r) { return os << r.name; }

RowOf hexaRow (int panel)
{
    return rowOf<Hexa> ([panel] (Hexa& p) -> auto& { return p.getPanel (panel).getMultiSlider(); });
}

const std::vector<DragRow>& dragRows()
{
    static const std::vector<DragRow> rows {
        { "AcidAccent", Surface::acid, "acid_acc_step", rowOf<Acid> ([] (Acid& p) -> auto& { return p.getAccentRow(); }) },
        { "AcidSlide", Surface::acid, "acid_slide_step", rowOf<Acid> ([] (Acid& p) -> auto& { return p.getSlideRow(); }) },
        { "AcidOnOff", Surface::acid, "acid_onoff_step", rowOf<Acid> ([] (Acid& p) -> auto& { return p.getOnOffRow(); }) },
        { "M5816Slide", Surface::m5816, "m5816_slide_step", rowOf<M5816> ([] (M5816& p) -> auto& { return p.getSlideRow(); }) },
        { "M5816Skip", Surface::m5816, "m5816_skip_step", rowOf<M5816> ([] (M5816& p) -> auto& { return p.getSkipRow(); }) },
        { "HexaStepBehavior", Surface::hexa, "hexa_stepbehave", hexaRow (Hexa::stepBehave) },
        { "HexaStep0Behavior", Surface::hexa, "hexa_step0behave", hexaRow (Hexa::step0Behave) },
        { "HexaStepOctave", Surface::hexa, "hexa_knobrange", hexaRow (Hexa::knobRange) },
        { "HexaVeloRange", Surface::hexa, "hexa_velorange", hexaRow (Hexa::veloRange) },
        { "HexaGateRange", Surface::hexa, "hexa_gaterange", hexaRow (Hexa::gateRange) },
        { "HexaProb", Surface::hexa, "hexa_prob", hexaRow (Hexa::prob) },
        { "Mod1StepBars", Surface::modulation, "mod_stepseq1_step",
          rowOf<Mod> ([] (Mod& p) -> auto& { return p.getUnit (0).getStepPanel().getStepRow(); }), 1 },
        { "Mod2StepBars", Surface::modulation, "mod_stepseq2_step",
          rowOf<Mod> ([] (Mod& p) -> auto& { return p.getUnit (1).getStepPanel().getStepRow(); }), 1 },
        { "Mod1GridCells", Surface::modulation, "mod_gridseq1_step",
          rowOf<Mod> ([] (Mod& p) -> auto& { return p.getUnit (0).getGridPanel().getGrid(); }), 2 },
        { "Mod2GridCells", Surface::modulation, "mod_gridseq2_step",
          rowOf<Mod> ([] (Mod& p) -> auto& { return p.getUnit (1).getGridPanel().getGrid(); }), 2 },
    };
    return rows;
}

// The mouse events of one drag: a press, moves with the button held, a
// release. Positions are cells whose centres they lie on (on the drag's line)
// or, for anyPixels, x positions spread over the row.
enum class Path
{
    oneMove,        // first cell, last cell
    twoMoves,       // first, middle, last
    backwards,      // last, first
    everyThirdCell, // 0, 3, 6, ..., last
    anyPixels       // from x = 1 to the row's right edge in moves of 1.7 cells, on one height
};

std::ostream& operator<< (std::ostream& os, Path p)
{
    const char* names[] = { "OneMove", "TwoMoves", "Backwards", "EveryThirdCell", "AnyPixels" };
    return os << names[static_cast<int> (p)];
}

// The cells of a path's positions, without a cell twice in a row (a row of
// one slider gets the press alone).
std::vector<int> cellsOf (Path path, int n)
{
    std::vector<int> cells;
    const auto add = [&cells] (int c) { if (cells.empty() || cells.back() != c) cells.push_back (c); };

    switch (path)
    {
        case Path::oneMove:        add (0); add (n - 1); break;
        case Path::twoMoves:       add (0); add (n / 2); add (n - 1); break;
        case Path::backwards:      add (n - 1); add (0); break;
        case Path::everyThirdCell: for (int c = 0; c < n; c += 3) add (c); add (n - 1); break;
        case Path::anyPixels:      break;
    }

    return cells;
}

float centreX (juce::Component* cell) { return cell->getBounds().toFloat().getCentreX(); }

class DragRows : public ModPanelTest
{
protected:
    std::unique_ptr<juce::Component> build (Surface surface)
    {
        switch (surface)
        {
            case Surface::acid:   return placed (std::make_unique<Acid> (state(), nullptr, position), 1000, 400);
            case Surface::dark:
                return placed (std::make_unique<Orvanta_SeqPanel_DarkSeq> (state(), nullptr, position,
                                                                          processor->darkKnobRangeValue),
                               1102, 279);
            case Surface::m5816:  return placed (std::make_unique<M5816> (state(), nullptr, position), 1000, 300);
            case Surface::step16: return placed (std::make_unique<Orvanta_SeqPanel_Step16> (state(), nullptr, position), 1000, 300);
            case Surface::hexa:   return placed (std::make_unique<Hexa> (state(), nullptr, position), 1000, 300);
            case Surface::modulation: break;
        }

        return makeMainPanel();
    }

    static std::unique_ptr<juce::Component> placed (std::unique_ptr<juce::Component> c, int w, int h)
    {
        c->setBounds (0, 0, w, h);
        c->setVisible (true);
        return c;
    }

    juce::Value position { juce::var (-1) };
};

class DragAcrossARow : public DragRows, public ::testing::WithParamInterface<std::tuple<DragRow, Path>> {};
} // namespace

// Every cell or slider ends up edited; the sliders as a ramp along the line
// of the drag, each at the value a press at its centre on that line gives.
TEST_P (DragAcrossARow, EditsEveryCellItPassesInOneUndoStep)
{
    const auto& dragRow = std::get<0> (GetParam());
    const Path path = std::get<1> (GetParam());
    setFromHost ({ { "mod_typemenu1", (float) dragRow.modulationType }, { "mod_typemenu2", (float) dragRow.modulationType } });
    auto surface = build (dragRow.surface);
    auto& row = dragRow.row (*surface);
    const auto cells = editedChildren (row);
    const int n = static_cast<int> (cells.size());
    ASSERT_GT (n, 0);
    ASSERT_GT (row.getWidth(), 0);
    const bool sliders = dynamic_cast<juce::Slider*> (cells.front()) != nullptr;

    juce::StringArray ids;
    std::vector<std::unique_ptr<ParameterWriteCounter>> writes;
    for (int i = 0; i < n; ++i)
    {
        ids.add (dragRow.prefix + juce::String (i + 1));
        setFromHost (ids[i], 0.0f);
        writes.push_back (std::make_unique<ParameterWriteCounter> (state(), ids[i]));
    }
    clearUndo();

    // The drag's line: across the cells' middle; for sliders from the top of
    // the first to three quarters down the last, so every slider on it gets
    // a value well above 0 and each one a different value.
    const auto& first = *cells.front();
    const auto& last = *cells.back();
    const float x0 = centreX (cells.front()), x1 = centreX (cells.back());
    const float y0 = sliders ? static_cast<float> (first.getY()) : first.getBounds().toFloat().getCentreY();
    const float y1 = sliders ? static_cast<float> (last.getY()) + 0.75f * static_cast<float> (last.getHeight())
                             : last.getBounds().toFloat().getCentreY();
    const auto onLine = [&] (float x) -> juce::Point<float>
    {
        if (path == Path::anyPixels)
            return { x, y0 + 0.3f * (y1 - y0) };
        return { x, x1 > x0 ? y0 + (x - x0) / (x1 - x0) * (y1 - y0) : y0 };
    };

    std::vector<juce::Point<float>> points;
    for (int c : cellsOf (path, n))
        points.push_back (onLine (centreX (cells[static_cast<size_t> (c)])));
    if (path == Path::anyPixels)
    {
        const float step = 1.7f * static_cast<float> (first.getWidth());
        for (float x = 1.0f; x < static_cast<float> (row.getWidth() - 2); x += step)
            points.push_back (onLine (x));
        points.push_back (onLine (static_cast<float> (row.getWidth() - 2)));
    }

    row.mouseDown (mouseEventAt (row, points.front()));
    for (size_t k = 1; k < points.size(); ++k)
        row.mouseDrag (mouseEventAt (row, points[k]));
    row.mouseUp (mouseEventAt (row, points.back(), juce::ModifierKeys()));

    std::vector<float> dragged;
    for (int i = 0; i < n; ++i)
    {
        dragged.push_back (valueOf (ids[i]));
        if (sliders)
            EXPECT_GT (dragged.back(), 0.1f) << ids[i] << " was not edited";
        else
            EXPECT_EQ (dragged.back(), 1.0f) << ids[i];

        // One gesture for each parameter, where every event falls in a cell
        // of its own; a slider the mouse stays over gets one per event.
        if (path == Path::anyPixels)
            EXPECT_GE (writes[static_cast<size_t> (i)]->gestureWrites, 1) << ids[i];
        else
            EXPECT_EQ (writes[static_cast<size_t> (i)]->gestureWrites, 1) << ids[i];
    }
    writes.clear();

    EXPECT_EQ (undoTransactions(), 1);
    processor->undo();
    for (int i = 0; i < n; ++i)
        EXPECT_EQ (valueOf (ids[i]), 0.0f) << ids[i] << " after undo";

    if (! sliders)
        return;

    for (int i = 1; i < n; ++i)
    {
        if (path == Path::anyPixels)
            EXPECT_NEAR (dragged[static_cast<size_t> (i)], dragged[0], 1.0e-4f) << ids[i] << ": one height, one value";
        else
            EXPECT_LT (dragged[static_cast<size_t> (i)], dragged[static_cast<size_t> (i - 1)]) << ids[i] << ": a ramp";
    }

    // What a press on each slider at its centre on the line sets.
    for (int i = 0; i < n; ++i)
    {
        const auto at = onLine (centreX (cells[static_cast<size_t> (i)]));
        row.mouseDown (mouseEventAt (row, at));
        row.mouseUp (mouseEventAt (row, at, juce::ModifierKeys()));
        EXPECT_NEAR (dragged[static_cast<size_t> (i)], valueOf (ids[i]), 1.0e-4f) << ids[i];
    }
}

INSTANTIATE_TEST_SUITE_P (EveryRow, DragAcrossARow,
                          ::testing::Combine (::testing::ValuesIn (dragRows()),
                                              ::testing::Values (Path::oneMove, Path::twoMoves, Path::backwards,
                                                                 Path::everyThirdCell, Path::anyPixels)),
                          [] (const auto& info)
                          {
                              std::ostringstream name;
                              name << std::get<0> (info.param) << std::get<1> (info.param);
                              return name.str();
                          });

// The table above holds every drag row of every page and panel: each one
// found below them is in it, and each of its rows is found.
TEST_F (DragRows, TheTableHoldsEveryDragRowOfEveryPageAndPanel)
{
    for (auto surfaceKind : { Surface::acid, Surface::dark, Surface::m5816, Surface::step16, Surface::hexa,
                              Surface::modulation })
    {
        auto surface = build (surfaceKind);

        // The table's rows first: a generator unit builds its STEP and GRID
        // panels when they are first asked for.
        std::set<juce::Component*> found, listed;
        for (const auto& dragRow : dragRows())
            if (dragRow.surface == surfaceKind)
                listed.insert (&dragRow.row (*surface));

        for (auto* c : allDescendants (*surface))
            if (dynamic_cast<MultiSlider_MouseCover*> (c) != nullptr)
                found.insert (c);

        EXPECT_EQ (found, listed) << "surface " << static_cast<int> (surfaceKind);
    }
}
