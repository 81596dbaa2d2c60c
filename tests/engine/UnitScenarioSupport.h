#pragma once

// Scenarios for the step-order units, played through the processor: a list of
// parameter settings, a number of clock steps from ppq 0 at 1/16 and 120 BPM,
// and the notes the unit must play on that grid. Every scenario ends with a
// transport stop; its events run up to the end of the first stopped block, the
// one that ends the held notes (the all-notes-off block after it would hide a
// hanging note).

#include "engine/EngineTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orvanta::test
{
using Settings = std::vector<std::pair<std::string, float>>;

constexpr double sixteenthAt120 = 5512.5; // samples per 1/16 step at 120 BPM, 44.1 kHz

// A step family's parameter ID: stepId ("dark_pitch_step", 3) is "dark_pitch_step3".
inline std::string stepId (const char* family, int step) { return family + std::to_string (step); }

inline Settings join (Settings a, const Settings& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// Step index i (0..15) of a unit with pitch and octave rows (`prefix`_pitch_step,
// `prefix`_oct_step) plays note 48 + i: pitch i mod 12, one octave up from index 12.
inline Settings stepIndexNotes (const std::string& prefix)
{
    Settings s;
    for (int i = 0; i < 16; ++i)
    {
        s.emplace_back (stepId ((prefix + "_pitch_step").c_str(), i + 1), static_cast<float> (i % 12));
        s.emplace_back (stepId ((prefix + "_oct_step").c_str(), i + 1), i >= 12 ? 3.0f : 2.0f);
    }
    return s;
}

// Step orders: `cycle` repeated to `length` entries; from..to inclusive, in
// either direction; one order after another.
inline std::vector<int> cycleOf (const std::vector<int>& cycle, size_t length)
{
    std::vector<int> steps;
    for (size_t i = 0; i < length; ++i)
        steps.push_back (cycle[i % cycle.size()]);
    return steps;
}

inline std::vector<int> range (int from, int to)
{
    std::vector<int> steps;
    for (int k = from;; k += from <= to ? 1 : -1)
    {
        steps.push_back (k);
        if (k == to)
            break;
    }
    return steps;
}

template <typename T>
std::vector<T> concat (std::vector<T> a, const std::vector<T>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

// A parameter change made at a clock step: half a step before that step
// starts. `engineOnly` hands it straight to the engine, past the processor
// (e.g. a snapshot index without the processor's snapshot switch).
struct TimedSetting
{
    int clockStep;
    std::string id;
    float value;
    bool engineOnly = false;
};

// Generator 1 as a constant level (a grid with every cell off) through matrix
// slot 1 to an engine target (10..21), at full depth, or inverted.
inline Settings constantEngineModulation (int target, float level, bool inverted = false)
{
    return { { "mod_typemenu1", 2.0f },
             { "mod_gridseq1_offvalue", level },
             { "modmatrix1_depth", inverted ? 0.0f : 1.0f },
             { "modmatrix1_seqemenubutton", 1.0f },
             { "modmatrix1_target_seqe", static_cast<float> (target - 9) } };
}

// Block sizes a scenario is played at.
struct BlockSizeCase
{
    const char* name;
    int fixedSize; // 0: random sizes from `seed`
    std::uint32_t seed;

    BlockSizer sizer() const { return fixedSize > 0 ? fixedBlockSize (fixedSize) : randomBlockSizes (seed, 1, 4096); }
};

inline void PrintTo (const BlockSizeCase& c, std::ostream* os) { *os << "block " << c.name; }

inline std::vector<BlockSizeCase> scenarioBlockSizes()
{
    return { { "1", 1, 0 }, { "64", 64, 0 }, { "512", 512, 0 }, { "4096", 4096, 0 }, { "random", 0, 7 } };
}

// Test names of the suites run at every block size: "block512" for a suite of
// block sizes, "<case>_block512" for a suite of (case with a `name`, block size).
inline std::string blockSizeTestName (const ::testing::TestParamInfo<BlockSizeCase>& info)
{
    return std::string ("block") + info.param.name;
}

template <typename Case>
std::string caseAndBlockSizeTestName (const ::testing::TestParamInfo<std::tuple<Case, BlockSizeCase>>& info)
{
    return std::string (std::get<0> (info.param).name) + "_block" + std::get<1> (info.param).name;
}

struct ScenarioRun
{
    std::vector<OutputEvent> events; // from the start to the end of the first stopped block
    std::int64_t stopSample = 0;     // first sample of the stopped transport
};

// Sets each value as a parameter (into the current snapshot).
inline void setParameters (ProcessorHarness& h, const Settings& settings)
{
    for (const auto& [id, value] : settings)
        h.setParameter (juce::String (id), value);
}

// Stores each value into the record of `snapshot` of engine `seqType`.
inline void setSnapshotValues (ProcessorHarness& h, int seqType, int snapshot, const Settings& settings)
{
    for (const auto& [id, value] : settings)
        h.engine().setSnapshotValue (seqType, snapshot, juce::String (id), value);
}

// Plays `clockSteps` steps of engine `seqType` from ppq 0, then stops.
// `prepare` runs after the settings, before the transport starts.
inline ScenarioRun runScenario (int seqType, const Settings& settings, int clockSteps, const BlockSizer& sizes,
                                const std::vector<TimedSetting>& timed = {},
                                const std::function<void (ProcessorHarness&)>& prepare = {})
{
    ProcessorHarness h;
    h.setParameter ("seqtype", static_cast<float> (seqType));
    setParameters (h, settings);
    if (prepare)
        prepare (h);

    h.play (0.0);
    for (const auto& change : timed)
    {
        const auto at = static_cast<std::int64_t> (std::floor ((change.clockStep - 0.5) * sixteenthAt120));
        h.run (at - h.now(), sizes);
        if (change.engineOnly)
            h.engine().parameterChanged (juce::String (change.id), change.value);
        else
            h.setParameter (juce::String (change.id), change.value);
    }
    const auto end = stepStart (clockSteps, sixteenthAt120);
    h.run (end - h.now(), sizes);

    ScenarioRun result;
    result.stopSample = h.now();
    h.stop();
    h.run (512, 512);
    result.events = h.events();
    return result;
}

// Sets each value as a parameter (into the current snapshot) and as the
// stored value of `snapshot` of engine `seqType`.
inline void setForOwnAndSnapshot (ProcessorHarness& h, int seqType, int snapshot, const Settings& settings)
{
    setParameters (h, settings);
    setSnapshotValues (h, seqType, snapshot, settings);
}

// The chainer plays one snapshot for ever.
inline void chainOneSnapshot (ProcessorHarness& h, int snapshot)
{
    h.setParameter ("chainer_size", 0.0f);
    h.setParameter ("chainer_step1", static_cast<float> (snapshot));
    h.setParameter ("chainer_onoff", 1.0f);
}

// One expected note: on at the start of clock step `onStep`, off `offGate`
// steps after the start of clock step `offStep` (or at the stop, whichever
// comes first).
struct ExpectedNote
{
    int onStep;
    int note;
    int velocity;
    int offStep;
    float offGate;
};

inline ExpectedNote noteAt (int clockStep, int note, int velocity, float gate)
{
    return { clockStep, note, velocity, clockStep, gate };
}

inline std::vector<Note> expectedStream (const std::vector<ExpectedNote>& expected, std::int64_t stopSample,
                                         double L = sixteenthAt120)
{
    std::vector<Note> notes;
    for (const auto& e : expected)
    {
        const auto on = stepStart (e.onStep, L);
        if (on >= stopSample)
            continue;
        const auto off = stepStart (e.offStep, L)
                       + static_cast<std::int64_t> (std::floor (static_cast<double> (e.offGate) * L));
        notes.push_back ({ on, true, e.note, e.velocity, 1 });
        notes.push_back ({ std::min (off, stopSample), false, e.note, 0, 1 });
    }
    // In time order; at one sample note-offs come before note-ons.
    std::stable_sort (notes.begin(), notes.end(),
                      [] (const Note& a, const Note& b) { return a.sample != b.sample ? a.sample < b.sample : ! a.on && b.on; });
    return notes;
}

// Expected notes of a plain grid: entry k is the note of clock step k, or -1
// for a silent step.
inline std::vector<ExpectedNote> gridNotes (const std::vector<int>& notePerStep, int velocity, float gate)
{
    std::vector<ExpectedNote> result;
    for (size_t k = 0; k < notePerStep.size(); ++k)
        if (notePerStep[k] >= 0)
            result.push_back (noteAt (static_cast<int> (k), notePerStep[k], velocity, gate));
    return result;
}

// Every note-on of a run is ended by the end of its first stopped block.
inline ::testing::AssertionResult noHangingNotes (const ScenarioRun& run)
{
    const auto hanging = hangingNotes (run.events);
    if (hanging.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << hanging.size() << " hanging notes, first " << hanging.front().second
                                         << ": " << describeNotes (run.events, 64);
}

// The run's notes are exactly the expected ones up to the stop.
inline ::testing::AssertionResult playsExactly (const ScenarioRun& run, const std::vector<ExpectedNote>& expected)
{
    auto result = sameNotes (expectedStream (expected, run.stopSample), notesOf (run.events));
    if (! result)
        result << describeNotes (run.events, 48);
    return result;
}

// Both of the above: exactly the expected notes, and every one ended.
inline ::testing::AssertionResult playsExactlyAndEndsEveryNote (const ScenarioRun& run,
                                                               const std::vector<ExpectedNote>& expected)
{
    const auto exact = playsExactly (run, expected);
    const auto ended = noHangingNotes (run);
    if (exact && ended)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    if (! exact)
        failure << exact.message() << (ended ? "" : "; ");
    if (! ended)
        failure << ended.message();
    return failure;
}

// The step position the display shows at each of the next `count` step
// starts (at 1/16 and 120 BPM from ppq 0), playing in blocks of `blockSize`.
inline std::vector<int> shownSteps (ProcessorHarness& h, int count, int blockSize)
{
    std::vector<int> shown;
    for (int k = 0; k < count; ++k)
    {
        h.run (stepStart (k + 1, sixteenthAt120) - h.now(), blockSize);
        h.publishDisplay();
        shown.push_back (static_cast<int> (h.engine().getStepPositionValue().getValue()));
    }
    return shown;
}

// The notes (minus 48) played from the start of `clockStep` on.
inline std::vector<int> notesFromClockStep (const ScenarioRun& run, int clockStep)
{
    std::vector<int> notes;
    for (const auto& e : run.events)
        if (e.isNoteOn() && e.sample >= stepStart (clockStep, sixteenthAt120))
            notes.push_back (e.message.getNoteNumber() - 48);
    return notes;
}

// The order of the note-ons of a run, each translated by `toStep` (-1 drops it).
template <typename ToStep>
std::vector<int> playedOrder (const ScenarioRun& run, ToStep toStep)
{
    std::vector<int> order;
    for (const auto& e : run.events)
        if (e.isNoteOn())
            if (const int step = toStep (e.message.getNoteNumber()); step >= 0)
                order.push_back (step);
    return order;
}

} // namespace orvanta::test
