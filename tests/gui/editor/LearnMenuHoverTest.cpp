// A control's hover drawing ends when the mouse has left it, whatever menu
// opened meanwhile. While a menu is open the framework holds mouse exits back
// from everything the menu blocks, so the control under the mouse when the
// menu opened is never told the mouse left and keeps its last (hovered)
// drawing unless it is drawn again. Whether the mouse is over a component is
// known only through a window on a display: the names end in UnderX.

#include "EditorTestSupport.h"

#include "common/RepaintRecorder.h"

using namespace orvanta::test;

namespace
{
class LearnMenuHover : public EditorTest
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no display: hover is tested under Xvfb";

        setFromHost ("midi_learn", 1.0f);
        editor = openEditor();
        editor->setTopLeftPosition (100, 100);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages (150);
        peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);

        for (auto* c : allDescendants (*editor))
            if (c->getComponentID() == "global_swing")
                swingBox = c;
        ASSERT_NE (swingBox, nullptr);
        // Sees every repaint of the box from here on (and paints nothing).
        recorder = &RepaintRecorder::attachTo (*swingBox);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages (50);
        if (swingBox != nullptr)
            swingBox->setCachedComponentImage (nullptr);
        if (editor != nullptr)
            editor->removeFromDesktop();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    }

    // The mouse at a point of the editor, its buttons as given, as the window
    // reports it.
    void mouseAt (juce::Point<int> local, juce::ModifierKeys buttons = {})
    {
        juce::ModifierKeys::currentModifiers = buttons;
        juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (peer->localToGlobal (local.toFloat()));
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), buttons,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        pumpMessages (30);
    }

    juce::Point<int> boxCentre() const { return editor->getLocalArea (swingBox->getParentComponent(), swingBox->getBounds()).getCentre(); }

    std::unique_ptr<OrvantaAudioProcessorEditor> editor;
    juce::ComponentPeer* peer = nullptr;
    juce::Component* swingBox = nullptr;
    RepaintRecorder* recorder = nullptr;
};
} // namespace

TEST_F (LearnMenuHover, NoHoverDrawingRemainsAfterTheLearnMenuClosesWithTheMouseElsewhereUnderX)
{
    mouseAt (boxCentre());
    ASSERT_TRUE (swingBox->isMouseOver());

    // A right click on the box opens its learn menu.
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    mouseAt (boxCentre(), right);
    mouseAt (boxCentre());
    pumpMessages (100);
    ASSERT_TRUE (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0) << "no learn menu open";

    // The mouse goes far away while the menu is open; then the menu closes.
    recorder->resetCounts();
    mouseAt ({ 5, 5 });
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpMessages (100);

    // The box is drawn again, and as the mouse stands now: not under it.
    EXPECT_GT (recorder->requests, 0);
    EXPECT_FALSE (swingBox->isMouseOver());
}
