// The step display across an engine switch: the step shown belongs to the
// engine selected now, from the switch on (where that engine stands), not to
// the engine before it until the next step starts (at the slowest division
// that is seconds).

#include "engine/EngineTestSupport.h"

#include <ostream>
#include <string>

namespace orvanta::test
{
namespace
{
constexpr int slowestDivision = 17; // a step is four beats: 88200 samples at 120 bpm, 44.1 kHz
constexpr int stepSamples = 88200;

int displayedStep (ProcessorHarness& h)
{
    h.publishDisplay();
    return static_cast<int> (h.processor().getStepPositionValue().getValue());
}

// Runs to the middle of clock step `step`.
void runToTheMiddleOf (ProcessorHarness& h, int step)
{
    const auto target = static_cast<std::int64_t> (step) * stepSamples + stepSamples / 2;
    h.run (target - h.now(), 512);
}

struct SwitchCase
{
    const char* name;
    int first, second;  // engine indices (seqtype): the first runs, then the second, then the first again
    int firstSteps;     // clock steps the first runs before the switch
    int secondSteps;    // and the second after it
};

std::ostream& operator<< (std::ostream& os, const SwitchCase& c) { return os << c.name; }

class EngineSwitchDisplay : public ::testing::TestWithParam<SwitchCase> {};
} // namespace

// Mid-step at the slowest division, right after each switch the display
// shows where the engine switched to stands: for one that never ran its
// first step (0), for one that ran the step it left off at; and it keeps
// showing it until that engine's next step starts.
TEST_P (EngineSwitchDisplay, ShowsTheNewEnginesStepFromTheSwitchOn)
{
    const auto& c = GetParam();
    ProcessorHarness h;
    h.setParameter ("global_clock", (float) slowestDivision);
    h.setParameter ("seqtype", (float) c.first);
    h.play (0.0);

    runToTheMiddleOf (h, c.firstSteps);
    const int firstStandsAt = displayedStep (h);
    ASSERT_EQ (firstStandsAt, c.firstSteps % 16);

    // To the second, which never ran: where it stands, not the first's step.
    h.setParameter ("seqtype", (float) c.second);
    h.run (512, 512);
    EXPECT_EQ (h.engine().getPublishedStepEngine(), c.second);
    EXPECT_EQ (displayedStep (h), 0);

    runToTheMiddleOf (h, c.firstSteps + c.secondSteps);
    const int secondStandsAt = displayedStep (h);
    ASSERT_NE (secondStandsAt, firstStandsAt) << "the case shows nothing";

    // Back to the first, mid-step: its own step at once, and on to the
    // end of the step.
    h.setParameter ("seqtype", (float) c.first);
    h.run (512, 512);
    EXPECT_EQ (h.engine().getPublishedStepEngine(), c.first);
    EXPECT_EQ (displayedStep (h), firstStandsAt);
    h.run (stepSamples / 2 - 2048, 512);
    EXPECT_EQ (displayedStep (h), firstStandsAt);

    // Its next step start moves it on.
    h.run (4096, 512);
    EXPECT_NE (displayedStep (h), firstStandsAt);
}

INSTANTIATE_TEST_SUITE_P (
    Switches, EngineSwitchDisplay,
    ::testing::Values (SwitchCase { "AcidAndStep16", 0, 3, 3, 5 },
                       SwitchCase { "Step16AndAcid", 3, 0, 6, 3 },
                       SwitchCase { "AcidAndM5816InTheSecondCycle", 0, 2, 18, 4 }),
    [] (const auto& info) { return std::string (info.param.name); });

// A switch the audio thread has not yet run shows no step rather than the
// previous engine's; a switch while stopped shows none either.
TEST (EngineSwitchDisplay, ShowsNoStepOfAnotherEngine)
{
    ProcessorHarness h;
    h.setParameter ("global_clock", (float) slowestDivision);
    EXPECT_EQ (displayedStep (h), 0); // before anything ran: step 0, of any engine
    h.setParameter ("seqtype", 3.0f);
    EXPECT_EQ (displayedStep (h), 0);

    h.play (0.0);
    runToTheMiddleOf (h, 3);
    ASSERT_EQ (displayedStep (h), 3);

    h.setParameter ("seqtype", 0.0f);
    EXPECT_EQ (displayedStep (h), -1);
    h.run (512, 512);
    EXPECT_EQ (displayedStep (h), 0);

    h.stop();
    h.run (512, 512);
    EXPECT_EQ (displayedStep (h), -1);
    h.setParameter ("seqtype", 3.0f);
    h.run (512, 512);
    EXPECT_EQ (displayedStep (h), -1);
    EXPECT_EQ (h.engine().getPublishedStepEngine(), 3);
}
} // namespace orvanta::test
