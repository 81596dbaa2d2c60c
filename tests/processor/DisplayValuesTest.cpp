#include <gtest/gtest.h>

#include <thread>

#include "common/MessagePump.h"
#include "processor/OrvantaAudioProcessor.h"

using orvanta::test::pumpMessages;
using orvanta::test::pumpMessagesUntil;

namespace
{
const juce::String chromaticText = "0_0_1_1_2_2_3_3_4_4_5_5_6_6_7_7_8_8_9_9_10_10_11_11";
const juce::String majorOnFText = "0_0_1_0_2_2_3_2_4_4_5_5_6_5_7_7_8_7_9_9_10_10_11_10";
const juce::String customCEGText = "0_0_1_0_2_4_3_4_4_4_5_4_6_7_7_7_8_7_9_7_10_0_11_0";

class DisplayValuesTest : public ::testing::Test
{
protected:
    void SetUp() override { processor = std::make_unique<OrvantaAudioProcessor>(); }
    void TearDown() override { processor.reset(); }

    // Sets a parameter by its real value, as the editor or the host would.
    void set (const juce::String& id, float real)
    {
        auto* parameter = processor->getParameterState()->getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (real));
    }

    void onlyCustomButtons (std::initializer_list<int> enabledNumbers)
    {
        for (int n = 1; n <= 12; ++n)
            set ("customscale_button" + juce::String (n),
                 std::find (enabledNumbers.begin(), enabledNumbers.end(), n) != enabledNumbers.end() ? 1.0f : 0.0f);
    }

    juce::String scaleMap() const { return processor->scaleMapValue.toString(); }
    int rootDisplay() const { return static_cast<int> (processor->rootDisplayValue.getValue()); }
    int darkKnobRange() const { return static_cast<int> (processor->darkKnobRangeValue.getValue()); }

    std::unique_ptr<OrvantaAudioProcessor> processor;
};

TEST_F (DisplayValuesTest, DefaultsShowChromaticWithoutRoot)
{
    EXPECT_EQ (scaleMap(), chromaticText);
    EXPECT_EQ (rootDisplay(), -1);
    EXPECT_EQ (darkKnobRange(), 0);
    EXPECT_EQ (processor->getScaleMapText(), chromaticText);
}

TEST_F (DisplayValuesTest, CustomScaleOnAndOff)
{
    set ("global_scale", 1);
    set ("global_root", 5);
    EXPECT_EQ (scaleMap(), majorOnFText);

    onlyCustomButtons ({ 1, 5, 8 });
    EXPECT_EQ (scaleMap(), majorOnFText); // buttons alone do not switch the display

    set ("customscale_onoff", 1);
    EXPECT_EQ (scaleMap(), customCEGText);

    set ("customscale_onoff", 0);
    EXPECT_EQ (scaleMap(), majorOnFText);
}

TEST_F (DisplayValuesTest, RootAndScaleChangesWhileCustomLeaveTheCustomMap)
{
    onlyCustomButtons ({ 1, 5, 8 });
    set ("customscale_onoff", 1);
    ASSERT_EQ (scaleMap(), customCEGText);

    set ("global_root", 9);
    set ("global_scale", 3);
    EXPECT_EQ (scaleMap(), customCEGText);

    // Switching off shows the natural minor on A that was chosen meanwhile.
    set ("customscale_onoff", 0);
    EXPECT_EQ (scaleMap(), "0_0_1_0_2_2_3_2_4_4_5_5_6_5_7_7_8_7_9_9_10_9_11_11");

    // A button change while custom is on updates the shown map.
    set ("customscale_onoff", 1);
    set ("customscale_button3", 1);
    EXPECT_EQ (scaleMap(), "0_0_1_2_2_2_3_4_4_4_5_4_6_7_7_7_8_7_9_7_10_0_11_0");
}

TEST_F (DisplayValuesTest, RootDisplayFollowsRootTranspose)
{
    set ("global_root", 7);
    EXPECT_EQ (rootDisplay(), -1);

    set ("roottransp_onoff", 1);
    EXPECT_EQ (rootDisplay(), 7);

    set ("global_root", 3);
    EXPECT_EQ (rootDisplay(), 3);

    set ("roottransp_onoff", 0);
    EXPECT_EQ (rootDisplay(), -1);
}

TEST_F (DisplayValuesTest, DarkKnobRange)
{
    for (const int range : { 3, 4, 0, 1 })
    {
        set ("dark_knobrange", static_cast<float> (range));
        EXPECT_EQ (darkKnobRange(), range);
        EXPECT_TRUE (processor->darkKnobRangeValue.getValue().isInt());
    }
}

TEST_F (DisplayValuesTest, ScaleLockDoesNotFreezeTheDisplay)
{
    processor->initialLoadPending = false;
    set ("scalelock", 1);
    ASSERT_TRUE (processor->scaleLocked);

    onlyCustomButtons ({ 1, 5, 8 });
    set ("customscale_onoff", 1);
    EXPECT_EQ (scaleMap(), customCEGText);

    set ("global_root", 2);
    set ("roottransp_onoff", 1);
    EXPECT_EQ (rootDisplay(), 2);
}

// A change on another thread (host automation) reaches the Values only on
// the message thread, and their listeners hear of it there.
TEST_F (DisplayValuesTest, ChangesFromAnotherThreadArriveOnTheMessageThread)
{
    struct Recorder : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override
        {
            ++calls;
            offMessageThread |= ! juce::MessageManager::existsAndIsCurrentThread();
        }
        int calls = 0;
        bool offMessageThread = false;
    } recorder;

    juce::Value observedMap (processor->scaleMapValue);
    juce::Value observedRoot (processor->rootDisplayValue);
    observedMap.addListener (&recorder);
    observedRoot.addListener (&recorder);

    std::thread host ([this]
    {
        set ("global_scale", 1);
        set ("global_root", 5);
        set ("roottransp_onoff", 1);
        set ("dark_knobrange", 2);
    });
    host.join();

    // Nothing has been written from the other thread.
    EXPECT_EQ (scaleMap(), chromaticText);
    EXPECT_EQ (rootDisplay(), -1);
    EXPECT_EQ (darkKnobRange(), 0);

    // The display timer copies them in; a loaded machine may be late.
    pumpMessagesUntil ([&] { return darkKnobRange() == 2 && rootDisplay() == 5 && scaleMap() == majorOnFText; }, 10000);

    EXPECT_EQ (scaleMap(), majorOnFText);
    EXPECT_EQ (rootDisplay(), 5);
    EXPECT_EQ (darkKnobRange(), 2);
    EXPECT_GE (recorder.calls, 2);
    EXPECT_FALSE (recorder.offMessageThread);

    observedMap.removeListener (&recorder);
    observedRoot.removeListener (&recorder);
}

// The display handler takes exactly the display's parameters, by index, and
// each custom-scale button index switches its own button.
TEST (PluginSettingStateDisplay, HandlesExactlyTheDisplayParametersByIndex)
{
    const juce::StringArray displayIds { "global_root", "global_scale", "roottransp_onoff", "customscale_onoff",
                                         "dark_knobrange" };
    ParameterTable table;
    table.buildParameterTable();
    PluginSettingState state;
    for (int index = 0; index < ParameterTable::numParameters; ++index)
    {
        const auto& id = table.getParameterId (index);
        const bool expected = displayIds.contains (id) || id.startsWith ("customscale_button");
        EXPECT_EQ (state.handleDisplayParameterChange (index, 0.0f), expected) << id;
    }

    // The loop above switched every button off.
    for (int button = 0; button < 12; ++button)
    {
        const int index = table.indexOf ("customscale_button" + juce::String (button + 1));
        state.handleDisplayParameterChange (index, 1.0f);
        for (int other = 0; other < 12; ++other)
            EXPECT_EQ (state.displayRootScale.isCustomScaleButtonOn (other), other <= button) << button << " " << other;
    }
}

TEST (PluginSettingStateDisplay, FlushCopiesPendingChangesAtOnce)
{
    PluginSettingState state;
    std::thread other ([&state]
    {
        state.handleDisplayParameterChange (ParameterIndices::globalRootIndex, 4.0f);
        state.handleDisplayParameterChange (ParameterIndices::rootTransposeOnIndex, 1.0f);
        EXPECT_FALSE (state.handleDisplayParameterChange (ParameterIndices::globalSwingIndex, 1.0f));
    });
    other.join();

    EXPECT_EQ (static_cast<int> (state.rootDisplayValue.getValue()), -1);
    state.flushDisplayUpdate();
    EXPECT_EQ (static_cast<int> (state.rootDisplayValue.getValue()), 4);
}

TEST (PluginSettingStateDisplay, PresetNameFromAnotherThreadArrivesOnTheMessageThread)
{
    // The processor wakes its message thread for the name.
    OrvantaAudioProcessor processor;
    PluginSettingState& state = processor;
    EXPECT_EQ (state.presetNameValue.toString(), "Preset");

    state.setPresetName ("Direct");
    EXPECT_EQ (state.presetNameValue.toString(), "Direct");

    std::thread host ([&state] { state.setPresetName ("From host"); });
    host.join();
    EXPECT_EQ (state.presetNameValue.toString(), "Direct");

    pumpMessagesUntil ([&state] { return state.presetNameValue.toString() == "From host"; }, 10000);
    EXPECT_EQ (state.presetNameValue.toString(), "From host");

    // A later name set on the message thread wins over an older pending one.
    std::thread again ([&state] { state.setPresetName ("Older"); });
    again.join();
    state.setPresetName ("Newer");
    state.flushDisplayUpdate();
    EXPECT_EQ (state.presetNameValue.toString(), "Newer");
}

// A name a host thread set, then read on the message thread before its
// message came: other threads read that name too, not the one before.
TEST (PluginSettingStateDisplay, APendingNameReadOnTheMessageThreadIsTheNameEveryThreadReads)
{
    OrvantaAudioProcessor processor;
    PluginSettingState& state = processor;

    std::thread ([&state] { state.setPresetName ("Song"); }).join();
    EXPECT_EQ (state.getPresetName(), "Song");

    juce::String onHostThread;
    std::thread ([&] { onHostThread = state.getPresetName(); }).join();
    EXPECT_EQ (onHostThread, "Song");
}
} // namespace
