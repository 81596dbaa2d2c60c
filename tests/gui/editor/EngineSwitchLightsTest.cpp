// The step lights of the page shown across an engine switch while a host
// plays, at the slowest division, in the middle of a step: the switch made
// by a click on the engine row or by the host's "seqtype" from its audio
// thread, to each engine and back. Wherever the editor could draw a frame
// (the moment the page shows, after each copy of the display values, after
// the messages that follow), the page of the selected engine lights no step
// until that engine's first step after the switch has started, never a step
// from before the switch (the page lit it when it was hidden, or the engine
// stood on it when it was left); from then on the step the engine shows, at
// every step.

#include <gtest/gtest.h>

#include "RunningEditor.h"

#include "common/MessagePump.h"
#include "common/Watchdog.h"
#include "gui/editor/Orvanta_GuiMain.h"
#include "gui/editor/OrvantaAudioProcessorEditor.h"
#include "gui/lookandfeel/Orvanta_Palette.h"
#include "gui/sequencer/Orvanta_SeqPanel_Main.h"

#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace orvanta::test;

namespace
{
constexpr int slowestDivision = 17;     // a step is four beats
constexpr std::int64_t stepSamples = 88200; // at 120 bpm, 44.1 kHz: 50 frames
constexpr std::int64_t clockSlack = 64;     // the clock counts in float: a step starts within a few samples of its place

enum class SwitchBy { click, hostAudioThread };

struct SwitchCase
{
    const char* name;
    int first, second; // engine indices: the first plays, then the second, then the first again
    SwitchBy by;
    // The editor shows the second engine's page only after that engine's
    // first step (it checks the engine every 100 ms): meanwhile the page
    // shown before lights that step, and keeps it while hidden.
    bool editorLate = false;
};

std::ostream& operator<< (std::ostream& os, const SwitchCase& c) { return os << c.name; }

// The lights of an engine's page that are lit, in step order.
std::vector<int> litLights (Orvanta_SeqPanel_Main& pages, int engine)
{
    std::vector<int> lit;
    const auto collect = [&lit] (int count, auto isLit)
    {
        for (int i = 0; i < count; ++i)
            if (isLit (i))
                lit.push_back (i);
    };
    const auto accent = Orvanta_Palette::seqAccentColour();

    switch (engine)
    {
        case 0: collect (16, [&] (int i) { return pages.acidPage->getLedRow().getUnit (i).getLedColour() == accent; }); break;
        case 1: collect (16, [&] (int i) { return pages.darkPage->getStepUnit (i).isLedOn(); }); break;
        case 2: collect (16, [&] (int i) { return pages.m5816Page->getLedRow().getUnit (i).getLedColour() == accent; }); break;
        case 3:
            collect (16, [&] (int i)
            {
                return pages.step16Page->getLedRow().getUnit (i).findColour (juce::Label::textColourId)
                    == Step16_StepLedUnit::onColour();
            });
            break;
        case 4:
            collect (WymHexaSeq_KnobPanel::numKnobs, [&] (int i)
            {
                auto& unit = pages.hexaPage->getKnobPanel().getUnit (i);
                return unit.getStepLabel().findColour (juce::Label::backgroundColourId) == unit.ledOnColour;
            });
            break;
        default: break;
    }
    return lit;
}

class EngineSwitchLights : public ::testing::TestWithParam<SwitchCase>
{
protected:
    EngineSwitchLights()
    {
        run.harness.setParameter ("global_clock", static_cast<float> (slowestDivision));
        run.harness.setParameter ("seqtype", static_cast<float> (GetParam().first));
        showSelectedPage();
        run.harness.play (0.0);
        checking = true; // from the first block on (before it the display shows step 0)
    }

    ~EngineSwitchLights() override
    {
        for (int i = 0; i < Orvanta_SeqPanel_Main::numPages; ++i)
            if (auto* page = pages().getPage (i))
                page->removeComponentListener (&pageShown);
    }

    ProcessorHarness& host() { return run.harness; }
    int selectedEngine() { return static_cast<int> (host().getParameter ("seqtype")); }

    // Frames up to the middle of clock step `step`.
    void framesToTheMiddleOf (int step)
    {
        const auto end = step * stepSamples + stepSamples / 2;
        while (host().now() < end)
            run.advance ([this] { check(); });
    }

    // Switches to `engine` in the middle of a step, the way the case says,
    // and lets the editor show its page (`editorLate`: only after the
    // engine's first step).
    void switchTo (int engine, bool editorLate)
    {
        SCOPED_TRACE ("to engine " + std::to_string (engine));
        firstStepAfterSwitch = (host().now() / stepSamples + 1) * stepSamples;
        checkedBeforeFirstStep = false;

        if (GetParam().by == SwitchBy::click)
        {
            gui().getSeqModeButtons().getButton (engine)->triggerClick();
            deliverQueuedMessages();
            check();
        }
        else
        {
            // The host's block runs the engine switched to before the editor
            // hears of the switch.
            Watchdog watchdog ("the host's audio thread");
            std::thread ([this, engine]
            {
                host().setParameter ("seqtype", static_cast<float> (engine));
                host().processBlock (RunningEditor::blockSize);
            }).join();
        }
        ASSERT_EQ (selectedEngine(), engine);

        if (editorLate)
        {
            // Past the engine's first step with no message handled; the
            // display's own timer copies the step meanwhile.
            host().run (firstStepAfterSwitch + stepSamples / 8 - host().now(), RunningEditor::blockSize);
            host().engine().publishDisplayValues();
        }

        showSelectedPage();
        ASSERT_TRUE (pages().getPage (engine)->isVisible());
        if (host().now() < firstStepAfterSwitch)
            EXPECT_TRUE (checkedBeforeFirstStep) << "the page showed only after the engine's first step";
    }

    // What a frame drawn now would light on the page of the selected engine,
    // when it shows.
    void check()
    {
        if (! checking)
            return;
        const int engine = selectedEngine();
        auto* page = pages().getPage (engine);
        if (page == nullptr || ! page->isVisible())
            return;

        const auto lit = litLights (pages(), engine);
        if (std::abs (host().now() - firstStepAfterSwitch) <= clockSlack)
            return; // that step may or may not have started
        if (host().now() < firstStepAfterSwitch)
        {
            checkedBeforeFirstStep = true;
            EXPECT_EQ (lit, std::vector<int> {}) << "engine " << engine << " at sample " << host().now()
                                                 << ", before its first step after the switch";
            return;
        }

        ASSERT_EQ (host().engine().getPublishedStepEngine(), engine);
        const int step = host().engine().getPublishedStepPosition();
        ASSERT_GE (step, 0);
        const int lights = engine == 4 ? WymHexaSeq_KnobPanel::numKnobs : 16;
        EXPECT_EQ (lit, std::vector<int> { juce::jmin (step, lights - 1) })
            << "engine " << engine << " at sample " << host().now();
        clockStepsLit.insert ((host().now() - 1) / stepSamples);
    }

    // Once the engine row follows the selected engine: its check (a timer
    // of the main GUI, every 100 ms), then the page switch it asks for.
    void showSelectedPage()
    {
        ASSERT_TRUE (pumpMessagesUntil ([this]
        {
            check();
            return static_cast<int> (gui().getSeqModeButtons().getHiddenSlider().getValue()) == selectedEngine();
        }, 10000));
        gui().timerCallback();
        deliverQueuedMessages();
        check();

        for (int i = 0; i < Orvanta_SeqPanel_Main::numPages; ++i)
            if (auto* page = pages().getPage (i))
                page->addComponentListener (&pageShown);
    }

    Orvanta_GuiMain& gui() { return *static_cast<OrvantaAudioProcessorEditor&> (run.getEditor()).getGuiMain(); }
    Orvanta_SeqPanel_Main& pages() { return *gui().getSeqPanelMain(); }

    // Checks a page at the moment it shows (before any later message, as a
    // frame drawn then would show it).
    struct PageShown : juce::ComponentListener
    {
        explicit PageShown (EngineSwitchLights& t) : test (t) {}
        void componentVisibilityChanged (juce::Component& page) override
        {
            if (page.isVisible())
                test.check();
        }
        EngineSwitchLights& test;
    };

    RunningEditor run;
    PageShown pageShown { *this };
    bool checking = false;
    std::int64_t firstStepAfterSwitch = 0; // sample of the selected engine's first step start
    bool checkedBeforeFirstStep = false;
    std::set<std::int64_t> clockStepsLit; // the clock steps in which the page shown lit its engine's step
};
} // namespace

TEST_P (EngineSwitchLights, APageLightsNoStepFromBeforeTheSwitch)
{
    const auto& c = GetParam();

    framesToTheMiddleOf (2);
    switchTo (c.second, c.editorLate);
    framesToTheMiddleOf (4);
    switchTo (c.first, false); // 2.5 s later, back
    framesToTheMiddleOf (6);

    // The lights followed every step: three of the first engine before the
    // switch, two of the second, two of the first again.
    EXPECT_EQ (clockStepsLit, (std::set<std::int64_t> { 0, 1, 2, 3, 4, 5, 6 }));
}

INSTANTIATE_TEST_SUITE_P (
    Engines, EngineSwitchLights,
    ::testing::Values (SwitchCase { "ClickAcidDark", 0, 1, SwitchBy::click },
                       SwitchCase { "ClickDarkM5816", 1, 2, SwitchBy::click },
                       SwitchCase { "ClickM5816Step16", 2, 3, SwitchBy::click },
                       SwitchCase { "ClickStep16Hexa", 3, 4, SwitchBy::click },
                       SwitchCase { "ClickHexaAcid", 4, 0, SwitchBy::click },
                       SwitchCase { "HostAcidDark", 0, 1, SwitchBy::hostAudioThread },
                       SwitchCase { "HostDarkM5816", 1, 2, SwitchBy::hostAudioThread },
                       SwitchCase { "HostM5816Step16", 2, 3, SwitchBy::hostAudioThread },
                       SwitchCase { "HostStep16Hexa", 3, 4, SwitchBy::hostAudioThread },
                       SwitchCase { "HostHexaAcid", 4, 0, SwitchBy::hostAudioThread },
                       SwitchCase { "HostEditorLateAcidDark", 0, 1, SwitchBy::hostAudioThread, true },
                       SwitchCase { "HostEditorLateDarkM5816", 1, 2, SwitchBy::hostAudioThread, true },
                       SwitchCase { "HostEditorLateM5816Step16", 2, 3, SwitchBy::hostAudioThread, true },
                       SwitchCase { "HostEditorLateStep16Hexa", 3, 4, SwitchBy::hostAudioThread, true },
                       SwitchCase { "HostEditorLateHexaAcid", 4, 0, SwitchBy::hostAudioThread, true }),
    [] (const auto& info) { return std::string (info.param.name); });
