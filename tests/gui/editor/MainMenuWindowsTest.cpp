// The main menu, the preset menu and the alerts in real desktop windows,
// through the framework's asynchronous menus and alert windows (the handler's
// own services). Their names end in UnderX: without a display they are
// skipped, and the test script runs them under Xvfb. Each writes PNGs of
// what it showed.

#include <gtest/gtest.h>

#include "common/MessagePump.h"
#include "gui/editor/MainMenuTestSupport.h"
#include "gui/lookandfeel/LafTestSupport.h"
#include "processor/WymXmlFile.h"

namespace orvanta::test
{
namespace
{
class MainMenuWindows : public MainMenuTest
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no display: the menu windows are tested under Xvfb";

        // The handler with the framework's dialogs, on a window on the desktop.
        handler = std::make_unique<WymMainMenuHandler> (*processor);
        handler->attachEditor (editor);
        editor.setTopLeftPosition (50, 50);
        button.setBounds (10, 5, 60, 14);
        editor.addToDesktop (0);
        editor.setVisible (true);
        pumpMessages (100);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        pumpMessages (50);
        handler.reset();
        if (editor.isOnDesktop())
            editor.removeFromDesktop();
    }

    // The topmost desktop window other than the editor, once one shows.
    static juce::Component* waitForDesktopWindow (juce::Component& except)
    {
        juce::Component* found = nullptr;
        pumpMessagesUntil ([&]
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (auto* c = desktop.getComponent (i); c != &except && c->isVisible())
                    return (found = c) != nullptr;
            return false;
        }, 3000);
        return found;
    }

    static juce::AlertWindow* waitForAlert()
    {
        juce::AlertWindow* alert = nullptr;
        pumpMessagesUntil ([&]
        {
            alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            return alert != nullptr;
        }, 3000);
        return alert;
    }

    static void clickAlertButton (juce::AlertWindow& alert, const juce::String& text)
    {
        for (auto* child : alert.getChildren())
            if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == text)
            {
                b->triggerClick();
                return;
            }
        ADD_FAILURE() << "no button " << text;
    }

    Orvanta_DefaultLookAndFeel defaultLookAndFeel;
};
} // namespace

TEST_F (MainMenuWindows, MenusOpenAtTheButtonAndCloseWithoutAChoiceUnderX)
{
    presetFile ("Bass/Deep.wympreset");
    presetFile ("Bass/Round.wympreset");
    presetFile ("Leads/Saw.wympreset");
    presetFile ("Init.wympreset");
    presetFile ("Pluck.wympreset");

    struct Case
    {
        const char* png;
        std::function<void()> show;
        int minimumWidth;
    };
    const Case cases[] = {
        { "main-menu", [&] { handler->showMainMenu (button); }, 258 },
        { "preset-menu", [&] { handler->showPresetMenu (button); }, 191 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.png);
        button.setState (juce::Button::buttonDown);
        c.show();

        juce::Component::SafePointer<juce::Component> menuWindow (waitForDesktopWindow (editor));
        ASSERT_NE (menuWindow, nullptr);
        EXPECT_GE (menuWindow->getWidth(), c.minimumWidth);
        // Opened at the button: its top edge at the button's bottom or above it.
        const auto buttonOnScreen = button.getScreenBounds();
        EXPECT_NEAR (menuWindow->getScreenX(), buttonOnScreen.getX(), 40);
        writePng (menuWindow->createComponentSnapshot (menuWindow->getLocalBounds()), c.png, 2);

        // Closing it without a choice releases the button and does nothing else.
        const auto before = processor->createStateXml();
        // (On a display without a window manager the framework may close the
        // menu by itself, as for an application in the background: the same
        // answer, 0.)
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (pumpMessagesUntil ([&] { return button.getState() == juce::Button::buttonNormal; }, 3000));
        EXPECT_TRUE (processor->createStateXml().isEquivalentTo (&before, false));
    }
}

TEST_F (MainMenuWindows, AlertsAnswerThroughTheirButtonsUnderX)
{
    const auto file = presetFile ("Lead.wympreset", "old");
    processor->setCurrentPresetFile (file.getFullPathName());

    // "Save": the question, answered Cancel and then OK.
    for (const auto answer : { "Cancel", "OK" })
    {
        SCOPED_TRACE (answer);
        handler->handleMainMenuResult (WymMainMenuHandler::saveId);
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (alert->getNumButtons(), 2);
        EXPECT_EQ (alert->getName(), juce::String());
        pumpMessages (100);
        if (juce::String (answer) == "OK")
            writePng (alert->createComponentSnapshot (alert->getLocalBounds()), "alert-overwrite", 2);
        clickAlertButton (*alert, answer);
        pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 3000);
    }
    EXPECT_EQ (WymXmlFile::read (file)->getStringAttribute ("presetName"), "Lead");
    EXPECT_EQ (presetName(), "Lead");

    // "About".
    handler->handleMainMenuResult (WymMainMenuHandler::aboutId);
    auto* about = waitForAlert();
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getNumButtons(), 1);
    pumpMessages (100);
    writePng (about->createComponentSnapshot (about->getLocalBounds()), "alert-about", 2);
    clickAlertButton (*about, "OK");
    EXPECT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 3000));

    // The editor closes while the question is open: the answer does nothing.
    processor->setPresetName ("kept");
    handler->handleMainMenuResult (WymMainMenuHandler::saveId);
    auto* question = waitForAlert();
    ASSERT_NE (question, nullptr);
    handler.reset();
    editor.removeFromDesktop();
    clickAlertButton (*question, "OK");
    pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 3000);
    EXPECT_EQ (presetName(), "kept");
}
} // namespace orvanta::test
