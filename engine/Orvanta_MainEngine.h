#pragma once

#include "engine/WymProcBase.h"

#include "engine/Orvanta_EngineDisplay.h"
#include "engine/Orvanta_SeqUnit_Acid.h"
#include "engine/Orvanta_SeqUnit_Dark.h"
#include "engine/Orvanta_SeqUnit_M5816.h"
#include "engine/Orvanta_SeqUnit_Hexa.h"
#include "engine/Orvanta_SeqUnit_Step16.h"
#include "engine/PatternChainer.h"
#include "engine/WymRootScaleHandler.h"
#include "engine/WymMasterClock.h"
#include "engine/WymSeqUnitBase.h"
#include "engine/WymStartAlignment.h"
#include "engine/WymTriggerModeState.h"
#include "engine/modulation/ModMidiOutput.h"
#include "engine/modulation/WymModSigGenProc.h"

// The sequencer engine: turns every audio block into the notes of the active
// unit, each at the sample where host transport, clock and trigger note put it.
//
// Owned by the plug-in's processor and driven by direct calls, once per block
// and for every parameter change (which it hands on to the units and the
// modulation processor). One block: follow the host's tempo and transport
// (WymStartAlignment for hosts that start early), run the modulation, then the
// clock's step starts and the trigger events (WymTriggerModeState) in time
// order, each step played by the active unit (WymSeqUnitBase::startStep);
// release the held notes on stop, engine switch and mute, and send the
// all-notes-off of the stop sequence. The step to show is published for
// Orvanta_EngineDisplay, the message-thread side.
//
// A block longer than the engine was prepared for runs in slices of the
// prepared size, each with the host position of its first sample, so nothing
// is allocated and every event lands where blocks of the prepared size would
// put it. The host position is read once per block; the modulation processor
// reads each slice's position from the engine.
//
// Threads: processEngineBlock runs on the audio thread and neither allocates
// nor locks. parameterChanged and setSnapshotValue run on any thread and
// write single atomic fields. The display Values belong to the message thread.
class Orvanta_MainEngine : public WymProcBase
{
public:
    static constexpr int numUnits = 5;
    static constexpr int numModSlots = ModSignalView::numSlots;
    static constexpr int minBlockBufferSize = 512;
    static constexpr int displayIntervalMs = Orvanta_EngineDisplay::intervalMs;

    Orvanta_MainEngine();
    ~Orvanta_MainEngine() override;

    void initialiseEngine() override;
    void createSubProcessors() override;
    void prepareToPlay (double sampleRate, int blockSize) override;
    void processEngineBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& out,
                             int numSamples, TriggerPositionQueue& triggerPositions) override;
    void parameterChanged (const juce::String& id, float value) override;

    // Where a parameter ID goes in the engine: a setting of the engine
    // itself, a unit's parameter (by the unit's local index) and/or an action
    // of the modulation processor. Looked up once per ID (routeFor); routing
    // a change by its route does no string work.
    enum class Setting : std::int8_t
    {
        none, seqType, patternSnapshot, globalOctave, globalTranspose, globalSwing, globalRoot, globalScale,
        chainerOn, chainerSize, chainerSpeed, chainerStep, midiMute, globalClock, midiOutChannel,
        customScaleButton, customScaleOn, rootTranspose, triggerOn, triggerMode
    };
    struct ParameterRoute
    {
        Setting setting = Setting::none;
        int settingIndex = 0; // chainer step 0..15 or custom-scale button
        int unit = -1;        // engine index of the unit that holds the parameter
        int local = -1;       // its local index there
        WymModSigGenProc::Action modulation;
    };
    ParameterRoute routeFor (const juce::String& id) const;
    // A parameter change (real value) by its route; any thread.
    void parameterChanged (const ParameterRoute& route, float value);

    // Hands a stored snapshot value (real value) to the unit of one engine.
    void setSnapshotValue (int engineIndex, int snapshot, const juce::String& id, float value);
    void setSnapshotValue (int snapshot, const ParameterRoute& route, float value);

    // The display Values follow the audio thread only while somebody shows
    // them (the processor switches this on while an editor exists).
    void setDisplayActive (bool active);

    // Start playback only near a beat (hosts that start a little early).
    void setAlignStartToBeat();

    // Seeds every random source of the engine (the units, the LFOs, the
    // step and grid generators) from one number, so that a session plays the
    // same again: for tests and for reproducing a report. Not on the audio
    // thread; normally every source is seeded from the clock.
    void setRandomSeed (juce::int64 seed);

    // The play head the engine (and its modulation processor) read tempo and
    // transport from.
    void setEnginePlayHead (juce::AudioPlayHead* newPlayHead) noexcept;

    // Display values for the editor (message thread).
    juce::Value& getStepPositionValue() noexcept { return display.getStepPositionValue(); }
    juce::Value& getChainPositionValue() noexcept { return display.getChainPositionValue(); }
    // The modulation generators' display values (generator 0 or 1), written by
    // the modulation processor's own message-thread timer.
    juce::Value getGridSeqPositionValue (int generator) { return modProcessor->getGridSeqPositionValue (generator); }
    juce::Value getStepSeqPositionValue (int generator) { return modProcessor->getStepSeqPositionValue (generator); }
    juce::Value getLfoOutputValue (int generator)       { return modProcessor->getLfoOutputValue (generator); }
    juce::Value getLfoPhaseValue (int generator)        { return modProcessor->getLfoPhaseValue (generator); }

    // Copies the positions published by the audio thread into the display
    // Values (message thread; the display's timer calls it).
    void publishDisplayValues() { display.publish(); }

    // The step the audio thread last published for the display (-1 stopped).
    int getPublishedStepPosition() const noexcept { return Orvanta_ShownStep::stepOf (publishedStep.load (std::memory_order_relaxed)); }
    // The engine index that step belongs to (Orvanta_ShownStep::anyEngine
    // before the audio thread ran).
    int getPublishedStepEngine() const noexcept { return Orvanta_ShownStep::engineOf (publishedStep.load (std::memory_order_relaxed)); }

    // The unit of an engine index 0..4 (null for other indices).
    WymSeqUnitBase* getUnit (int engineIndex) noexcept;
    const WymSeqUnitBase* getUnit (int engineIndex) const noexcept;
    Orvanta_SeqUnit_Acid& getAcidUnit() noexcept { return acid; }
    Orvanta_SeqUnit_Dark& getDarkUnit() noexcept { return dark; }
    Orvanta_SeqUnit_M5816& getM5816Unit() noexcept { return m5816; }
    Orvanta_SeqUnit_Step16& getStep16Unit() noexcept { return step16; }
    Orvanta_SeqUnit_Hexa& getHexaUnit() noexcept { return hexa; }
    const WymMasterClock& getClock() const noexcept { return clock; }
    const PatternChainer& getChainer() const noexcept { return chainer; }
    const WymRootScaleHandler& getRootScaleHandler() const noexcept { return rootScale; }
    WymModSigGenProc& getModulationProcessor() noexcept { return *modProcessor; }
    std::size_t getNumHeldNotes() const noexcept { return heldNotes.size(); }

private:
    // The host position of the current slice of a block.
    class SlicePlayHead final : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override { return position; }
        juce::Optional<PositionInfo> position;
    };

    void ensureBlockBuffers (int numSamples);
    ModSignalView makeModulationView (int numSamples) const noexcept;

    // One slice of a block: at most as long as the buffers, starting at
    // sample sliceStart of the block (trigger entries count from there).
    void processSlice (juce::MidiBuffer& out, int sliceStart, int numSamples, TriggerPositionQueue& triggers);
    // The host transport of the slice: whether it runs (playing, at a
    // position of at least 0, the start aligned), and its position.
    bool followTransport (double& ppq) noexcept;
    void runStopSequence (juce::MidiBuffer& out, int channel) noexcept;
    // Publishes a step of the unit that runs now for the display (-1: none).
    void publishStep (int step) noexcept
    {
        publishedStep.store (Orvanta_ShownStep::pack (lastActiveType, juce::jlimit (-1, 15, step)), std::memory_order_relaxed);
    }
    void followHostTempo (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;
    juce::Optional<juce::AudioPlayHead::PositionInfo>
        positionAfter (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int samples) const noexcept;

    // Modulation stages of the block (filled by the modulation processor).
    void runModulation (int numSamples) noexcept;
    void emitModulationMidi (juce::MidiBuffer& out, bool running, int numSamples) noexcept;

    // Running block: clock steps and trigger events in time order.
    void runSteps (UnitBlock& block, WymSeqUnitBase* unit, double ppq, TriggerPositionQueue& triggers, int sliceStart) noexcept;
    void advanceUnitTo (UnitBlock& block, WymSeqUnitBase* unit, int sample) noexcept;
    void playStep (UnitBlock& block, WymSeqUnitBase* unit, int offset, int number) noexcept;
    // Carries out what a trigger event asks (see WymTriggerModeState).
    void handleTrigger (UnitBlock& block, WymSeqUnitBase* unit, const TriggerEvent& trigger, int mode) noexcept;
    void startTriggeredRun (UnitBlock& block, WymSeqUnitBase* unit, int offset) noexcept;
    void stopTriggeredRun (UnitBlock& block, WymSeqUnitBase* unit, int offset) noexcept;

    // Note-offs for every held note at `offset`; the units forget their pending notes.
    void releaseHeldNotes (juce::MidiBuffer& out, int offset) noexcept;
    void dropAllPendingNotes() noexcept;
    void sendAllNotesOff (juce::MidiBuffer& out, int channel) noexcept;

    juce::AudioPlayHead* enginePlayHead = nullptr;
    SlicePlayHead slicePlayHead; // what the modulation processor reads

    // Settings written by parameter changes (any thread).
    RelaxedAtomic<int> root { 0 };
    RelaxedAtomic<int> scale { 0 };
    RelaxedAtomic<int> outputChannel { 1 };
    RelaxedAtomic<bool> midiMute { false };
    RelaxedAtomic<int> seqType { 0 };
    std::atomic<bool> alignStartToBeat { false };
    std::atomic<bool> resyncPending { false };

    // Audio-thread state.
    bool resetClockOnPlay = true;
    WymStartAlignment startAlignment { true }; // also for a host that plays from its very first block
    bool wasPlaying = false;
    int stopCountdown = 0;
    WymTriggerModeState triggerModes;
    int lastActiveType = 0;    // the unit the previous block ran
    std::int64_t sampleClock = 0;
    int cursor = 0;            // the active unit has been advanced up to this sample
    int lastStepStart = -1;    // sample of the last step start in the block
    int blockChainPattern = -1;

    WymMasterClock clock;
    PatternChainer chainer;
    WymRootScaleHandler rootScale; // root and scale follow the parameters at the next block

    // The five units in engine-index order.
    Orvanta_SeqUnit_Acid acid;
    Orvanta_SeqUnit_Dark dark;
    Orvanta_SeqUnit_M5816 m5816;
    Orvanta_SeqUnit_Step16 step16;
    Orvanta_SeqUnit_Hexa hexa;
    const std::array<WymSeqUnitBase*, numUnits> units { &acid, &dark, &m5816, &step16, &hexa };

    // Four modulation signal channels (one per matrix slot) and their targets,
    // written once per block by the modulation processor; 0 = no target.
    std::unique_ptr<WymModSigGenProc> modProcessor;
    juce::AudioBuffer<float> modSignals;
    std::array<int, numModSlots> modTargets {};
    ModMidiOutput modMidiOutput;

    HeldNoteQueue heldNotes;
    juce::MidiBuffer mutedOutput; // where a muted block plays, reserved in advance
    juce::MidiBuffer sliceOutput; // one slice of an oversized block, reserved in advance

    // The step to show (-1 stopped) with the engine it belongs to (Orvanta_ShownStep).
    std::atomic<int> publishedStep { Orvanta_ShownStep::pack (Orvanta_ShownStep::anyEngine, 0) };
    Orvanta_EngineDisplay display { publishedStep, seqType, chainer };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvanta_MainEngine)
};
