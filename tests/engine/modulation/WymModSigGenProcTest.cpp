/*
 * Drives a modulation processor with two generators and four slots from the outside and checks the
 * signals it returns. Settings go in as id and value pairs through parameterChanged, a hand-moved
 * play head supplies transport and position, and processModulation fills one signal channel and
 * one target number per slot. The fixture holds one prepared processor, and its block() moves the
 * play head on after each run, so consecutive blocks join up unless a test sets the position
 * itself. Tests configure first, then run blocks, then look at samples, targets, the synced flag
 * or the published display values. The parameterised suite builds its own processors instead, to
 * sweep sample rates, tempos and block sizes.
 */
#include <gtest/gtest.h>

#include "engine/modulation/WymModSigGenProc.h"
#include "ModTestSupport.h"

#include <array>
#include <cmath>
#include <vector>

namespace
{
using orvanta::test::ManualPlayHead;

class ModSigGenProcTest : public ::testing::Test
{
protected:
    static constexpr double rate = 44100.0;

    // Declared before proc, which is given its address in SetUp, so that it is destroyed after
    // proc.
    ManualPlayHead head;
    std::unique_ptr<WymModSigGenProc> proc = std::make_unique<WymModSigGenProc>();
    // One channel per slot. The 8192 samples are the upper limit for the n passed to block(),
    // which does not check it.
    juce::AudioBuffer<float> signals { 4, 8192 };
    std::array<int, 4> targets {};

    void SetUp() override
    {
        proc->setPlayHead (&head);
        proc->prepareToPlay (rate, 512);
        // At 120 bpm a beat lasts 22050 samples, so a 512-sample block covers about 0.023 beat and
        // stays well inside a 1/16 step of 5512.5 samples.
        proc->setTempo (120.0f);
        signals.clear();
    }

    void set (const juce::String& id, float value) { proc->parameterChanged (id, value); }

    // A slot aimed at the mod wheel that passes its generator through unchanged.
    void aimSlotAtModWheel (int slot, int generator)
    {
        const juce::String prefix = "modmatrix" + juce::String (slot + 1);
        set (prefix + "_source", static_cast<float> (generator));
        set (prefix + "_depth", 1.0f);
        set (prefix + "_target_midi", 1.0f);
        set (prefix + "_target", 2.0f);
    }

    // Runs one block and returns the channel of one slot.
    std::vector<float> block (int n, int slot = 0)
    {
        proc->processModulation (signals, targets.data(), n);
        // Advancing after the run means that a ppq set by a test is exactly the position of the
        // next block's first sample.
        head.advance (n, rate);
        const float* data = signals.getReadPointer (slot);
        // Copies the samples, because the next call overwrites the same buffer and some tests
        // compare the results of several blocks.
        return { data, data + n };
    }
};

TEST_F (ModSigGenProcTest, InactiveSlotsReportNoTargetAndSilence)
{
    for (int ch = 0; ch < 4; ++ch)
        juce::FloatVectorOperations::fill (signals.getWritePointer (ch), 0.7f, 8192);
    // Neither 55 nor the 0.7 above can come from an idle slot, so the zeros expected below must
    // have been written by the call.
    targets.fill (55);

    block (512);
    EXPECT_EQ (targets, (std::array<int, 4> { 0, 0, 0, 0 }));
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ (signals.getMagnitude (ch, 0, 512), 0.0f);
    EXPECT_EQ (signals.getSample (0, 600), 0.7f); // beyond the block: untouched
}

TEST_F (ModSigGenProcTest, GridOffValueReachesItsSlotWhilePlaying)
{
    set ("mod_typemenu1", 2.0f);
    set ("mod_gridseq1_offvalue", 0.5f);
    // The second slot reads the first generator, so the result also shows that slot and generator
    // numbers are independent. No grid cell is set, which leaves the off value as the output
    // throughout.
    aimSlotAtModWheel (1, 0);
    head.playing = true;

    const auto out = block (512, 1);
    EXPECT_EQ (targets, (std::array<int, 4> { 0, ModTargetIds::modWheel, 0, 0 }));
    for (auto v : out)
        ASSERT_FLOAT_EQ (v, 0.5f);
    EXPECT_TRUE (proc->wasLastBlockSynced());
}

TEST_F (ModSigGenProcTest, StoppedHostHoldsStepLevelsWhileTheLfoRuns)
{
    set ("mod_typemenu1", 1.0f);
    for (int k = 1; k <= 16; ++k)
        set ("mod_stepseq1_step" + juce::String (k), static_cast<float> (k) / 20.0f);
    // Step ids count from 1 and played steps from 0, so played step k has the level (k + 1) / 20:
    // step 4 gives 0.25 and step 8 gives 0.45.
    set ("mod_lfo2_rate", 1.0f);
    set ("mod_lfo2_wave", 2.0f);
    aimSlotAtModWheel (0, 0);
    aimSlotAtModWheel (1, 1);
    // Gives the second slot a target other than the mod wheel, which the first slot already uses.
    set ("modmatrix2_target_midi", 2.0f);

    head.playing = true;
    // 1.1 beats x 4 steps per beat = 4.4. The block ends near 1.123, before step 5 begins at 1.25,
    // so the level to be held is unambiguous.
    head.ppq = 1.1; // step 4
    block (512);
    head.playing = false;
    const auto held = block (512, 0);
    const auto lfoA = block (512, 1);
    const auto lfoB = block (512, 1);

    for (auto v : held)
        ASSERT_FLOAT_EQ (v, 0.25f);
    EXPECT_NE (lfoA.back(), lfoB.back());
    EXPECT_FALSE (proc->wasLastBlockSynced());

    // The next start follows the host position again.
    head.playing = true;
    head.ppq = 2.0; // step 8
    EXPECT_FLOAT_EQ (block (512, 0)[10], 0.45f);
}

TEST_F (ModSigGenProcTest, SmoothingOffAtZeroAndAlmostOneHertzAtOne)
{
    set ("mod_smooth1", 0.0f);
    EXPECT_EQ (proc->getSmoothingCutoffHz (0), 10.0f);
    set ("mod_smooth1", 1.0f);
    EXPECT_NEAR (proc->getSmoothingCutoffHz (0), 0.9f, 1.0e-5f);
    set ("mod_smooth2", 0.5f);
    // The three points fit 10 - (20^x - 1) / 19 x 9.1. At x = 0.5 the fraction is 3.472 / 19 =
    // 0.183, which gives about 8.34 Hz, so the setting acts mostly near its upper end.
    EXPECT_NEAR (proc->getSmoothingCutoffHz (1), 10.0f - (std::sqrt (20.0f) - 1.0f) / 19.0f * 9.1f, 1.0e-5f);

    // A grid jump from 0 to 1: unsmoothed it is immediate, smoothed it rises
    // like a first-order low-pass at 0.9 Hz (time constant about 0.18 s).
    set ("mod_typemenu1", 2.0f);
    set ("mod_gridseq1_offvalue", 1.0f);
    aimSlotAtModWheel (0, 0);
    head.playing = true;
    std::vector<float> rise;
    // 16 blocks make 8192 samples or 0.186 s, just enough to contain the sample at one time
    // constant, index 7798.
    for (int b = 0; b < 16; ++b)
        for (auto v : block (512))
            rise.push_back (v);

    const float tau = 1.0f / (2.0f * juce::MathConstants<float>::pi * 0.9f);
    const auto at = [&] (float seconds) { return rise[static_cast<size_t> (seconds * 44100.0f)]; };
    EXPECT_NEAR (at (tau), 1.0f - std::exp (-1.0f), 0.01f);
    // After 1 ms the low-pass has reached only about 0.006, whereas an unsmoothed jump would
    // already stand at 1.
    EXPECT_LT (at (0.001f), 0.01f);
    for (size_t i = 1; i < rise.size(); ++i)
        ASSERT_GE (rise[i], rise[i - 1]);

    set ("mod_smooth1", 0.0f);
    set ("mod_gridseq1_offvalue", 0.2f);
    // The very first sample must have the new value: with smoothing at zero, nothing of the
    // filter's earlier level near 0.65 may remain.
    EXPECT_FLOAT_EQ (block (512)[0], 0.2f);
}

TEST_F (ModSigGenProcTest, GeneratorOneFallsSmoothlyWhenOffGeneratorTwoDropsAtOnce)
{
    for (int g : { 1, 2 })
    {
        const juce::String d (g);
        set ("mod_typemenu" + d, 2.0f);
        set ("mod_gridseq" + d + "_offvalue", 1.0f);
        set ("mod_smooth" + d, 1.0f);
    }
    aimSlotAtModWheel (0, 0);
    aimSlotAtModWheel (1, 1);
    set ("modmatrix2_target_midi", 2.0f);
    head.playing = true;
    // 200 blocks last 2.3 s, about 13 time constants of the 0.9 Hz filter, so both slots start the
    // switch-off from practically 1.
    for (int b = 0; b < 200; ++b)
        block (512);
    ASSERT_GT (signals.getSample (0, 511), 0.99f);
    ASSERT_GT (signals.getSample (1, 511), 0.99f);

    set ("mod_onoff1", 0.0f);
    set ("mod_onoff2", 0.0f);
    block (512);
    EXPECT_GT (signals.getSample (0, 511), 0.9f); // about exp (-0.0116 s / 0.177 s)
    EXPECT_LT (signals.getSample (0, 511), 0.99f);
    EXPECT_EQ (signals.getMagnitude (1, 0, 512), 0.0f);
}

TEST_F (ModSigGenProcTest, LfoNobodyListensToPicksUpWhereItWouldBe)
{
    // Two identical smoothed LFOs; slot 1 reads generator 1 all along, slot 2
    // starts reading generator 2 only after a while.
    for (const char* g : { "1", "2" })
    {
        set (juce::String ("mod_lfo") + g + "_wave", 0.0f);
        set (juce::String ("mod_lfo") + g + "_rate", 0.6f);
        set (juce::String ("mod_smooth") + g, 0.3f);
    }
    aimSlotAtModWheel (0, 0);
    for (int b = 0; b < 50; ++b)
        block (512);

    // Slot 2 had no source or target until now. Its generator must have kept its phase meanwhile,
    // or it would differ from the identical generator 1 that serves as the reference.
    aimSlotAtModWheel (1, 1);
    set ("modmatrix2_target_midi", 2.0f);
    // These blocks last about 0.23 s, many time constants at this smoothing, so a difference in
    // the filter's starting level has died away and a phase error would remain visible.
    for (int b = 0; b < 20; ++b)
        block (512);
    EXPECT_NEAR (signals.getSample (1, 511), signals.getSample (0, 511), 0.01f);
}

TEST_F (ModSigGenProcTest, StartAlignedToABeatWaitsUntilCloseAfterOne)
{
    proc->setAlignStartToBeat();
    set ("mod_typemenu1", 1.0f);
    set ("mod_stepseq1_step1", 0.6f);
    aimSlotAtModWheel (0, 0);

    block (512); // stopped
    head.playing = true;
    // Half a beat after the beat is outside the 0.3 beat allowed for the first playing block, so
    // the start has to wait for the next beat.
    head.ppq = 0.5;
    block (512);
    EXPECT_FALSE (proc->wasLastBlockSynced());

    // 512 samples are 0.023 beat: the fraction passes 0.1 after a beat.
    int syncedAt = -1;
    // From about 0.523 the position reaches the next beat after some 21 blocks, so 40 are ample.
    // If no block syncs, syncedAt stays -1 and the lower bound below fails.
    for (int b = 0; b < 40 && syncedAt < 0; ++b)
    {
        // Read before the run, because block() moves the play head on and the decision belongs to
        // the block's start. The first start after the beat is near 1.011, stored in thousandths
        // as 1010.
        const double ppq = head.ppq;
        block (512);
        if (proc->wasLastBlockSynced())
            syncedAt = static_cast<int> (std::floor (ppq * 1000.0));
    }
    EXPECT_GE (syncedAt, 1000);
    EXPECT_LT (syncedAt, 1100);

    // Once started, every playing block is synced.
    head.ppq = 7.5;
    block (512);
    EXPECT_TRUE (proc->wasLastBlockSynced());

    // A first playing block within 0.3 beat after a beat is accepted at once.
    head.playing = false;
    block (512);
    head.playing = true;
    // The fraction 0.25 lies between the two limits: too late for a start that is already waiting,
    // early enough for a first playing block.
    head.ppq = 4.25;
    block (512);
    EXPECT_TRUE (proc->wasLastBlockSynced());
}

TEST_F (ModSigGenProcTest, NegativeOrMissingPositionIsNotSynced)
{
    // Stays true for all three blocks, so only the position, or its absence, can decide the
    // outcome.
    head.playing = true;
    head.ppq = -0.5;
    block (256);
    EXPECT_FALSE (proc->wasLastBlockSynced());
    head.hasPosition = false;
    block (256);
    EXPECT_FALSE (proc->wasLastBlockSynced());
    proc->setPlayHead (nullptr);
    block (256);
    EXPECT_FALSE (proc->wasLastBlockSynced());
}

TEST_F (ModSigGenProcTest, BlockLongerThanPreparedRunsInPiecesWithTheSameResult)
{
    const auto configure = [] (WymModSigGenProc& p) {
        p.parameterChanged ("mod_typemenu1", 1.0f);
        p.parameterChanged ("mod_stepseq1_spd", 0.0f); // 1/128: many steps per block
        // Must be a direction without chance, since two separate processors have to play the same
        // order; 4 and 5 draw random steps.
        p.parameterChanged ("mod_stepseq1_dir", 3.0f);
        for (int k = 1; k <= 16; ++k)
            p.parameterChanged ("mod_stepseq1_step" + juce::String (k), static_cast<float> (k) / 16.0f);
        p.parameterChanged ("mod_smooth1", 0.4f);
        p.parameterChanged ("mod_lfo2_wave", 1.0f);
        p.parameterChanged ("mod_lfo2_rate", 0.8f);
        p.parameterChanged ("mod_smooth2", 0.7f);
        for (int slot = 1; slot <= 4; ++slot)
        {
            const juce::String prefix = "modmatrix" + juce::String (slot);
            // Odd slots read the second generator and even slots the first, so both the step
            // sequence and the LFO are compared, each in two slots.
            p.parameterChanged (prefix + "_source", static_cast<float> (slot % 2));
            p.parameterChanged (prefix + "_depth", 0.9f);
            p.parameterChanged (prefix + "_target_cc", static_cast<float> (slot));
            p.parameterChanged (prefix + "_target", 3.0f);
            p.parameterChanged (prefix + "_min", 0.1f);
        }
    };
    configure (*proc);
    head.playing = true;

    // The second processor needs its own play head: each is advanced once per round, which keeps
    // both at the same position.
    ManualPlayHead otherHead;
    otherHead.playing = true;
    WymModSigGenProc other;
    other.setPlayHead (&otherHead);
    other.prepareToPlay (rate, 2000);
    other.setTempo (120.0f);
    configure (other);
    juce::AudioBuffer<float> otherSignals (4, 2000);
    std::array<int, 4> otherTargets {};

    for (int b = 0; b < 5; ++b)
    {
        // 2000 samples split into three pieces of 512 and one of 464. A 1/128 step lasts about 689
        // samples, so step changes fall inside pieces as well as across their joins.
        block (2000); // prepared for 512
        other.processModulation (otherSignals, otherTargets.data(), 2000);
        otherHead.advance (2000, rate);

        EXPECT_EQ (targets, otherTargets);
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < 2000; ++i)
                ASSERT_NEAR (signals.getSample (ch, i), otherSignals.getSample (ch, i), 1.0e-6f)
                    << "block " << b << " channel " << ch << " sample " << i;
    }
}

TEST_F (ModSigGenProcTest, DisplayValuesFollowThroughTheMessageThread)
{
    // These values are fetched once, before any block runs, and are expected to follow later
    // publications without being fetched again.
    auto stepValue = proc->getStepSeqPositionValue (0);
    auto gridValue = proc->getGridSeqPositionValue (1);
    auto lfoOutput = proc->getLfoOutputValue (0);
    auto lfoPhase = proc->getLfoPhaseValue (7); // any non-zero value is generator 2

    set ("mod_typemenu1", 1.0f);
    set ("mod_typemenu2", 2.0f);
    head.playing = true;
    head.ppq = 2.6; // step 10
    block (512);
    EXPECT_EQ (static_cast<int> (stepValue.getValue()), 0); // not yet published

    proc->publishDisplayValues();
    EXPECT_EQ (static_cast<int> (stepValue.getValue()), 10);
    EXPECT_EQ (static_cast<int> (gridValue.getValue()), 10);
    // A void value tells "never published" apart from a published 0, which the numeric comparisons
    // cannot do.
    EXPECT_TRUE (lfoOutput.getValue().isVoid()); // generator 1 is no LFO now

    set ("mod_typemenu1", 0.0f);
    block (512);
    proc->publishDisplayValues();
    EXPECT_FALSE (lfoOutput.getValue().isVoid());
    EXPECT_DOUBLE_EQ (static_cast<double> (lfoPhase.getValue()), 0.0); // LFO 2 never ran
}

TEST_F (ModSigGenProcTest, UnknownAndMalformedIdsAreIgnored)
{
    set ("mod_typemenu1", 2.0f);
    set ("mod_gridseq1_offvalue", 0.3f);
    aimSlotAtModWheel (0, 0);
    set ("mod_gridseq1_step17", 1.0f);
    set ("mod_gridseq1_step0", 1.0f);
    set ("modmatrix5_depth", 0.5f);
    set ("modmatrix1_depthx", 0.5f);
    // Ids are case-sensitive. Were this one accepted, the output would be 0.9 instead of 0.3.
    set ("Mod_gridseq1_offvalue", 0.9f);
    head.playing = true;
    EXPECT_FLOAT_EQ (block (64)[0], 0.3f);
    EXPECT_EQ (targets[0], ModTargetIds::modWheel);

    // The counter-check: a well-formed id does switch the cell now playing, so step 0 or step 17
    // landing in that cell would have shown in the block before.
    set ("mod_gridseq1_step1", 1.0f);
    EXPECT_FLOAT_EQ (block (64)[0], 1.0f);
}

//==============================================================================
// Every generator type with smoothing at the edges of the supported sample
// rates and tempos keeps the slot signals finite and inside -1..1.
struct ProcRangeCase
{
    double sampleRate;
    float bpm;
    int blockSize;
};

class ModSigGenProcRange : public ::testing::TestWithParam<ProcRangeCase> {};

TEST_P (ModSigGenProcRange, SignalsStayFiniteAndWithinPlusMinusOne)
{
    const auto& c = GetParam();
    for (int type = 0; type <= 2; ++type)
        for (float smoothing : { 0.0f, 1.0f })
        {
            ManualPlayHead head;
            head.playing = true;
            head.bpm = c.bpm;
            WymModSigGenProc proc;
            proc.setPlayHead (&head);
            proc.prepareToPlay (c.sampleRate, c.blockSize);
            proc.setTempo (c.bpm);
            for (const char* g : { "1", "2" })
            {
                // Settings for all three generator types are made every time; the type alone
                // decides which of them take effect.
                proc.parameterChanged (juce::String ("mod_typemenu") + g, static_cast<float> (type));
                proc.parameterChanged (juce::String ("mod_smooth") + g, smoothing);
                proc.parameterChanged (juce::String ("mod_lfo") + g + "_rate", 1.0f);
                proc.parameterChanged (juce::String ("mod_lfo") + g + "_ratesync", 1.0f);
                proc.parameterChanged (juce::String ("mod_lfo") + g + "_wave", 4.0f);
                proc.parameterChanged (juce::String ("mod_stepseq") + g + "_spd", 0.0f);
                proc.parameterChanged (juce::String ("mod_gridseq") + g + "_spd", 0.0f);
                proc.parameterChanged (juce::String ("mod_gridseq") + g + "_step1", 1.0f);
                proc.parameterChanged (juce::String ("mod_stepseq") + g + "_step3", 1.0f);
            }
            for (int slot = 1; slot <= 4; ++slot)
            {
                const juce::String prefix = "modmatrix" + juce::String (slot);
                proc.parameterChanged (prefix + "_source", static_cast<float> (slot & 1));
                // Together with the source above, each generator is read once at full depth (slots
                // 1 and 2) and once at depth 0 (slots 3 and 4).
                proc.parameterChanged (prefix + "_depth", slot < 3 ? 1.0f : 0.0f);
                proc.parameterChanged (prefix + "_seqemenubutton", 1.0f);
                proc.parameterChanged (prefix + "_target_seqe", static_cast<float> (slot));
            }

            // JUCE leaves the samples of a new buffer undefined, so the range check also requires
            // every sample of every channel to be written.
            juce::AudioBuffer<float> buffer (4, c.blockSize);
            std::array<int, 4> slotTargets {};
            for (int b = 0; b < 30; ++b)
            {
                proc.processModulation (buffer, slotTargets.data(), c.blockSize);
                head.advance (c.blockSize, c.sampleRate);
                for (int ch = 0; ch < 4; ++ch)
                    for (int i = 0; i < c.blockSize; ++i)
                    {
                        const float v = buffer.getSample (ch, i);
                        ASSERT_TRUE (std::isfinite (v) && v >= -1.0f && v <= 1.0f) << "type " << type << " value " << v;
                    }
            }
        }
}

// The cases reach from 1/128 steps of about 41 samples (22050 Hz, 999 bpm), shorter than the
// 64-sample block, to steps of 18000 samples (192000 Hz, 20 bpm), of which 30 blocks of 31 samples
// cover only a part. The tempo 0 covers a host that reports no usable tempo.
INSTANTIATE_TEST_SUITE_P (RatesAndTempos, ModSigGenProcRange,
                          ::testing::Values (ProcRangeCase { 22050.0, 20.0f, 4096 },
                                             ProcRangeCase { 22050.0, 999.0f, 64 },
                                             ProcRangeCase { 44100.0, 0.0f, 512 },
                                             ProcRangeCase { 192000.0, 999.0f, 1024 },
                                             ProcRangeCase { 192000.0, 20.0f, 31 }));
} // namespace
