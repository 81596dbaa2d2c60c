#include "SeqPanelTestSupport.h"

#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"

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
            if ((frame.getPage (i)->*test)())
                result.push_back (i);
        return result;
    }

    FrameOnProcessor onProcessor { *this };
    juce::Value& stepPosition = onProcessor.stepPosition;
    Orvanta_SeqPanel_Main& frame = onProcessor.frame;
};

class PageFrameSwitch : public PageFrame, public ::testing::WithParamInterface<int> {};
} // namespace

TEST_F (PageFrame, BuildsAllPagesVisibleThenShowsTheAcidPageAtTheFirstUpdate)
{
    EXPECT_EQ (visiblePages(), (std::vector<int> { 0, 1, 2, 3, 4 }));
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
}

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
