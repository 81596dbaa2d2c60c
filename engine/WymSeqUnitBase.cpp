/*
 * Runs the note life of one sequencer unit. At a step start it settles which records to read,
 * picks a step, ends a gate that is due and hands over to playStep; between steps, advance ends
 * the gate when its sample range reaches it. Notes leave as raw MIDI bytes and are tracked twice:
 * block.heldNotes lists what sounds, pendingNotes what this unit still has to end. A single gate
 * end, kept as an absolute sample position, serves the whole pending queue.
 */
#include "engine/WymSeqUnitBase.h"

#include "engine/SeqDirection.h"
#include "engine/WymRootScaleHandler.h"

#include <cmath>

int UnitBlock::mapNote (int note) const noexcept
{
    // Without a scale handler the note passes through unmapped.
    return rootScale != nullptr ? rootScale->mapNote (note) : note;
}

//==============================================================================
namespace
{
juce::uint8 channelNibble (int channel) noexcept
{
    // MIDI status bytes carry channels 1..16 as 0..15; the clamp keeps an out-of-range channel
    // from altering the message type bits.
    return static_cast<juce::uint8> (juce::jlimit (0, 15, channel - 1));
}
} // namespace

WymSeqUnitBase::WymSeqUnitBase()
{
    random.setSeedRandomly();
}

WymSeqUnitBase::~WymSeqUnitBase() = default;

//==============================================================================
void WymSeqUnitBase::setSampleRate (float rate)
{
    sampleRate = rate > 0.0f ? static_cast<double> (rate) : 44100.0;
}

void WymSeqUnitBase::setTempo (float bpm)
{
    // Any other value leaves the previous tempo in force, because tempo is a divisor in the step
    // length.
    if (bpm > 0.0f && std::isfinite (bpm))
        tempo = static_cast<double> (bpm);
}

void WymSeqUnitBase::setDivisionIndex (float value)
{
    divisionIndex = juce::jlimit (0, ClockDivisions::count - 1, static_cast<int> (value));
}

double WymSeqUnitBase::getStepLengthInSamples() const noexcept
{
    // Samples per quarter note divided by steps per quarter note. At 48000 Hz, 120 bpm and
    // division 5, which has four steps per beat, that is 24000 / 4 = 6000 samples.
    return sampleRate.get() * 60.0 / tempo.get() / ClockDivisions::stepsPerBeat (divisionIndex.get());
}

void WymSeqUnitBase::requestResync (float value) noexcept
{
    // Only a flag is set here; startStep acts on it, so the restart falls on a step boundary.
    if (value > 0.0f)
        resyncPending = true;
}

//==============================================================================
int WymSeqUnitBase::startStep (UnitBlock& block, const StepStart& step)
{
    wasPlaying = true;
    const int own = snapshotIndex.get();
    const bool chained = step.chainPattern >= 0;
    const StepRecords records { chained ? juce::jlimit (0, numSnapshots - 1, step.chainPattern) : own, own, chained };

    if (chained)
        followOwnSnapshot (own);

    // A held step returns before the resync flag is taken and before any gate is ended, so a
    // pending resync waits for the first step that is not held.
    if (const int held = holdingStep(); held >= 0)
        return held;

    const auto window = windowAt (records, block.modulation, step.offset);

    // The exchange reads and clears in one operation, so a request arriving during the restart is
    // kept for a later step.
    if (resyncPending.exchange (false))
    {
        restartForResync();
        // Replays the picks since the start of the cycle, so that picking which depends on earlier
        // picks arrives at the right place. If numSteps is 16, step number 35 discards three picks
        // here and plays the fourth, made below.
        for (int n = step.number % numSteps; n > 0; --n)
            pickStep (records, window, step.number);
    }

    const int picked = pickStep (records, window, step.number);
    const int shown = pickShownStep (records, step.number, picked);

    int due = 0;
    // The range covers just this sample. A gate ending exactly on the step start has to send its
    // note-offs before playStep adds a note-on, or a repeated pitch would be cut off at once.
    if (gateEndsWithin (block, step.offset, step.offset + 1, due))
        endGate (block, step.offset);

    playStep (block, records, picked, step.offset);
    return shown;
}

StepWindow WymSeqUnitBase::windowAt (const StepRecords&, const ModSignalView&, int) const noexcept
{
    return {};
}

int WymSeqUnitBase::pickShownStep (const StepRecords&, int, int picked) noexcept
{
    return picked;
}

int WymSeqUnitBase::windowModulationSteps (const ModSignalView& mod, int target, int sample) noexcept
{
    // Full scale shifts by 15 steps, and the cast truncates toward zero: 0.5 gives 7, -0.5 gives
    // -7.
    return static_cast<int> (15.0f * readEngineMod (mod, target, sample));
}

int WymSeqUnitBase::modulatedWindowValue (const ModSignalView& mod, int target, int sample, int value, int lo, int hi) noexcept
{
    // With no slot aimed at the target, the value is returned without being limited to lo..hi.
    if (! mod.hasTarget (target))
        return value;
    return juce::jlimit (lo, hi, value + windowModulationSteps (mod, target, sample));
}

void WymSeqUnitBase::advance (UnitBlock& block, int from, int to)
{
    wasPlaying = true;
    int sample = 0;
    // Both bounds are offsets in the block and to is excluded, so adjoining ranges cannot report
    // the same gate end twice.
    if (gateEndsWithin (block, from, to, sample))
        endGate (block, sample);
}

void WymSeqUnitBase::stopBlock (UnitBlock& block)
{
    // Unlike endGate, this ends a sliding note too, since no next note will take it over.
    while (! pendingNotes.isEmpty())
        endOldestPendingNote (block, 0);
    disarmGate();

    // The flag limits transportStopped to one call per run, however many stopped blocks follow.
    if (wasPlaying)
    {
        wasPlaying = false;
        transportStopped();
    }
}

// Sends no note-offs: the notes keep sounding, and their heldNotes entries remain for whoever ends
// them from that queue.
void WymSeqUnitBase::dropPendingNotes() noexcept
{
    pendingNotes.clear();
    disarmGate();
}

//==============================================================================
bool WymSeqUnitBase::noteOn (UnitBlock& block, int note, float velocity, int channel, int offset) noexcept
{
    // Refused before anything is sent, because a note missing from heldNotes could not be ended
    // through that queue.
    if (block.heldNotes.isFull())
        return false;

    const auto scaled = static_cast<int> (std::nearbyint (static_cast<double> (velocity) * 127.0));
    const auto velocityByte = static_cast<juce::uint8> (juce::jlimit (0, 127, scaled));
    const juce::uint8 bytes[] = { static_cast<juce::uint8> (0x90 | channelNibble (channel)),
                                  static_cast<juce::uint8> (note & 0x7f), velocityByte };
    block.out.addEvent (bytes, 3, juce::jlimit (0, block.numSamples - 1, offset));
    // Stored with the same clamp and mask that noteOff searches with; a raw value could fail to
    // match there.
    block.heldNotes.push ({ juce::jlimit (1, 16, channel), note & 0x7f });
    return true;
}

void WymSeqUnitBase::noteOff (UnitBlock& block, int note, int channel, int offset) noexcept
{
    const juce::uint8 bytes[] = { static_cast<juce::uint8> (0x80 | channelNibble (channel)),
                                  static_cast<juce::uint8> (note & 0x7f), 0 };
    block.out.addEvent (bytes, 3, juce::jlimit (0, block.numSamples - 1, offset));
    // The queue may also hold notes of another unit that still sound (an
    // engine switch ends them at the next step start): take out this note's
    // own entry, never simply the oldest one.
    const int heldChannel = juce::jlimit (1, 16, channel);
    const int heldNote = note & 0x7f;
    block.heldNotes.removeFirst ([=] (const HeldNote& h) { return h.channel == heldChannel && h.note == heldNote; });
}

void WymSeqUnitBase::endOldestPendingNote (UnitBlock& block, int offset) noexcept
{
    PendingNote oldest;
    if (pendingNotes.pop (oldest))
        noteOff (block, oldest.note, oldest.channel, offset);
}

void WymSeqUnitBase::endGate (UnitBlock& block, int sample) noexcept
{
    disarmGate();
    while (! pendingNotes.isEmpty())
    {
        // A lone sliding note stays on for the next note to tie to or overlap. With two pending,
        // the oldest is ended first and the test then applies to the one left.
        if (pendingNotes.size() == 1 && pendingNotes.front().slide)
            break;
        endOldestPendingNote (block, sample);
    }
}

// Clears the way for a new note but leaves a sliding one sounding, so that the two overlap. With
// two sliding notes pending, the older ends here and the newer stays.
void WymSeqUnitBase::endNotesBeforeNextNote (UnitBlock& block, int offset) noexcept
{
    if (pendingNotes.size() >= 2)
        endOldestPendingNote (block, offset);
    if (! pendingNotes.isEmpty() && ! pendingNotes.front().slide)
        endOldestPendingNote (block, offset);
}

bool WymSeqUnitBase::tiesToSlidNote (int note, int channel) const noexcept
{
    if (pendingNotes.isEmpty())
        return false;
    // Only the oldest pending note is compared. When two are pending, endNotesBeforeNextNote has
    // to run first for this to be the latest one.
    const auto& pending = pendingNotes.front();
    return pending.slide && pending.note == note && pending.channel == channel;
}

void WymSeqUnitBase::startPendingNote (UnitBlock& block, int note, float velocity, int channel, int offset,
                                       float gate, bool slides, bool tie) noexcept
{
    bool sounding = true;
    // A tie sends no MIDI. The old pending entry makes way for one with this step's slide flag,
    // and the single heldNotes entry still stands for the sounding note. The front entry must be
    // the tied note, as tiesToSlidNote checks.
    if (tie)
        pendingNotes.popFront();
    else
        sounding = noteOn (block, note, velocity, channel, offset);

    // A refused note must not become pending, or a note-off would later go out for a note that
    // never started.
    if (sounding)
        pendingNotes.push ({ channel, slides, note });

    // A sliding note has no gate end of its own; it lasts until a later note or a stop ends it.
    if (slides)
        disarmGate();
    else
        armGate (block, offset, gate);
}

int WymSeqUnitBase::noteFor (const UnitBlock& block, int pitch, int octaveSemitones, int offset) const noexcept
{
    // Pitch modulation is added before the scale mapping, so it moves within the scale, while
    // transpose and octaves come after and are not snapped. The clamp is needed because mapNote
    // may leave 0..127.
    return juce::jlimit (0, 127, block.mapNote (pitch + 48 + readPitchMod (block.modulation, offset))
                                     + transposeOffset.get() + octaveOffset.get() + octaveSemitones);
}

float WymSeqUnitBase::velocityFor (const UnitBlock& block, float velocity, int offset) noexcept
{
    // The lower bound matters: 0.01 * 127 rounds to 1, whereas MIDI treats a note-on with velocity
    // 0 as a note-off.
    return juce::jlimit (0.01f, 1.0f, velocity + readVelocityMod (block.modulation, offset));
}

float WymSeqUnitBase::gateFor (const UnitBlock& block, float gate, int offset, float minGate) noexcept
{
    // The cap keeps the gate under one step length: with 6000 samples per step, at most 5940.
    return juce::jlimit (minGate, 0.99f, gate + readGateMod (block.modulation, offset));
}

//==============================================================================
void WymSeqUnitBase::armGate (const UnitBlock& block, int offset, float gate) noexcept
{
    const auto length = static_cast<std::int64_t> (std::floor (static_cast<double> (gate) * getStepLengthInSamples()));
    // An absolute position lets the gate outlast this block. With blockStart 10000, offset 100,
    // gate 0.5 and 6000 samples per step, the end is 13100.
    gateEnd = block.blockStart + offset + juce::jmax<std::int64_t> (0, length);
}

bool WymSeqUnitBase::gateEndsWithin (const UnitBlock& block, int from, int to, int& sample) const noexcept
{
    if (gateEnd == noGate)
        return false;
    const auto relative = gateEnd - block.blockStart;
    if (relative < from || relative >= to)
        return false;
    sample = static_cast<int> (relative);
    return true;
}

//==============================================================================
int WymSeqUnitBase::nextStepIndex (int position, int direction, int start, int size, int& walkPosition) noexcept
{
    return SeqDirection::stepForPosition (position, direction, start, size, walkPosition, random);
}

int WymSeqUnitBase::randomWalkStep (int start, int size, int& walkPosition) noexcept
{
    return SeqDirection::randomWalkStep (start, size, walkPosition, random);
}

//==============================================================================
int WymSeqUnitBase::readPitchMod (const ModSignalView& mod, int sample) noexcept
{
    // Full scale is 12 semitones, truncated toward zero: 0.5 gives 6, while 0.05 gives 0.
    return static_cast<int> (mod.read (ModTargetIds::pitch, sample) * 12.0f);
}

float WymSeqUnitBase::readVelocityMod (const ModSignalView& mod, int sample) noexcept
{
    return mod.read (ModTargetIds::velocity, sample);
}

float WymSeqUnitBase::readGateMod (const ModSignalView& mod, int sample) noexcept
{
    return mod.read (ModTargetIds::gate, sample);
}

float WymSeqUnitBase::readEngineMod (const ModSignalView& mod, int target, int sample) noexcept
{
    return mod.read (target, sample);
}
