#include "SeqPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"
#include "processor/ParameterIndices.h"

using namespace orvanta::test;

namespace
{
// The page frame built as the main GUI builds it (FrameOnProcessor).
class PageFrame : public SeqPanelTest
{
protected:
    // Indices of the pages that are visible, and of those that are enabled.
    std::vector<int> visiblePages() const { return pagesWhere (&juce::Component::isVisible); }
    std::vector<int> enabledPages() const { return pagesWhere (&juce::Component::isEnabled); }

    std::vector<int> pagesWhere (bool (juce::Component::*test)() const noexcept) const
    {
        std::vector<int> result;
        for (int i = 0; i < Orvanta_SeqPanel_Main::numPages; ++i)
            if (auto* page = frame.getPage (i); page != nullptr && (page->*test)())
                result.push_back (i);
        return result;
    }

    // Indices of the pages built so far.
    std::vector<int> builtPages() const
    {
        std::vector<int> result;
        for (int i = 0; i < Orvanta_SeqPanel_Main::numPages; ++i)
            if (frame.getPage (i) != nullptr)
                result.push_back (i);
        return result;
    }

    FrameOnProcessor onProcessor { *this };
    juce::Value& stepPosition = onProcessor.stepPosition;
    Orvanta_SeqPanel_Main& frame = onProcessor.frame;
};

class PageFrameSwitch : public PageFrame, public ::testing::WithParamInterface<int> {};
} // namespace

TEST_F (PageFrame, BuildsAndShowsOnlyTheFirstEnginesPageThenLaysItOutAtTheFirstUpdate)
{
    EXPECT_EQ (builtPages(), std::vector<int> { 0 });
    EXPECT_EQ (visiblePages(), std::vector<int> { 0 });
    EXPECT_EQ (frame.getSeqType(), 0);
    ASSERT_TRUE (frame.isUpdatePending());

    frame.handleUpdateNowIfNeeded();
    EXPECT_EQ (visiblePages(), std::vector<int> { 0 });
    EXPECT_EQ (enabledPages(), std::vector<int> { 0 });
    EXPECT_EQ (frame.acidPage->getBounds(), juce::Rectangle<int> (1, 1, 884, 224));
    EXPECT_TRUE (frame.isOpaque());
}

TEST_P (PageFrameSwitch, ShowsAndEnablesOnlyTheCurrentPage)
{
    const int engine = GetParam();
    frame.handleUpdateNowIfNeeded();

    frame.setSeqType (engine);
    pumpUpdates();

    EXPECT_EQ (visiblePages(), std::vector<int> { engine });
    EXPECT_EQ (enabledPages(), std::vector<int> { engine });
    EXPECT_EQ (frame.getPage (engine)->getBounds(), frame.pageArea);
}

INSTANTIATE_TEST_SUITE_P (Engines, PageFrameSwitch, ::testing::Values (0, 1, 2, 3, 4));

TEST_F (PageFrame, SeveralSwitchesBeforeTheUpdateShowOnlyTheLast)
{
    frame.handleUpdateNowIfNeeded();

    frame.setSeqType (3);
    frame.setSeqType (1);
    frame.handleUpdateNowIfNeeded();

    EXPECT_EQ (visiblePages(), std::vector<int> { 1 });
    EXPECT_FALSE (frame.isUpdatePending());
    EXPECT_EQ (builtPages(), (std::vector<int> { 0, 1 })); // the Step16 page never showed
}

// A page is built the first time it shows and kept: switching back and forth,
// also without an update between the switches, shows the same pages.
TEST_F (PageFrame, APageIsBuiltWhenFirstShownAndKeptAfterwards)
{
    frame.handleUpdateNowIfNeeded();
    auto* acid = frame.getPage (0);

    frame.setSeqType (2);
    frame.handleUpdateNowIfNeeded();
    EXPECT_EQ (builtPages(), (std::vector<int> { 0, 2 }));
    auto* m5816 = frame.getPage (2);
    ASSERT_NE (m5816, nullptr);

    for (int engine : { 0, 2, 0, 2 })
    {
        frame.setSeqType (engine);
        frame.handleUpdateNowIfNeeded();
    }
    frame.setSeqType (3);
    frame.setSeqType (0);
    pumpUpdates();

    EXPECT_EQ (builtPages(), (std::vector<int> { 0, 2 }));
    EXPECT_EQ (frame.getPage (0), acid);
    EXPECT_EQ (frame.getPage (2), m5816);
    EXPECT_EQ (frame.getNumChildComponents(), 2);
    EXPECT_EQ (visiblePages(), std::vector<int> { 0 });
    EXPECT_EQ (frame.acidPage->getBounds(), frame.pageArea);
}

namespace
{
// The engine's first and last parameter index (the restart and resync
// buttons after the snapshot block included).
std::pair<int, int> engineParameters (int engine)
{
    const ParameterIndices::IndexBlock blocks[] = { ParameterIndices::acidBlock, ParameterIndices::darkBlock,
                                                    ParameterIndices::m5816Block, ParameterIndices::step16Block,
                                                    ParameterIndices::hexaBlock };
    return { blocks[engine].first, blocks[engine].last };
}

std::vector<bool> interceptedClicks (juce::Component& page)
{
    std::vector<bool> result;
    for (auto* c : allDescendants (page))
    {
        bool self = false, children = false;
        c->getInterceptsMouseClicks (self, children);
        result.push_back (self);
    }
    return result;
}

class PageBuiltLate : public PageFrame, public ::testing::WithParamInterface<int> {};
} // namespace

// A page built long after the frame shows what the processor holds by then:
// every value the host set meanwhile, the root display the knob units name
// their notes by, and the learn mode of its cells. Building it writes no
// parameter.
TEST_P (PageBuiltLate, ShowsWhatTheProcessorHolds)
{
    const int engine = GetParam();
    frame.handleUpdateNowIfNeeded();

    // Every parameter of the engine at the top of its range, as a preset load
    // while the Acid page shows would set them.
    const auto& table = processor->getParameterTable();
    const auto [first, last] = engineParameters (engine);
    for (int i = first; i <= last; ++i)
    {
        const auto& id = table.getParameterId (i);
        if (! id.endsWith ("restart") && ! id.endsWith ("resync"))
            setFromHost (id, state().getParameter (id)->convertFrom0to1 (1.0f));
    }
    setFromHost ("global_root", 5.0f);
    setFromHost ("roottransp_onoff", 1.0f);
    processor->flushDisplayUpdate();
    frame.setCellsInterceptClicks (true);
    pumpUpdates();
    ASSERT_EQ (frame.getPage (engine), nullptr);

    clearUndo();
    frame.setSeqType (engine);
    pumpUpdates();

    auto* page = frame.getPage (engine);
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (page->isVisible());
    EXPECT_EQ (page->getBounds(), frame.pageArea);
    EXPECT_GT (expectControlsShowTheirParameters (*page), 16);

    for (auto* unit : page->getKnobUnits())
        EXPECT_EQ (unit->getNoteOffset(), 5);

    const auto clicks = interceptedClicks (*page);
    frame.setCellsInterceptClicks (true);
    EXPECT_EQ (interceptedClicks (*page), clicks);

    EXPECT_EQ (undoTransactions(), 0);
}

INSTANTIATE_TEST_SUITE_P (Engines, PageBuiltLate, ::testing::Values (1, 2, 3, 4));

TEST_F (PageFrame, TheCurrentIndexSchedulesNothingAndOthersOutside0To4ChangeNothing)
{
    frame.handleUpdateNowIfNeeded();

    frame.setSeqType (0);
    EXPECT_FALSE (frame.isUpdatePending());

    frame.setSeqType (7);
    frame.handleUpdateNowIfNeeded();
    EXPECT_EQ (visiblePages(), std::vector<int> { 0 });

    frame.setSeqType (-1);
    frame.handleUpdateNowIfNeeded();
    EXPECT_EQ (visiblePages(), std::vector<int> { 0 });
}

TEST_F (PageFrame, AResizeWhileAnotherPageShowsReachesTheNextPageShown)
{
    onProcessor.buildHidden (4);
    frame.setSeqType (2);
    pumpUpdates();
    const auto hexaBefore = frame.hexaPage->getBounds();

    frame.setBounds (0, 0, 1000, 300);
    EXPECT_EQ (frame.m5816Page->getBounds(), juce::Rectangle<int> (1, 1, 998, 298));
    EXPECT_EQ (frame.hexaPage->getBounds(), hexaBefore); // hidden pages are not laid out

    frame.setSeqType (4);
    pumpUpdates();
    EXPECT_EQ (frame.hexaPage->getBounds(), juce::Rectangle<int> (1, 1, 998, 298));
}

TEST_F (PageFrame, AHostChangeWhileTheAcidPageIsHiddenShowsWhenItIsShownAgain)
{
    frame.setSeqType (1);
    pumpUpdates();

    setFromHost ("acid_direction", 4.0f);
    pumpUpdates();
    auto& direction = frame.acidPage->getDirectionRow();
    EXPECT_TRUE (direction.getButton (0)->getToggleState()); // its click was dropped

    ParameterWriteCounter counter (state(), "acid_direction");
    frame.setSeqType (0);
    pumpUpdates();

    EXPECT_TRUE (direction.getButton (4)->getToggleState());
    EXPECT_FALSE (direction.getButton (0)->getToggleState());
    EXPECT_EQ (counter.valueChanges, 0);
}

TEST_F (PageFrame, TheLedsOfAPageShownAgainShowTheRunningStep)
{
    auto& position = stepPosition;
    frame.handleUpdateNowIfNeeded();
    position = 3;
    pumpUpdates();

    frame.setSeqType (3);
    pumpUpdates();
    position = 10;
    pumpUpdates();
    EXPECT_EQ (frame.acidPage->getLedRow().getLastLitIndex(), 3);

    frame.setSeqType (0);
    pumpUpdates();
    EXPECT_EQ (frame.acidPage->getLedRow().getLastLitIndex(), 10);
    EXPECT_EQ (frame.acidPage->getLedRow().getUnit (10).getLedColour(), Orvanta_Palette::seqAccentColour());
}

TEST_F (PageFrame, RootAndScaleChangesReachEveryKnobUnit)
{
    setFromHost ("acid_pitch_step1", 0.0f);
    setFromHost ("acid_pitch_step16", 3.0f);

    // Root transposition on, root D: only the root display changes, the
    // scale-map text is pushed again with the new offset.
    setFromHost ("global_root", 2.0f);
    setFromHost ("roottransp_onoff", 1.0f);
    processor->flushDisplayUpdate();
    pumpUpdates();

    for (auto* unit : frame.acidPage->getKnobUnits())
        EXPECT_EQ (unit->getNoteOffset(), 2);

    auto& units = frame.acidPage->getKnobRow();
    EXPECT_EQ (units.getUnit (0).getNoteLabel().getText(), "D");
    EXPECT_EQ (units.getUnit (15).getNoteLabel().getText(), "F");

    setFromHost ("roottransp_onoff", 0.0f);
    processor->flushDisplayUpdate();
    pumpUpdates();
    EXPECT_EQ (units.getUnit (0).getNoteOffset(), -1);
    EXPECT_EQ (units.getUnit (0).getNoteLabel().getText(), "C");
}

TEST_F (PageFrame, CellsTakeClicksWhileMidiLearnIsOn)
{
    auto& accentCell = frame.acidPage->getAccentRow().getCell (6);
    bool takes = false, children = false;

    frame.setCellsInterceptClicks (true);
    accentCell.getInterceptsMouseClicks (takes, children);
    EXPECT_TRUE (takes);

    frame.setCellsInterceptClicks (false);
    accentCell.getInterceptsMouseClicks (takes, children);
    EXPECT_FALSE (takes);
}

TEST_F (SeqPanelTest, PageFrameWithoutAnEngineValueStillBuilds)
{
    Orvanta_SeqPanel_Main frame (state(), nullptr, juce::Value(), juce::Value(), juce::Value(), juce::Value());
    frame.setBounds (0, 0, 400, 200);
    pumpUpdates();
    EXPECT_TRUE (frame.acidPage->isVisible());
    EXPECT_EQ (frame.acidPage->getKnobRow().getUnit (0).getNoteOffset(), 0); // empty text reads 0
}

// A page shown again draws its settled state at once: no button of its
// radio rows shows itself pressed (a click would, for 100 ms), neither when
// it is shown nor once the messages posted then are delivered.
TEST_P (PageFrameSwitch, APageShownAgainDrawsNoPressedButton)
{
    const int engine = GetParam();
    const int other = engine == 0 ? 1 : 0;
    frame.setSeqType (engine);
    frame.handleUpdateNowIfNeeded();
    pumpUpdates();
    auto& page = *frame.getPage (engine);
    const auto settled = renderComponent (page).createCopy();

    frame.setSeqType (other);
    frame.handleUpdateNowIfNeeded();
    pumpUpdates();
    frame.setSeqType (engine);
    frame.handleUpdateNowIfNeeded();

    const auto pressedButtons = [&page]
    {
        int pressed = 0;
        for (auto* c : allDescendants (page))
            if (auto* b = dynamic_cast<juce::Button*> (c); b != nullptr && b->getState() == juce::Button::buttonDown)
                ++pressed;
        return pressed;
    };

    EXPECT_EQ (pressedButtons(), 0);
    pumpMessages (20); // delivers what showing the page posted, well within 100 ms
    EXPECT_EQ (pressedButtons(), 0);
    EXPECT_TRUE (imagesEqual (renderComponent (page), settled));
}
