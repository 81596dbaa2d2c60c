#pragma once

// Helpers shared by the engine tests: compact note records and the expected
// grid of a plain running pattern.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "common/ProcessorHarness.h"

namespace orvanta::test
{
struct Note
{
    std::int64_t sample = 0;
    bool on = false;
    int note = 0;
    int velocity = 0; // note-ons only
    int channel = 1;

    bool operator== (const Note& other) const
    {
        return sample == other.sample && on == other.on && note == other.note
            && velocity == other.velocity && channel == other.channel;
    }
};

inline std::ostream& operator<< (std::ostream& os, const Note& n)
{
    return os << (n.on ? "on " : "off ") << n.note << " v" << n.velocity << " ch" << n.channel << " @" << n.sample;
}

inline std::vector<Note> notesOf (const std::vector<OutputEvent>& events)
{
    std::vector<Note> notes;
    for (const auto& e : events)
    {
        if (! e.isNote())
            continue;
        Note n;
        n.sample = e.sample;
        n.on = e.isNoteOn();
        n.note = e.message.getNoteNumber();
        n.velocity = n.on ? static_cast<int> (e.message.getVelocity()) : 0;
        n.channel = e.message.getChannel();
        notes.push_back (n);
    }
    return notes;
}

inline std::vector<Note> onsOf (const std::vector<Note>& notes)
{
    std::vector<Note> ons;
    for (const auto& n : notes)
        if (n.on)
            ons.push_back (n);
    return ons;
}

// Samples per step of a division at a tempo and sample rate.
inline double stepLength (double sampleRate, double bpm, double stepsPerBeat)
{
    return sampleRate * 60.0 / bpm / stepsPerBeat;
}

// Sample at which step k of a run from ppq 0 starts: ceil(k * L) - 1, step 0 at 0.
inline std::int64_t stepStart (int k, double L)
{
    return k == 0 ? 0 : static_cast<std::int64_t> (std::ceil (k * L)) - 1;
}

// Every step of a run from ppq 0 plays `note`: the note-on and, floor(gate * L)
// later, its note-off, for all steps starting before `endSample`.
inline std::vector<Note> plainGrid (double L, std::int64_t endSample, int note, int velocity, double gate, int channel = 1)
{
    std::vector<Note> notes;
    const auto gateSamples = static_cast<std::int64_t> (std::floor (gate * L));
    for (int k = 0;; ++k)
    {
        const auto on = stepStart (k, L);
        if (on >= endSample)
            break;
        notes.push_back ({ on, true, note, velocity, channel });
        if (on + gateSamples < endSample)
            notes.push_back ({ on + gateSamples, false, note, 0, channel });
    }
    std::stable_sort (notes.begin(), notes.end(), [] (const Note& a, const Note& b) { return a.sample < b.sample; });
    return notes;
}

// Every event of a stream as its absolute sample and bytes, for comparing
// whole streams.
using RawEvent = std::pair<std::int64_t, std::vector<juce::uint8>>;

inline std::vector<RawEvent> rawEvents (const std::vector<OutputEvent>& events)
{
    std::vector<RawEvent> raw;
    for (const auto& e : events)
    {
        const auto* data = e.message.getRawData();
        raw.emplace_back (e.sample, std::vector<juce::uint8> (data, data + e.message.getRawDataSize()));
    }
    return raw;
}

// The draws of a property test from its seed: a whole number lo..hi, and an
// event of probability p.
struct SeededDraws
{
    explicit SeededDraws (std::uint32_t seed) : rng (seed) {}

    int pick (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); }
    bool chance (double p) { return std::uniform_real_distribution<double> (0.0, 1.0) (rng) < p; }

    std::mt19937 rng;
};

// The fixture of a property test: one seed per case.
using SeededPropertyTest = ::testing::TestWithParam<std::uint32_t>;

// The pattern records of one unit: parameters written through the host while
// snapshot `current` is selected, values stored straight into the record of
// snapshot `stored`, and the read-back of record fields afterwards (0 for IDs
// that are no pattern value of the unit).
struct PatternRecordCase
{
    struct Value
    {
        const char* id;
        float value;
    };
    struct ReadBack
    {
        int snapshot;
        const char* id;
        float expected;
    };

    int engineIndex;
    int current;
    std::vector<Value> parameters;
    int stored;
    std::vector<Value> storedValues;
    std::vector<ReadBack> readBacks;
};

// The case of each unit, by engine index.
inline const PatternRecordCase& patternRecordCase (int engineIndex)
{
    static const std::vector<PatternRecordCase> cases {
        // Acid
        { 0,
          4, { { "acid_oct_step3", 4 }, { "acid_size", 7 }, { "acid_gate", 0.25f } },
          0, {},
          { { 4, "acid_oct_step3", 24.0f },
            { 4, "acid_size", 8.0f },
            { 4, "acid_gate", 0.25f },
            { 0, "acid_size", 16.0f },   // other records keep theirs
            { 4, "acid_lock_step1", 0 }, // no record field
            { 4, "dark_gate", 0 } } },
        // Dark
        { 1,
          11, { { "dark_transp2", 2.0f }, { "dark_pitch_step16", 60.0f }, { "dark_button1_step2", 2.0f } },
          4, { { "dark_gate", 0.0f }, { "dark_restart", 1.0f } }, // restart: not a pattern value
          { { 11, "dark_transp2", 12 },
            { 11, "dark_pitch_step16", 60 },
            { 11, "dark_button1_step2", 2 },
            { 0, "dark_transp2", 0 },
            { 4, "dark_gate", 0.01f },
            { 4, "acid_gate", 0 } } },
        // M5816
        { 2,
          9, { { "m5816_oct_step4", 0.0f }, { "m5816_repeatdiv", 3.0f }, { "m5816_size", 6.0f } },
          2, { { "m5816_gateaction_step16", 3.0f }, { "m5816_velo_step1", 0.5f } },
          { { 9, "m5816_oct_step4", -24 },
            { 9, "m5816_repeatdiv", 4 },
            { 9, "m5816_size", 7 },
            { 0, "m5816_oct_step4", 0 },
            { 2, "m5816_gateaction_step16", 3 },
            { 2, "m5816_velo_step1", 0.5f },
            { 2, "m5816_lock_step1", 0 } } },
        // Step16
        { 3,
          9, { { "step16_oct_step4", 0.0f }, { "step16_size", 6.0f }, { "step16_repeatprob", 0.25f } },
          2, { { "step16_action_step16", 7.0f }, { "step16_gate", 1.0f }, { "step16_restart", 1.0f } },
          { { 9, "step16_oct_step4", -24 },
            { 9, "step16_size", 7 },
            { 9, "step16_repeatprob", 0.25f },
            { 0, "step16_oct_step4", 0 },
            { 0, "step16_size", 16 },
            { 2, "step16_action_step16", 7 },
            { 2, "step16_gate", 0.999999f },
            { 2, "step16_restart", 0 },
            { 2, "step16_lock_step1", 0 } } },
        // Hexa
        { 4,
          9, { { "hexa_pitch_step6", 12.0f }, { "hexa_stepbehave3", 0.37f }, { "hexa_gaterange1", 0.0f } },
          2, { { "hexa_knobrange5", 1.0f }, { "hexa_prob1", 0.25f } },
          { { 9, "hexa_pitch_step6", 12 },
            { 9, "hexa_stepbehave3", 37 },
            { 9, "hexa_gaterange1", 0.01f },
            { 0, "hexa_pitch_step6", 0 },
            { 0, "hexa_step0behave7", 50 },
            { 0, "hexa_knobrange3", 100 },
            { 2, "hexa_knobrange5", 100 },
            { 2, "hexa_prob1", 0.25f },
            { 2, "hexa_pitch_step7", 0 } } },
    };
    return cases.at (static_cast<size_t> (engineIndex));
}

inline void checkPatternRecords (ProcessorHarness& h, int engineIndex)
{
    const auto& c = patternRecordCase (engineIndex);
    h.setParameter ("pattern_snapshot", static_cast<float> (c.current));
    for (const auto& p : c.parameters)
        h.setParameter (p.id, p.value);
    for (const auto& v : c.storedValues)
        h.engine().setSnapshotValue (c.engineIndex, c.stored, v.id, v.value);

    const auto& unit = *h.engine().getUnit (c.engineIndex);
    for (const auto& r : c.readBacks)
        EXPECT_EQ (r.expected, unit.getPatternValue (r.snapshot, r.id)) << r.id << " in record " << r.snapshot;
}

// Two streams agree when they have the same events in the same order, each
// within `tolerance` samples.
inline ::testing::AssertionResult sameNotes (const std::vector<Note>& expected, const std::vector<Note>& actual, std::int64_t tolerance = 0)
{
    const auto count = std::min (expected.size(), actual.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& e = expected[i];
        const auto& a = actual[i];
        const bool same = e.on == a.on && e.note == a.note && e.velocity == a.velocity && e.channel == a.channel
                       && std::llabs (e.sample - a.sample) <= tolerance;
        if (! same)
            return ::testing::AssertionFailure() << "event " << i << ": expected " << e << ", got " << a;
    }
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "expected " << expected.size() << " events, got " << actual.size()
                                             << (actual.size() > count ? " (first extra: " : "")
                                             << (actual.size() > count ? ::testing::PrintToString (actual[count]) + ")" : "")
                                             << (expected.size() > count ? " (first missing: " + ::testing::PrintToString (expected[count]) + ")" : "");
    return ::testing::AssertionSuccess();
}
} // namespace orvanta::test
