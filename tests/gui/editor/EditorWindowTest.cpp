/*
 * Checks the editor's window size from opening to saving, and the lifetime of the shared
 * look-and-feel. A size stored in the processor is limited when an editor opens; later resizes
 * start a timer, and only its callback writes the new size back. The tests therefore read the
 * processor both before and after the timer fires, either by pumping messages or by calling the
 * callback directly. The last tests create and destroy editors in a set order and watch the
 * default look-and-feel.
 */
#include "EditorTestSupport.h"

using namespace orvanta::test;

namespace
{
// One stored size and the size an editor must open at for it.
struct WindowSizeCase
{
    const char* name;
    int storedWidth, storedHeight;
    int openWidth, openHeight;
};

// Lets GoogleTest print a failing case by its name.
std::ostream& operator<< (std::ostream& os, const WindowSizeCase& c) { return os << c.name; }

class EditorWindowSize : public EditorTest, public ::testing::WithParamInterface<WindowSizeCase> {};

// A missing height is derived from the width at the ratio 1126:586: 1000 gives 520.4, so 520, and
// 2000 gives 1040.9, so 1041. When both are stored, each is limited on its own and the ratio is
// not restored, so 100 x 3000 opens at 450 x 3000. The maximum, 9008 x 4688, is eight times 1126 x
// 586.
const WindowSizeCase windowSizeCases[] = {
    { "no stored size takes the default", 0, 0, 900, 468 },
    { "negative width takes the default", -20, 300, 900, 468 },
    { "stored size as it is", 1000, 520, 1000, 520 },
    { "height 0 follows the width", 1000, 0, 1000, 520 },
    { "negative height follows the width", 2000, -1, 2000, 1041 },
    { "5 x 5 opens at the minimum", 5, 5, 450, 234 },
    { "narrow and tall is clamped", 100, 3000, 450, 3000 },
    { "huge opens at the maximum", 100000, 100000, 9008, 4688 },
};
} // namespace

TEST_P (EditorWindowSize, OpensAtTheStoredSizeWithinTheLimitsAndDoesNotSave)
{
    const auto& c = GetParam();
    processor->setWindowSize (c.storedWidth, c.storedHeight);
    // Read back from the processor, so the check at the end compares with what it really holds,
    // not with the numbers of the case.
    const auto stored = processor->getWindowSize();

    auto editor = openEditor();
    EXPECT_EQ (editor->getWidth(), c.openWidth);
    EXPECT_EQ (editor->getHeight(), c.openHeight);
    EXPECT_FALSE (editor->isTimerRunning (OrvantaAudioProcessorEditor::windowSizeTimerId));

    // Longer than the 500 ms save delay, so a save started by opening the editor would have
    // happened by now.
    pumpMessages (650);
    EXPECT_EQ (processor->getWindowSize().width, stored.width);
    EXPECT_EQ (processor->getWindowSize().height, stored.height);
}

INSTANTIATE_TEST_SUITE_P (Stored, EditorWindowSize, ::testing::ValuesIn (windowSizeCases));

TEST_F (EditorTest, QuickResizesAreSavedOnce500msAfterTheLast)
{
    processor->setWindowSize (900, 468);
    auto editor = openEditor();

    // Three resizes in quick succession: each one (re)starts the 500 ms
    // timer and none of them is stored yet.
    for (auto [width, height] : { std::pair { 1000, 520 }, std::pair { 1050, 546 }, std::pair { 1126, 586 } })
    {
        editor->setSize (width, height);
        // The stored width stays at 900 through all three resizes, as no messages are pumped
        // inside the loop and the timer cannot fire.
        EXPECT_EQ (processor->getWindowSize().width, 900);
        EXPECT_TRUE (editor->isTimerRunning (OrvantaAudioProcessorEditor::windowSizeTimerId));
        EXPECT_EQ (editor->getTimerInterval (OrvantaAudioProcessorEditor::windowSizeTimerId),
                   OrvantaAudioProcessorEditor::windowSizeDelayMs);
    }

    // When the timer fires, the last size is stored once and the timer stops.
    // The real timer is waited for with a generous bound only: how late a
    // timer fires depends on the machine's load.
    EXPECT_TRUE (pumpMessagesUntil ([this] { return processor->getWindowSize().width == 1126; }, 10000));
    EXPECT_EQ (processor->getWindowSize().height, 586);
    EXPECT_FALSE (editor->isTimerRunning (OrvantaAudioProcessorEditor::windowSizeTimerId));

    // A change of the height alone is not stored.
    editor->setSize (1126, 600);
    // Calling the callback by hand stands in for the timer firing, with no wait. The width still
    // equals the stored 1126, so the new height of 600 is dropped and 586 stays.
    editor->timerCallback (OrvantaAudioProcessorEditor::windowSizeTimerId);
    EXPECT_EQ (processor->getWindowSize().height, 586);
    EXPECT_FALSE (editor->isTimerRunning (OrvantaAudioProcessorEditor::windowSizeTimerId));

    // A resize that the timer has not yet stored is stored when it fires.
    editor->setSize (1200, 625);
    EXPECT_EQ (processor->getWindowSize().width, 1126);
    editor->timerCallback (OrvantaAudioProcessorEditor::windowSizeTimerId);
    EXPECT_EQ (processor->getWindowSize().width, 1200);

    // The next editor opens at the stored size.
    editor.reset();
    EXPECT_EQ (openEditor()->getBounds().getWidth(), 1200);
}

TEST_F (EditorTest, DraggingTheCornerKeepsTheRatioWithinTheLimits)
{
    auto editor = openEditor();
    auto& constrainer = editor->getSizeConstrainer();
    // The limits below matter only if this constrainer is the one attached to the editor.
    EXPECT_EQ (editor->getConstrainer(), &constrainer);
    EXPECT_EQ (constrainer.getMinimumWidth(), 450);
    EXPECT_EQ (constrainer.getMinimumHeight(), 234);
    EXPECT_EQ (constrainer.getMaximumWidth(), 9008);
    EXPECT_EQ (constrainer.getMaximumHeight(), 4688);

    // In order: too wide for the ratio, too tall for it, below the minimum, above the maximum, and
    // a size that already fits.
    const juce::Rectangle<int> drags[] = { { 0, 0, 1400, 500 }, { 0, 0, 700, 900 }, { 0, 0, 10, 10 },
                                           { 0, 0, 20000, 20000 }, { 0, 0, 1126, 586 } };
    for (auto drag : drags)
    {
        // The flags are top, left, bottom, right, so this is a drag of the bottom right corner.
        constrainer.setBoundsForComponent (editor.get(), drag, false, false, true, true);
        const auto w = editor->getWidth(), h = editor->getHeight();
        // The tolerance covers rounding to whole pixels: 450 / 234 is 1.9231 against 1.9215.
        EXPECT_NEAR (static_cast<double> (w) / h, 1126.0 / 586.0, 0.01) << drag.toString();
        EXPECT_GE (w, 450);
        EXPECT_GE (h, 234);
        EXPECT_LE (w, 9008);
        EXPECT_LE (h, 4688);
    }

    // The loop only asks for at least 450; this pins a too small drag to exactly the minimum
    // width.
    constrainer.setBoundsForComponent (editor.get(), { 0, 0, 10, 10 }, false, false, true, true);
    EXPECT_EQ (editor->getWidth(), 450);
}

TEST_F (EditorTest, ResetWindowSizeTakesTheDefaultAndStoresItLater)
{
    processor->setWindowSize (1126, 586);
    auto editor = openEditor();
    // A position away from the origin shows that the reset changes the size and leaves the top
    // left corner where it is.
    editor->setTopLeftPosition (30, 40);

    editor->resetWindowSize();
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (30, 40, 900, 468));
    // The reset is saved through the same delay as a resize, so the old width is still stored at
    // this point.
    EXPECT_EQ (processor->getWindowSize().width, 1126);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return processor->getWindowSize().width == 900; }, 800));
}

TEST_F (EditorTest, TinyWindowsGiveEmptyRectanglesWithoutErrors)
{
    auto editor = openEditor();
    // Step record is on so that its area is laid out with the others.
    setStepRecord (*editor, true);

    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (40, 20) })
    {
        editor->setSize (size.x, size.y);
        auto& gui = *editor->getGuiMain();
        // The margin holds even when the window is smaller than the margins themselves.
        EXPECT_GE (gui.getX(), 2);
        EXPECT_GE (gui.getY(), 2);
        const auto l = gui.getLayout();
        for (auto r : { l.seqPage, l.modPanel, l.settingPanel, l.tooltip, l.infoRow, editor->getKeyboardArea(),
                        editor->getLabelArea(), editor->getStepRecArea() })
        {
            EXPECT_GE (r.getWidth(), 0) << size.toString();
            EXPECT_GE (r.getHeight(), 0) << size.toString();
        }
        // The image is not used; drawing is run so that the paint code meets the empty rectangles
        // too.
        renderComponent (*editor);
    }
}

//==============================================================================
// Look-and-feel sharing: no fixture holds the default look-and-feel here.
namespace
{
// Tells by type, not by address, so it holds for whichever instance is the default.
bool defaultIsOurs()
{
    return dynamic_cast<WymCLAF_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}
} // namespace

TEST (EditorLookAndFeel, TwoEditorsOnOneProcessorShareIt)
{
    // The default look-and-feel is global to the process, so an editor left over from an earlier
    // test would spoil the checks below.
    ASSERT_FALSE (defaultIsOurs());
    OrvantaAudioProcessor processor;

    auto first = std::make_unique<OrvantaAudioProcessorEditor> (processor);
    auto second = std::make_unique<OrvantaAudioProcessorEditor> (processor);
    ASSERT_TRUE (defaultIsOurs());
    const auto before = renderComponent (*second);

    // The editor created first goes first: the look must outlive it for as long as the second one
    // exists, and the second must still draw the same pixels.
    first.reset();
    EXPECT_TRUE (defaultIsOurs());
    EXPECT_TRUE (imagesEqual (renderComponent (*second), before));

    second.reset();
    EXPECT_FALSE (defaultIsOurs());
}

TEST (EditorLookAndFeel, EditorsOfTwoProcessorsShareIt)
{
    ASSERT_FALSE (defaultIsOurs());
    auto processorA = std::make_unique<OrvantaAudioProcessor>();
    auto processorB = std::make_unique<OrvantaAudioProcessor>();

    auto editorA = std::make_unique<OrvantaAudioProcessorEditor> (*processorA);
    auto editorB = std::make_unique<OrvantaAudioProcessorEditor> (*processorB);
    const auto before = renderComponent (*editorA);

    editorB.reset();
    // The processor goes after its editor, which was built on a reference to it. The look must
    // depend on neither, since the other processor's editor still uses it.
    processorB.reset();
    EXPECT_TRUE (defaultIsOurs());
    EXPECT_TRUE (imagesEqual (renderComponent (*editorA), before));

    editorA.reset();
    // With the last editor gone the default is given back, although processorA still exists.
    EXPECT_FALSE (defaultIsOurs());
}
