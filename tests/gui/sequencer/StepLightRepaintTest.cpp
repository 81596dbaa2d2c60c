// What the running-step lights of every engine page repaint when the step
// moves: the light that goes off and the light that goes on, nothing else;
// nothing when the step stays or a light is already as it should be. The
// page is the top of its tree, its repaints seen by a RepaintRecorder.

#include "SeqPanelTestSupport.h"

#include "common/RepaintRecorder.h"
#include "gui/sequencer/Orvanta_SeqPanel_AcidSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_DarkSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_HexaSeq.h"
#include "gui/sequencer/Orvanta_SeqPanel_M5816Seq.h"
#include "gui/sequencer/Orvanta_SeqPanel_Step16.h"

#include <set>
#include <tuple>

using namespace orvanta::test;

namespace
{
// The light of step i on each page, and how many lights it has: the column
// pages' LED rows, the Dark step units' LEDs, the Hexa units' step labels.
template <typename PageType>
struct LedRowLights
{
    using Page = PageType;
    static constexpr int count = 16;
    static juce::Component& light (Page& p, int i) { return p.getLedRow().getUnit (i); }
};

struct DarkLights
{
    using Page = Orvanta_SeqPanel_DarkSeq;
    static constexpr int count = 16;
    static juce::Component& light (Page& p, int i) { return p.getStepUnit (i).getLedLabel(); }
};

struct HexaLights
{
    using Page = Orvanta_SeqPanel_HexaSeq;
    static constexpr int count = 7;
    static juce::Component& light (Page& p, int i) { return p.getKnobPanel().getUnit (i).getStepLabel(); }
};

template <typename Lights>
class StepLightRepaint : public SeqPageTest<typename Lights::Page>
{
protected:
    StepLightRepaint() : SeqPageTest<typename Lights::Page> ({ 0, 0, 1000, 300 }, true) {}

    // The areas of the given steps' lights in the page.
    std::set<std::tuple<int, int, int, int>> lightAreas (std::initializer_list<int> steps)
    {
        std::set<std::tuple<int, int, int, int>> areas;
        for (int i : steps)
        {
            auto& light = Lights::light (this->page, i);
            areas.insert (key (this->page.getLocalArea (&light, light.getLocalBounds())));
        }
        return areas;
    }

    // The areas repainted since the last call.
    std::set<std::tuple<int, int, int, int>> repainted()
    {
        std::set<std::tuple<int, int, int, int>> areas;
        for (const auto& area : recorder.requestedAreas)
            areas.insert (key (area));
        recorder.resetCounts();
        return areas;
    }

    // Disables and enables the page as the page frame does when it hides
    // and shows it (enabling repaints the page, and the page catches up with
    // the step there and then), forgets what enabling repainted, and
    // delivers what is left.
    void showAgain()
    {
        this->page.setEnabled (false);
        this->page.setEnabled (true);
        recorder.resetCounts();
        pumpUpdates();
    }

    static std::tuple<int, int, int, int> key (juce::Rectangle<int> r)
    {
        return { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
    }

    RepaintRecorder& recorder = RepaintRecorder::attachTo (this->page);
};

using Pages = ::testing::Types<LedRowLights<Orvanta_SeqPanel_AcidSeq>, DarkLights, LedRowLights<Orvanta_SeqPanel_M5816Seq>,
                               LedRowLights<Orvanta_SeqPanel_Step16>, HexaLights>;
TYPED_TEST_SUITE (StepLightRepaint, Pages);

TYPED_TEST (StepLightRepaint, AStepChangeRepaintsOnlyTheLightsThatChange)
{
    using Empty = std::set<std::tuple<int, int, int, int>>;
    this->moveTo (3);
    this->moveTo (-1);
    this->moveTo (2);
    this->repainted();

    // The step moves on: the light going off and the light going on.
    this->moveTo (3);
    EXPECT_EQ (this->repainted(), this->lightAreas ({ 2, 3 }));

    // Shown again (the page was hidden and disabled): it caught up with the
    // step, which is the one lit, and nothing is left to repaint.
    this->showAgain();
    EXPECT_EQ (this->repainted(), Empty {});

    // Stopped: only the light that was on goes off; caught up again, nothing.
    this->moveTo (-1);
    EXPECT_EQ (this->repainted(), this->lightAreas ({ 3 }));
    this->showAgain();
    EXPECT_EQ (this->repainted(), Empty {});

    // Started again on the step that was lit last: that light alone.
    this->moveTo (3);
    EXPECT_EQ (this->repainted(), this->lightAreas ({ 3 }));

    // Beyond the last light: the last one, once.
    this->moveTo (40);
    EXPECT_EQ (this->repainted(), this->lightAreas ({ 3, TypeParam::count - 1 }));
    this->moveTo (41);
    EXPECT_EQ (this->repainted(), Empty {});
}
} // namespace
