// The trigger-mode state machine on its own: what each trigger event asks of
// the engine in each mode, when the clock's own steps play, host stops,
// releases while stopped, note-ons at one sample; and the reading of the
// trigger-position queue slice by slice. (Through the engine, sample by
// sample: TriggerModeTest.)

#include <gtest/gtest.h>

#include "engine/WymTriggerModeState.h"

#include <string>
#include <vector>

namespace
{
using Action = WymTriggerModeState::Action;

// One step of a scenario: a trigger event while the host plays ("on"/"off"
// at a sample), a host stop ("stop"), or an event while stopped ("on-stopped",
// "off-stopped"); and what must follow: the action asked for and whether the
// clock's own steps play afterwards.
struct Event
{
    std::string what;
    std::int64_t at = 0;
    Action::Kind expected = Action::none;
    int stepNumber = 0;
    bool clockPlaysAfter = false;
};

struct Scenario
{
    const char* name;
    int mode;
    std::vector<Event> events;
};

void PrintTo (const Scenario& s, std::ostream* os) { *os << s.name; }

std::vector<Scenario> scenarios()
{
    using K = Action::Kind;
    return {
        { "toggleStartsAndStops", WymTriggerModeState::toggle,
          { { "on", 10, K::startRun, 0, true }, { "off", 20, K::none, 0, true }, { "on", 30, K::stopRun, 0, false },
            { "on", 40, K::startRun, 0, true } } },
        { "toggleForgetsItsRunWhenTheHostStops", WymTriggerModeState::toggle,
          { { "on", 10, K::startRun, 0, true }, { "stop", 0, K::none, 0, false }, { "on", 50, K::startRun, 0, true } } },
        { "toggleCountsNoteOnsAtOneSampleOnce", WymTriggerModeState::toggle,
          { { "on", 10, K::startRun, 0, true }, { "on", 10, K::none, 0, true }, { "on", 11, K::stopRun, 0, false } } },
        { "heldRunsWhileTheNoteIsDown", WymTriggerModeState::runWhileHeld,
          { { "on", 5, K::startRun, 0, true }, { "on", 6, K::none, 0, true }, { "off", 9, K::stopRun, 0, false },
            { "off", 12, K::stopRun, 0, false }, { "on", 15, K::startRun, 0, true } } },
        { "heldFollowsTheNoteWhileStopped", WymTriggerModeState::runWhileHeld,
          { { "on", 5, K::startRun, 0, true }, { "stop", 0, K::none, 0, true }, { "off-stopped", 0, K::none, 0, false },
            { "on-stopped", 0, K::none, 0, true }, { "on", 40, K::none, 0, true } } },
        { "stepPerNoteCountsFromZeroAfterEveryStop", WymTriggerModeState::stepPerNote,
          { { "on", 1, K::playStep, 0, false }, { "off", 2, K::none, 0, false }, { "on", 3, K::playStep, 1, false },
            { "on", 3, K::none, 0, false }, { "on", 4, K::playStep, 2, false }, { "stop", 0, K::none, 0, false },
            { "on", 9, K::playStep, 0, false } } },
        { "anUnknownModeAsksNothingAndStopsTheClock", 7, { { "on", 1, K::none, 0, false }, { "off", 2, K::none, 0, false } } },
    };
}

class TriggerModeStateScenario : public ::testing::TestWithParam<Scenario>
{
};

TEST_P (TriggerModeStateScenario, AsksForTheActionsOfItsMode)
{
    const auto& scenario = GetParam();
    WymTriggerModeState state;
    state.setEnabled (true);
    state.setMode (scenario.mode);
    const auto settings = state.getSettings();

    int index = 0;
    for (const auto& e : scenario.events)
    {
        if (e.what == "stop")
        {
            state.hostStopped();
        }
        else if (e.what == "on-stopped" || e.what == "off-stopped")
        {
            state.followWhileStopped (e.what == "on-stopped", settings);
        }
        else
        {
            const auto action = state.handle (e.what == "on", e.at, settings.mode);
            EXPECT_EQ (e.expected, action.kind) << "event " << index;
            if (action.kind == Action::playStep)
                EXPECT_EQ (e.stepNumber, action.stepNumber) << "event " << index;
        }
        EXPECT_EQ (e.clockPlaysAfter, state.clockPlays (settings)) << "after event " << index;
        ++index;
    }
}

INSTANTIATE_TEST_SUITE_P (Modes, TriggerModeStateScenario, ::testing::ValuesIn (scenarios()),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (TriggerModeState, WithTriggersOffTheClockPlaysAndStoppedEventsAreIgnored)
{
    WymTriggerModeState state;
    state.setMode (WymTriggerModeState::runWhileHeld);
    EXPECT_TRUE (state.clockPlays (state.getSettings()));
    state.followWhileStopped (true, state.getSettings());
    EXPECT_FALSE (state.isHeldRunning());

    // Mode 1 follows the note while stopped only with triggers on.
    state.setEnabled (true);
    state.followWhileStopped (true, state.getSettings());
    EXPECT_TRUE (state.isHeldRunning());
    state.setMode (WymTriggerModeState::toggle);
    state.followWhileStopped (false, state.getSettings());
    EXPECT_TRUE (state.isHeldRunning());
}

//==============================================================================
TEST (TriggerEvents, PeekReadsTheNextEntryOfTheSliceAndTakeBeforeEmptiesItInOrder)
{
    TriggerPositionQueue queue;
    for (const auto entry : { TriggerEntry::noteOn (3), TriggerEntry::release (700), TriggerEntry::noteOn (900),
                              TriggerEntry::release (1500) })
        queue.push (entry);

    TriggerEvent event;
    ASSERT_TRUE (TriggerEvents::peek (queue, 0, 512, event));
    EXPECT_EQ (3, event.sample);
    EXPECT_TRUE (event.noteOn);

    std::vector<bool> taken;
    TriggerEvents::takeBefore (queue, 512, [&] (bool noteOn) { taken.push_back (noteOn); });
    EXPECT_EQ ((std::vector<bool> { true }), taken);
    EXPECT_FALSE (TriggerEvents::peek (queue, 0, 512, event)) << "the release at 700 lies in the next slice";

    // The second slice, 512..1023: samples count from its start.
    ASSERT_TRUE (TriggerEvents::peek (queue, 512, 512, event));
    EXPECT_EQ (700 - 512, event.sample);
    EXPECT_FALSE (event.noteOn);
    TriggerEvents::takeBefore (queue, 1024, [&] (bool noteOn) { taken.push_back (noteOn); });
    EXPECT_EQ ((std::vector<bool> { true, false, true }), taken);

    // An entry left from before the slice counts at its first sample.
    ASSERT_TRUE (TriggerEvents::peek (queue, 2048, 512, event));
    EXPECT_EQ (0, event.sample);
    TriggerEvents::takeBefore (queue, 4096, [] (bool) {});
    EXPECT_FALSE (TriggerEvents::peek (queue, 2048, 512, event));
}
} // namespace
