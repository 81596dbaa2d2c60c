#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/WymSeqTypes.h"

class WymRootScaleHandler;

//==============================================================================
// What a sequencer unit works on during one audio block. Built by the engine;
// valid only during the call it is passed to.
struct UnitBlock
{
    juce::MidiBuffer& out;               // the block's MIDI output, positions 0..numSamples-1
    const ModSignalView& modulation;     // the four modulation channels and their targets
    HeldNoteQueue& heldNotes;            // the engine's queue of sounding notes
    const WymRootScaleHandler* rootScale;// maps every played note; null maps nothing
    std::int64_t blockStart;             // engine sample clock at sample 0 of the block
    int numSamples;
    int channel;                         // MIDI output channel 1..16

    // The note after root and scale mapping.
    int mapNote (int note) const noexcept;
};

// A step start inside a block.
struct StepStart
{
    int offset = 0;        // sample of the block
    int number = 0;        // clock step (0..15 plus 16 times the cycle) or trigger step, >= 0
    int chainPattern = -1; // snapshot chosen by the chainer, or -1 for the unit's own
};

// The records of one step start: the record that plays (the chainer's
// snapshot or the unit's own one) and the unit's own snapshot.
struct StepRecords
{
    int played = 0;
    int own = 0;
    bool chained = false; // the chainer chose `played`
};

// The play window of a step start, after modulation.
struct StepWindow
{
    int direction = 0;
    int start = 0;
    int size = 16;
};

//==============================================================================
// The local index of each of a unit's parameter IDs, counting from 0 in the
// order the IDs are added (the unit's parameter table gives that order).
class UnitParameterIndex
{
public:
    // Starts over for a unit whose IDs all begin with `idPrefix`.
    void clear (const char* idPrefix)
    {
        prefix = idPrefix;
        map.clear();
        count = 0;
    }

    // Gives `id` the next local index.
    void add (const juce::String& id) { map.set (id, count++); }

    // The local index of an ID, -1 for IDs that are not the unit's.
    int find (const juce::String& id) const
    {
        if (! id.startsWith (prefix) || ! map.contains (id))
            return -1;
        return map[id];
    }

    int size() const noexcept { return count; }

private:
    juce::String prefix;
    juce::HashMap<juce::String, int> map;
    int count = 0;
};

//==============================================================================
// Common base of the five sequencer units.
//
// The engine drives the active unit sample-accurately. For one running block
// with step starts at samples o1 < o2 < ... it calls
//     advance (0, o1), startStep (o1), advance (o1, o2), startStep (o2), ...,
//     advance (ok, numSamples)
// so a unit ends its notes at their own samples inside advance() and starts a
// step at its own sample in startStep(). A note whose end falls exactly on a
// step start is ended by startStep() before the step plays (see gate helpers).
// A block in which the host is not playing gets stopBlock() instead.
//
// Notes go out only through noteOn()/noteOff(), which keep the engine's
// held-note queue in step with the MIDI sent, and the unit keeps the notes it
// has started in pendingNotes. When the engine releases the held notes itself
// (stop, resync, trigger stop, mute) it calls dropPendingNotes() on every
// unit, so no note is ended twice.
//
// Parameter setters run on any thread and write single atomic fields; the
// playback functions run on the audio thread only and never allocate. The
// step length is worked out where it is used, on the audio thread, from the
// sample rate, the tempo and the division as they stand then: no thread ever
// stores a length computed from another thread's older value.
//
// Every unit takes the same steps at a step start (startStep); the unit
// supplies only its own rules through the step hooks below.
//
// Adding a unit: derive from WymPatternSeqUnit with the unit's parameter
// table, implement the pure virtual functions (pickStep, playStep) and
// whatever other hooks the unit needs, and add it to the engine's unit list.
class WymSeqUnitBase : public ModTargets
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numSnapshots = 12;

    WymSeqUnitBase();
    ~WymSeqUnitBase() override;

    //==============================================================================
    // Timing: sample rate and tempo from the audio or host thread, the
    // division from any thread; each only stores its value.
    virtual void setSampleRate (float rate); // 0 or below: 44100
    virtual void setTempo (float bpm);       // 0 or below: ignored
    void setDivisionIndex (float value);     // "global_clock"

    // Engine-wide settings (any thread).
    void setSnapshotIndex (float value) noexcept    { snapshotIndex = juce::jlimit (0, numSnapshots - 1, static_cast<int> (value)); }
    void setTransposeOffset (float value) noexcept  { transposeOffset = static_cast<int> (value) - 12; }
    void setOctaveOffset (float value) noexcept     { octaveOffset = (static_cast<int> (value) - 2) * 12; }

    //==============================================================================
    // Parameters of the unit (any thread). `value` is the real value
    // (normalised value times the range end). IDs of other units are ignored.
    virtual void setParameter (const juce::String& id, float value) = 0;
    // The same conversion into the pattern record of one snapshot.
    virtual void setSnapshotParameter (int snapshot, const juce::String& id, float value) = 0;
    // Read-back of a pattern record: the stored field of a parameter ID in one
    // snapshot's record, after conversion (e.g. an octave in semitones); 0 for
    // unknown IDs.
    virtual float getPatternValue (int snapshot, const juce::String& id) const = 0;
    virtual void registerParameterIds() {}

    // The same by local index (the unit's parameter table order, from 0; -1
    // for IDs that are not the unit's): callers that know the index route
    // without looking the ID up again.
    virtual int localIndexOf (const juce::String& id) const = 0;
    virtual void setParameterAt (int localIndex, float value) = 0;
    virtual void setSnapshotParameterAt (int snapshot, int localIndex, float value) = 0;

    //==============================================================================
    // Playback (audio thread).
    // Time passes over samples [from, to) of the block without a step start:
    // the unit runs, and the armed gate ends at its sample.
    virtual void advance (UnitBlock& block, int from, int to);
    // A step starts. In this order: while the chainer plays another snapshot
    // the display copy follows the own snapshot; a unit that holds its
    // sequence stays where it is; the window of the step is read; a pending
    // resync begins every record afresh and replays the clock's steps of the
    // cycle without playing them; the step is picked, and the step to show;
    // a gate that ends exactly here ends before the step plays; the step
    // plays. Returns the step 0..15 for the step display, or -1 to leave it
    // unchanged.
    int startStep (UnitBlock& block, const StepStart& step);
    // A block in which the host does not play: ends every pending note at
    // sample 0, and in the first such block after a running one (the unit
    // sets wasPlaying while it runs) calls transportStopped().
    virtual void stopBlock (UnitBlock& block);
    // The transport has stopped after this unit ran.
    virtual void transportStopped() {}
    // The engine switched to this unit or restarted: re-align at the next step.
    virtual void engineResync() { resyncPending = true; }
    // Forgets the pending notes without MIDI (the engine has ended them).
    virtual void dropPendingNotes() noexcept;

    // The unit re-aligns itself at its next step (the unit decides how).
    void requestResync (float value) noexcept;

    //==============================================================================
    // Helpers for the units.
    // Step length in samples at the current sample rate, tempo and division.
    double getStepLengthInSamples() const noexcept;
    int getSnapshotIndex() const noexcept { return snapshotIndex.get(); }
    int getTransposeOffset() const noexcept { return transposeOffset.get(); }
    int getOctaveOffset() const noexcept { return octaveOffset.get(); }
    int getDivisionIndex() const noexcept { return divisionIndex.get(); }
    std::size_t getNumPendingNotes() const noexcept { return pendingNotes.size(); }

    // Next step of a play window of `size` steps from `start` (directions
    // 0..5 of engine/SeqDirection.h). `position` is a running step counter;
    // the result is a step 0..15 (a window running past 15 wraps to 0).
    int nextStepIndex (int position, int direction, int start, int size, int& walkPosition) noexcept;
    // One move of the random walk over the window; returns the step 0..15.
    int randomWalkStep (int start, int size, int& walkPosition) noexcept;

    // Reseeds the unit's random generator (a repeatable session, tests); it
    // is seeded once at construction.
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

protected:
    //==============================================================================
    // The unit's rules at a step start, in the order startStep calls them.
    // The chainer plays another snapshot: the display copy (if the unit keeps
    // one) takes the own snapshot's settings.
    virtual void followOwnSnapshot (int ownSnapshot) noexcept { juce::ignoreUnused (ownSnapshot); }
    // A unit that holds its sequence plays no step: the step it shows, or -1.
    virtual int holdingStep() const noexcept { return -1; }
    // The play window of the played record at this step start.
    virtual StepWindow windowAt (const StepRecords& records, const ModSignalView& mod, int offset) const noexcept;
    // A resync begins every record afresh (a new cycle, a walk from its start).
    virtual void restartForResync() noexcept {}
    // The played record's next step for clock step `number`.
    virtual int pickStep (const StepRecords& records, const StepWindow& window, int number) noexcept = 0;
    // The step to show once `picked` has been picked.
    virtual int pickShownStep (const StepRecords& records, int number, int picked) noexcept;
    // The picked step plays at `offset` (or stays silent, by the unit's rule).
    virtual void playStep (UnitBlock& block, const StepRecords& records, int step, int offset) noexcept = 0;

    // An int index into the unit's arrays.
    static constexpr size_t at (int index) noexcept { return static_cast<size_t> (index); }

    // A window start or size moved by the modulation aimed at `target` (up to
    // 15 steps either way), clamped to lo..hi; unchanged when no slot aims at it.
    static int modulatedWindowValue (const ModSignalView& mod, int target, int sample, int value, int lo, int hi) noexcept;
    // The whole steps the modulation aimed at `target` moves a window by, -15..15.
    static int windowModulationSteps (const ModSignalView& mod, int target, int sample) noexcept;

    //==============================================================================
    // Note output. noteOn sends a note-on (velocity 0..1 to 0..127, rounded)
    // and records it as held; when the held-note queue is full nothing is
    // sent and false is returned. noteOff sends a note-off and removes the
    // oldest held entry of that channel and note.
    bool noteOn (UnitBlock& block, int note, float velocity, int channel, int offset) noexcept;
    void noteOff (UnitBlock& block, int note, int channel, int offset) noexcept;
    // Ends the oldest pending note at `offset`.
    void endOldestPendingNote (UnitBlock& block, int offset) noexcept;
    // The gate has passed at `sample`: disarms it and ends the pending notes,
    // all of them except a lone note that slides (the next played note ends it).
    void endGate (UnitBlock& block, int sample) noexcept;
    // Before a new note at `offset`: the oldest of two pending notes ends, and
    // a pending note that does not slide ends too; only a slid note overlaps.
    void endNotesBeforeNextNote (UnitBlock& block, int offset) noexcept;
    // Whether a new note continues the slid note that is pending (same note
    // and channel) instead of starting again.
    bool tiesToSlidNote (int note, int channel) const noexcept;
    // Starts a note at `offset` (or, with `tie`, lets the slid pending note
    // go on as this one, without MIDI), records it as pending with its slide
    // flag and arms its gate; a sliding note has no gate end.
    void startPendingNote (UnitBlock& block, int note, float velocity, int channel, int offset,
                           float gate, bool slides, bool tie = false) noexcept;

    // What a note of the unit plays, from its pattern values and the
    // modulation at `offset`: the note after pitch modulation, root and scale,
    // transpose, global octave and `octaveSemitones`, 0..127; the velocity
    // 0.01..1; the gate minGate..0.99 steps.
    int noteFor (const UnitBlock& block, int pitch, int octaveSemitones, int offset) const noexcept;
    static float velocityFor (const UnitBlock& block, float velocity, int offset) noexcept;
    static float gateFor (const UnitBlock& block, float gate, int offset, float minGate = 0.01f) noexcept;

    // Gate timing: a note started at `offset` ends floor(gate * step length)
    // samples later.
    void armGate (const UnitBlock& block, int offset, float gate) noexcept;
    void disarmGate() noexcept { gateEnd = noGate; }
    bool isGateArmed() const noexcept { return gateEnd != noGate; }
    // The sample of the armed gate end when it lies in [from, to).
    bool gateEndsWithin (const UnitBlock& block, int from, int to, int& sample) const noexcept;

    // Modulation readers at one sample of the block.
    static int readPitchMod (const ModSignalView& mod, int sample) noexcept;     // -12..12 semitones
    static float readVelocityMod (const ModSignalView& mod, int sample) noexcept; // -1..1
    static float readGateMod (const ModSignalView& mod, int sample) noexcept;     // -1..1
    static float readEngineMod (const ModSignalView& mod, int target, int sample) noexcept;

    // Written on the audio or host thread (rate, tempo) and by parameter
    // changes (division), so each is a whole atomic value.
    RelaxedAtomic<double> sampleRate { 44100.0 };
    RelaxedAtomic<double> tempo { 120.0 };

    std::atomic<bool> resyncPending { false };
    RelaxedAtomic<int> octaveOffset { 0 };
    RelaxedAtomic<int> transposeOffset { 0 };
    RelaxedAtomic<int> snapshotIndex { 0 };
    RelaxedAtomic<int> divisionIndex { 1 };

    PendingNoteQueue pendingNotes;
    bool wasPlaying = false; // set by a unit while it runs, cleared by stopBlock()
    juce::Random random;

private:
    static constexpr std::int64_t noGate = std::numeric_limits<std::int64_t>::max();
    std::int64_t gateEnd = noGate;

    JUCE_DECLARE_NON_COPYABLE (WymSeqUnitBase)
};
