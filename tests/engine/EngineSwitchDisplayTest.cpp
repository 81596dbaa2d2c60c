// The step display across an engine switch while playing: the engine
// switched to shows no step until its first step starts, whether it never
// ran or ran before (it would show the step it stood on when it was left,
// a step from before the switch, and at the slowest division for seconds);
// from its first step on it shows each of its own steps.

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

// From the middle of a step: switches to `engine`, which shows no step up
// to the end of that step and one of its own once its first step started.
void expectNoStepUntilTheFirstStepOf (ProcessorHarness& h, int engine)
{
    SCOPED_TRACE ("switched to engine " + std::to_string (engine));
    h.setParameter ("seqtype", (float) engine);
    EXPECT_EQ (displayedStep (h), -1);
    h.run (512, 512);
    EXPECT_EQ (h.engine().getPublishedStepEngine(), engine);
    EXPECT_EQ (displayedStep (h), -1);
    h.run (stepSamples / 2 - 2048, 512);
    EXPECT_EQ (displayedStep (h), -1);

    h.run (4096, 512);
    EXPECT_GE (displayedStep (h), 0);
    EXPECT_EQ (h.engine().getPublishedStepEngine(), engine);
}

// Every step of the engine running now shows a step of it, up to the
// middle of clock step `lastStep`.
void expectEveryStepShownUpTo (ProcessorHarness& h, int engine, int lastStep)
{
    const int from = static_cast<int> (h.now() / stepSamples);
    for (int step = from; step <= lastStep; ++step)
    {
        runToTheMiddleOf (h, step);
        EXPECT_GE (displayedStep (h), 0) << "clock step " << step;
        EXPECT_EQ (h.engine().getPublishedStepEngine(), engine) << "clock step " << step;
    }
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

// Mid-step at the slowest division, to an engine that never ran and back to
// one that did: no step until the engine's first step, then each of its
// steps.
TEST_P (EngineSwitchDisplay, ShowsNoStepOfTheEngineSwitchedToUntilItsFirstStep)
{
    const auto& c = GetParam();
    ProcessorHarness h;
    h.setParameter ("global_clock", (float) slowestDivision);
    h.setParameter ("seqtype", (float) c.first);
    h.play (0.0);

    expectEveryStepShownUpTo (h, c.first, c.firstSteps);

    expectNoStepUntilTheFirstStepOf (h, c.second);
    expectEveryStepShownUpTo (h, c.second, c.firstSteps + c.secondSteps);

    expectNoStepUntilTheFirstStepOf (h, c.first);
    expectEveryStepShownUpTo (h, c.first, c.firstSteps + c.secondSteps + 3);
}

INSTANTIATE_TEST_SUITE_P (
    Switches, EngineSwitchDisplay,
    ::testing::Values (SwitchCase { "AcidAndDark", 0, 1, 3, 5 },
                       SwitchCase { "DarkAndM5816", 1, 2, 6, 3 },
                       SwitchCase { "M5816AndStep16", 2, 3, 4, 4 },
                       SwitchCase { "Step16AndHexa", 3, 4, 5, 2 },
                       SwitchCase { "HexaAndAcid", 4, 0, 3, 6 },
                       SwitchCase { "AcidAndM5816InTheSecondCycle", 0, 2, 18, 4 }),
    [] (const auto& info) { return std::string (info.param.name); });

// Switches in quick succession, mid-step: away and back before the audio
// thread ran a block changes nothing (the engine never stopped); away for
// one block and back shows no step until the engine's next step.
TEST (EngineSwitchDisplay, AQuickSwitchAwayAndBack)
{
    ProcessorHarness h;
    h.setParameter ("global_clock", (float) slowestDivision);
    h.play (0.0);
    runToTheMiddleOf (h, 5);
    const int acidStep = displayedStep (h);
    ASSERT_EQ (acidStep, 5);

    h.setParameter ("seqtype", 3.0f);
    h.setParameter ("seqtype", 0.0f);
    h.run (512, 512);
    EXPECT_EQ (displayedStep (h), acidStep);

    h.setParameter ("seqtype", 3.0f);
    h.run (512, 512);
    h.setParameter ("seqtype", 0.0f);
    h.run (512, 512);
    EXPECT_EQ (displayedStep (h), -1);
    runToTheMiddleOf (h, 6);
    EXPECT_GE (displayedStep (h), 0);
}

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
    EXPECT_EQ (displayedStep (h), -1);

    h.stop();
    h.run (512, 512);
    EXPECT_EQ (displayedStep (h), -1);
    h.setParameter ("seqtype", 3.0f);
    h.run (512, 512);
    EXPECT_EQ (displayedStep (h), -1);
    EXPECT_EQ (h.engine().getPublishedStepEngine(), 3);
}
} // namespace orvanta::test
