/*
 * Runs two modulation generators per block and routes them through a four-slot matrix into one
 * signal channel per slot. Parameter IDs are resolved through a map built at construction into
 * actions that write generator or slot settings. processModulation refreshes the smoothing
 * filters, reads the host position, takes a snapshot of the slots, then runs both generators
 * before the slots shape their sources into their channels. Held levels and filter states carry
 * over between blocks. prepareToPlay sizes the shared generator buffer; a block longer than that
 * buffer is split into pieces.
 */
#include "engine/modulation/WymModSigGenProc.h"

#include "engine/modulation/ModulationMath.h"

#include <cmath>

namespace
{
// Starts at 1 because applyAction treats kind 0 as no action.
enum ActionKind
{
    generatorOnOff = 1,
    generatorTypeMenu,
    generatorSmooth,
    lfoWave,
    lfoRate,
    lfoRateSync,
    lfoPhase,
    seqDirection, // the step or grid sequencer, by the action's key
    seqSpeed,
    seqSize,
    stepValue,
    gridOnValue,
    gridOffValue,
    gridCell,
    slotSource,
    slotTargetMenu,
    slotTargetSeq,
    slotTargetMidi,
    slotTargetCc,
    slotTargetSeqEngine,
    slotSeqEngineButton,
    slotDepth,
    slotMin,
    slotRange
};

// The key of the settings that the step and grid sequencers share.
enum SequencerKey { stepSequencer = 0, gridSequencer = 1 };

// The IDs of each generator: family, generator number (1, 2), suffix.
struct GeneratorId
{
    // The generator number goes between family and suffix: "mod_lfo", 2 and "_rate" form
    // "mod_lfo2_rate".
    const char* family;
    const char* suffix;
    ActionKind kind;
    // Only seqDirection, seqSpeed and seqSize make use of the key given in this table, to pick the
    // step or the grid sequencer.
    int key;
};
constexpr GeneratorId generatorIds[] = {
    { "mod_onoff", "", generatorOnOff, 0 },
    { "mod_typemenu", "", generatorTypeMenu, 0 },
    { "mod_smooth", "", generatorSmooth, 0 },
    { "mod_lfo", "_wave", lfoWave, 0 },
    { "mod_lfo", "_rate", lfoRate, 0 },
    { "mod_lfo", "_ratesync", lfoRateSync, 0 },
    { "mod_lfo", "_phase", lfoPhase, 0 },
    { "mod_stepseq", "_dir", seqDirection, stepSequencer },
    { "mod_stepseq", "_spd", seqSpeed, stepSequencer },
    { "mod_stepseq", "_size", seqSize, stepSequencer },
    { "mod_gridseq", "_dir", seqDirection, gridSequencer },
    { "mod_gridseq", "_spd", seqSpeed, gridSequencer },
    { "mod_gridseq", "_size", seqSize, gridSequencer },
    { "mod_gridseq", "_onvalue", gridOnValue, 0 },
    { "mod_gridseq", "_offvalue", gridOffValue, 0 },
};

// The IDs of each matrix slot: "modmatrix", slot number (1..4), suffix.
struct SlotId
{
    const char* suffix;
    ActionKind kind;
};
// Joined to the slot prefix by buildParameterActions: "modmatrix3" and "_depth" give slotDepth for
// slot index 2.
constexpr SlotId slotIds[] = {
    { "_source", slotSource },
    { "_target", slotTargetMenu },
    { "_target_seq", slotTargetSeq },
    { "_target_midi", slotTargetMidi },
    { "_target_cc", slotTargetCc },
    { "_target_seqe", slotTargetSeqEngine },
    { "_seqemenubutton", slotSeqEngineButton },
    { "_depth", slotDepth },
    { "_min", slotMin },
    { "_range", slotRange },
};

// Smoothing off: exactly this cut-off.
constexpr float smoothingOffHz = 10.0f;

// "mod_smoothN" 0..1 -> cut-off 10 Hz (off) .. 0.9 Hz.
float smoothingCutoffFor (float value)
{
    // 0 gives exactly 10 Hz, the value runGenerator compares against to skip the filter; 0.5 gives
    // 10 - 3.47 / 19 * 9.1, about 8.3 Hz, and 1 gives 0.9 Hz, the heaviest smoothing.
    const float v = clampUnit (value);
    return smoothingOffHz - (std::exp (std::log (20.0f) * v) - 1.0f) / 19.0f * 9.1f;
}
} // namespace

WymModSigGenProc::WymModSigGenProc()
{
    // The cut-offs and the sample rate have to be set before createSubProcessors, which computes
    // the filter coefficients from them.
    for (size_t g = 0; g < numGenerators; ++g)
    {
        generatorOn[g] = true;
        generatorType[g] = typeLfo;
        smoothingCutoffHz[g] = smoothingOffHz;
    }

    sampleRate = currentSampleRateOrDefault();
    inverseSampleRate = 1.0f / sampleRate;
    createSubProcessors();
    buildParameterActions();
}

void WymModSigGenProc::setDisplayActive (bool active)
{
    if (active)
    {
        publishDisplayValues();
        startTimer (displayIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

WymModSigGenProc::~WymModSigGenProc()
{
    stopTimer();
}

void WymModSigGenProc::initialiseEngine()
{
    sampleRate = currentSampleRateOrDefault();
    inverseSampleRate = 1.0f / sampleRate;
}

void WymModSigGenProc::createSubProcessors()
{
    // Resizes only a buffer that is too small, so a further call neither allocates again nor
    // shrinks one that prepareToPlay enlarged.
    if (generatorSignals.getNumChannels() != numGenerators || generatorSignals.getNumSamples() < minimumBlockCapacity)
        generatorSignals.setSize (numGenerators, minimumBlockCapacity);
    generatorSignals.clear();
    heldLevel.fill (0.0f);

    for (size_t g = 0; g < numGenerators; ++g)
    {
        lfoUnits[g].setSampleRate (sampleRate);
        stepUnits[g].setSampleRate (sampleRate);
        gridUnits[g].setSampleRate (sampleRate);
    }
    updateSmoothingCoefficients();
}

void WymModSigGenProc::prepareToPlay (double newSampleRate, int newBlockSize)
{
    const float rate = validSampleRate (static_cast<float> (newSampleRate));
    if (rate != sampleRate)
    {
        sampleRate = rate;
        inverseSampleRate = 1.0f / rate;
        for (size_t g = 0; g < numGenerators; ++g)
        {
            lfoUnits[g].setSampleRate (rate);
            stepUnits[g].setSampleRate (rate);
            gridUnits[g].setSampleRate (rate);
        }
    }

    if (newBlockSize != preparedBlockSize)
    {
        ensureSignalBuffer (newBlockSize);
        preparedBlockSize = newBlockSize;
    }

    for (auto& filter : smoothingFilters)
        filter.reset();
    updateSmoothingCoefficients();
}

void WymModSigGenProc::ensureSignalBuffer (int numSamples)
{
    // Never shrinks: after 1024, a request for 256 keeps 1024. Allocation belongs here, since
    // processModulation splits long blocks instead of growing the buffer.
    if (numSamples <= generatorSignals.getNumSamples())
        return;
    generatorSignals.setSize (numGenerators, numSamples);
    generatorSignals.clear();
}

void WymModSigGenProc::setTempo (float bpm)
{
    WymProcBase::setTempo (bpm);
    // stepTempo sets the beats per sample in processModulation and has to be a usable number: an
    // invalid bpm gives 120 here, while the LFO units keep their last valid tempo.
    stepTempo = isValidTempo (bpm) ? bpm : 120.0f;
    for (size_t g = 0; g < numGenerators; ++g)
    {
        lfoUnits[g].setTempo (bpm);
        stepUnits[g].setTempo (bpm);
        gridUnits[g].setTempo (bpm);
    }
}

//==============================================================================
void WymModSigGenProc::buildParameterActions()
{
    const auto add = [this] (const juce::String& id, int kind, int idx, int key = 0) {
        parameterActions.set (id, Action { kind, idx, key });
    };

    for (int g = 0; g < numGenerators; ++g)
    {
        const juce::String d (g + 1);
        for (const auto& id : generatorIds)
            add (id.family + d + id.suffix, id.kind, g, id.key);
        for (int k = 1; k <= WymStepSeqBase::numSteps; ++k)
        {
            // IDs count steps from 1, keys from 0: "mod_stepseq2_step5" maps to stepValue,
            // generator index 1, key 4.
            add ("mod_stepseq" + d + "_step" + juce::String (k), stepValue, g, k - 1);
            add ("mod_gridseq" + d + "_step" + juce::String (k), gridCell, g, k - 1);
        }
    }

    for (int slot = 0; slot < numSlots; ++slot)
    {
        const juce::String prefix = "modmatrix" + juce::String (slot + 1);
        for (const auto& id : slotIds)
            add (prefix + id.suffix, id.kind, slot);
    }
}

void WymModSigGenProc::parameterChanged (const juce::String& id, float v)
{
    applyAction (actionFor (id), v);
}

WymModSigGenProc::Action WymModSigGenProc::actionFor (const juce::String& id) const
{
    // An ID outside the map gives a default-constructed Action; applyAction leaves everything
    // unchanged for kind 0.
    return parameterActions.contains (id) ? parameterActions[id] : Action {};
}

void WymModSigGenProc::applyAction (const Action& action, float v)
{
    if (action.kind == 0)
        return;

    // The masks keep both subscripts in range whatever the index. Each case uses only the one that
    // fits its kind: slot index 3 also yields g = 1, which the slot cases do not read.
    const auto g = static_cast<size_t> (action.index & 1);
    auto& slot = matrixSlots[static_cast<size_t> (action.index & 3)];
    // The step and grid units share direction, speed and size through WymStepSeqBase, so one case
    // serves both and the key selects the object.
    const auto sequencer = [this, &action, g]() -> WymStepSeqBase& {
        if (action.key == gridSequencer)
            return gridUnits[g];
        return stepUnits[g];
    };

    switch (action.kind)
    {
        case generatorOnOff:      generatorOn[g] = v > 0.0f; break;
        case generatorTypeMenu:   generatorType[g] = std::isfinite (v) ? juce::jlimit (0, 2, juce::roundToInt (v)) : 0; break;
        case generatorSmooth:     smoothingCutoffHz[g] = smoothingCutoffFor (v); break;
        case lfoWave:             lfoUnits[g].setWaveform (v); break;
        case lfoRate:             lfoUnits[g].setRate (v); break;
        case lfoRateSync:         lfoUnits[g].setRateSync (v); break;
        case lfoPhase:            lfoUnits[g].setPhase (v); break;
        case seqDirection:        sequencer().setDirection (v); break;
        case seqSpeed:            sequencer().setRate (v); break;
        case seqSize:             sequencer().setSize (v); break;
        case stepValue:           stepUnits[g].setStepValue (action.key, v); break;
        case gridOnValue:         gridUnits[g].setOnValue (v); break;
        case gridOffValue:        gridUnits[g].setOffValue (v); break;
        case gridCell:            gridUnits[g].setCell (action.key, v); break;
        case slotSource:          slot.setSource (v); break;
        case slotTargetMenu:      slot.setTargetMenu (v); break;
        case slotTargetSeq:       slot.setTargetSeq (v); break;
        case slotTargetMidi:      slot.setTargetMidi (v); break;
        case slotTargetCc:        slot.setTargetCc (v); break;
        case slotTargetSeqEngine: slot.setTargetSeqEngine (v); break;
        case slotSeqEngineButton: slot.setSeqEngineMenuOn (v); break;
        case slotDepth:           slot.setDepthParameter (v); break;
        case slotMin:             slot.setMin (v); break;
        case slotRange:           slot.setRange (v); break;
        default:                  break;
    }
}

//==============================================================================
void WymModSigGenProc::readHostPosition (bool& hostSynced, double& ppq) noexcept
{
    // Set first, so that each early return reports a host that is not followed.
    hostSynced = false;
    ppq = 0.0;

    juce::Optional<juce::AudioPlayHead::PositionInfo> info;
    if (auto* head = getPlayHead())
        info = head->getPosition();

    const bool playing = info.hasValue() && info->getIsPlaying() && info->getPpqPosition().hasValue();
    if (! playing)
    {
        // A stop, a missing play head and a missing beat position count alike. Both sequencers of
        // both generators are reset, including those not selected, so none resumes from an old
        // position if the type changes before the next start.
        startAlignment.hostStopped();
        for (size_t g = 0; g < numGenerators; ++g)
        {
            stepUnits[g].resetPosition();
            gridUnits[g].resetPosition();
        }
        return;
    }

    ppq = *info->getPpqPosition();
    if (! (std::isfinite (ppq) && ppq >= 0.0))
        return;

    // With alignStartToBeat off, playing is enough and accept is not called; with it on, accept
    // decides from ppq, and until it agrees the sequencers hold their level.
    hostSynced = ! alignStartToBeat.load (std::memory_order_relaxed) || startAlignment.accept (ppq);
}

void WymModSigGenProc::updateSmoothingCoefficients() noexcept
{
    // Recomputed every block because the cut-off can change at any time; setCutoff keeps the
    // filter state, so a change causes no restart.
    for (size_t g = 0; g < numGenerators; ++g)
        smoothingFilters[g].setCutoff (smoothingCutoffHz[g].load (std::memory_order_relaxed), sampleRate);
}

void WymModSigGenProc::runGenerator (int generator, float* out, int numSamples, double ppq,
                                     bool hostSynced, bool firstChunk, bool listened) noexcept
{
    const auto g = index (generator);
    const bool smoothing = smoothingCutoffHz[g].load (std::memory_order_relaxed) != smoothingOffHz;

    if (! generatorOn[g].load (std::memory_order_relaxed))
    {
        heldLevel[g] = 0.0f;
        if (! listened)
        {
            // No samples are filtered for an unread generator, so the state is set to where the
            // filter would end up; a slot connected later does not pick up an old tail.
            smoothingFilters[g].settleTo (0.0f);
            return;
        }
        juce::FloatVectorOperations::clear (out, numSamples);
        // Generator 1 falls smoothly to 0 when switched off; generator 2 drops at once.
        if (generator == 0 && smoothing)
            smoothingFilters[g].process (out, numSamples);
        return;
    }

    const int type = generatorType[g].load (std::memory_order_relaxed);
    if (type == typeLfo && ! listened)
    {
        // No slot reads this LFO: keep its phase and display moving without
        // computing every sample.
        lfoUnits[g].skipBlock (numSamples, ppq, hostSynced && firstChunk);
        // The skipped LFO still leaves its end level here and, on the next line, in the filter, so
        // a slot that starts reading continues from there, not from the level of the last computed
        // block.
        heldLevel[g] = lfoUnits[g].getOutput();
        smoothingFilters[g].settleTo (heldLevel[g]);
        return;
    }

    if (type == typeLfo)
    {
        // The LFO re-aligns to the host at the block start only.
        lfoUnits[g].generateBlock (out, numSamples, ppq, hostSynced && firstChunk);
    }
    else
    {
        WymStepSeqBase& unit = type == typeStep ? static_cast<WymStepSeqBase&> (stepUnits[g])
                                                : static_cast<WymStepSeqBase&> (gridUnits[g]);
        if (hostSynced)
        {
            unit.generateBlock (out, numSamples, ppq);
        }
        else
        {
            // Not following the host: forget the position, hold the last level.
            unit.resetPosition();
            juce::FloatVectorOperations::fill (out, heldLevel[g], numSamples);
        }
    }

    // Taken before smoothing, so a later hold repeats the raw level and the filter can finish its
    // approach to it. Needs at least one sample, which processModulation ensures by returning on n
    // <= 0.
    heldLevel[g] = out[numSamples - 1];
    if (smoothing)
        smoothingFilters[g].process (out, numSamples);
}

void WymModSigGenProc::processModulation (juce::AudioBuffer<float>& modSignals, int* modTargets, int numSamples)
{
    jassert (modSignals.getNumChannels() >= numSlots && modTargets != nullptr);
    const int n = juce::jmin (numSamples, modSignals.getNumSamples());

    updateSmoothingCoefficients();

    bool hostSynced = false;
    double ppq = 0.0;
    readHostPosition (hostSynced, ppq);
    lastBlockSynced = hostSynced;

    // The targets and sources of this block, read once.
    std::array<int, numSlots> targets {};
    // Part of a snapshot: a parameter change during the block cannot make listened, sources and
    // the reported targets disagree.
    std::array<int, numSlots> sources {};
    std::array<bool, numGenerators> listened {};
    for (size_t i = 0; i < numSlots; ++i)
    {
        targets[i] = matrixSlots[i].getTarget();
        sources[i] = matrixSlots[i].getSourceGenerator();
        // Written before the return for an empty block, so the caller gets current targets even
        // with no samples.
        modTargets[i] = targets[i];
        if (targets[i] != ModTargetIds::none)
            listened[static_cast<size_t> (sources[i])] = true;
    }

    if (n <= 0)
        return;

    // A block longer than the prepared size runs in pieces: nothing is
    // allocated here, and each piece continues where the last one ended.
    const int capacity = generatorSignals.getNumSamples();
    // Gives later pieces their position: at 120 bpm and 48000 Hz it is about 0.0000417, so offset
    // 512 lies 0.0213 beats after ppq.
    const double beatsPerSample = static_cast<double> (stepTempo) / (60.0 * static_cast<double> (sampleRate));
    float* generatorChannels[numGenerators] = { generatorSignals.getWritePointer (0), generatorSignals.getWritePointer (1) };

    for (int offset = 0; offset < n;)
    {
        // With capacity 512 and n = 1200 the pieces are 512, 512 and 176 samples.
        const int chunk = juce::jmin (capacity, n - offset);
        const double chunkPpq = ppq + static_cast<double> (offset) * beatsPerSample;
        const bool firstChunk = offset == 0;

        for (int g = 0; g < numGenerators; ++g)
            runGenerator (g, generatorChannels[g], chunk, chunkPpq, hostSynced, firstChunk, listened[static_cast<size_t> (g)]);

        for (size_t i = 0; i < numSlots; ++i)
        {
            // Each slot writes to its own channel; an inactive slot's part is cleared so that no
            // samples of an earlier block remain.
            float* destination = modSignals.getWritePointer (static_cast<int> (i), offset);
            if (targets[i] != ModTargetIds::none)
                matrixSlots[i].shape (generatorChannels[static_cast<size_t> (sources[i])], destination, chunk);
            else
                juce::FloatVectorOperations::clear (destination, chunk);
        }

        offset += chunk;
    }
}

//==============================================================================
juce::Value WymModSigGenProc::getLfoPhaseValue (int generator)  { return juce::Value (lfoUnits[index (generator)].getPhaseValue()); }
// A copied juce::Value refers to the same source, so the caller's copy follows what publishDisplay
// writes.
juce::Value WymModSigGenProc::getLfoOutputValue (int generator) { return juce::Value (lfoUnits[index (generator)].getOutputValue()); }
juce::Value WymModSigGenProc::getStepSeqPositionValue (int generator) { return stepUnits[index (generator)].getPositionValue(); }
juce::Value WymModSigGenProc::getGridSeqPositionValue (int generator) { return gridUnits[index (generator)].getPositionValue(); }

void WymModSigGenProc::publishDisplayValues()
{
    for (size_t g = 0; g < numGenerators; ++g)
    {
        lfoUnits[g].publishDisplay();
        stepUnits[g].publishDisplay();
        gridUnits[g].publishDisplay();
    }
}
