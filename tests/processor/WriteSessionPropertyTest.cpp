// A random session against the real processor, as a musician and a host make
// one: control edits (each a gesture of its own), host automation from
// another thread, learned controllers, key-control and step-record notes
// arriving through processBlock on an audio thread, pattern switches from a
// button, a note or the host, preset loads from the menu or the host, step
// commands, copy and paste, initialise, undo and redo, with the message loop
// pumped at random moments in between.
//
// A model of the plug-in's rules follows every operation; the MIDI-input
// drain is seen through the timer callback, whenever the pumping lets it
// run. After each operation the values it wrote must be in place; regularly,
// and at the end once the queues are empty, every parameter, the snapshot
// trees, the engine's pattern records and the value-tree state's tree must
// agree with the model and with each other: no write lost, no pattern
// corrupted. Undo followed by redo must give back the state exactly.
//
// Seeded: the operations are the same for a seed on every run (the pumping
// moves the drain, which the model follows). ORVANTA_SESSION_SEED runs one
// seed; a watchdog on every operation fails the test rather than let it hang.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "ParameterEditSupport.h"
#include "StateTestSupport.h"
#include "common/Watchdog.h"

using namespace orvanta::test;

namespace
{
// Drives a real processor through a seeded run of random operations while a Model works out
// separately which values should result. Each operation of Session acts on the processor, makes
// the same change in the model and compares the two. MIDI input is the exception: midiBlock only
// queues it on both sides, and when the message loop lets the processor drain its queue, a
// callback makes the model drain its own at that moment. After undo and redo the model copies the
// processor instead of predicting it, and the check compares states taken before and after. The
// test thread is the message thread; host and audio calls run on short-lived threads that are
// joined within the operation.
constexpr int numParameters = ParameterTable::numParameters;
constexpr int numSnapshots = WymPatternSnapshotHandler::numSnapshots;
constexpr int snapshotIndex = ParameterTable::patternSnapshotIndex;
// Positions in the parameter table, written as plain numbers here and in the functions below; they
// have to follow the table when its order changes.
constexpr int keyControlIndex = 533, stepRecordIndex = 536;
constexpr int channelLockIndex = 560, scaleLockIndex = 563;

// pickParameter never chooses these for an edit, and makeDocument writes 0 for them.
bool isMomentary (int i) { return i == 158 || i == 159 || i == 293 || i == 294 || i == 364 || i == 365; }
bool isStepRecordFlag (int i) { return ParameterTable::stepRecBlock.contains (i); }
// Locks are left out of random edits and written as 0 in documents, so that modelRestores can
// assume that a restore replaces everything.
bool isLock (int i) { return i == channelLockIndex || i == scaleLockIndex; }

// Controllers learned for the session: (controller, parameter ID).
const std::pair<int, const char*> learned[] = {
    { 20, "acid_pitch_step3" }, { 21, "dark_pitch_step2" }, { 22, "global_transp" },
    { 23, "m5816_velo_step1" }, { 24, "seqtype" },          { 25, "step16_pitch_step4" },
};
// Chosen by midiBlock about one time in seven. No parameter is learned for it, so the model
// expects the message to change nothing.
constexpr int unlearnedController = 26;

// The processor, letting the session see its MIDI-input drain.
class SessionProcessor : public OrvantaAudioProcessor
{
public:
    // Whether input is pending must be asked before the base call, which empties the queue. The
    // callback comes after it, so the model catches up with a drain that is complete, and calls
    // with nothing to drain stay silent.
    void applyPendingMidiInput() override
    {
        const bool draining = hasMidiInputPending();
        OrvantaAudioProcessor::applyPendingMidiInput();
        if (draining && onMidiDrained != nullptr)
            onMidiDrained();
    }

    int recordPosition() const noexcept { return getPosition(); }
    int copySource() const noexcept { return copySourceSnapshot; }

    std::function<void()> onMidiDrained;
};

//==============================================================================
// What the plug-in's rules say the state is.
struct Model
{
    // Borrows the processor's conversions, key table and controller lookup, but keeps values,
    // patterns and positions of its own, as those are what the session checks.
    explicit Model (SessionProcessor& processor) : p (processor) {}

    struct PendingMidi
    {
        enum Kind { keyNote, stepNote, controller } kind;
        // The number is a note or a controller; the value is used for controllers only and is 0
        // for notes.
        int number, value;
    };

    SessionProcessor& p;
    std::array<float, numParameters> live {};
    // The entry for the current snapshot may be out of date: its values are in live and are stored
    // here when switchTo leaves it. Readers must skip it or use live.
    std::array<std::array<float, numParameters>, numSnapshots> snaps {};
    int current = 0;
    int recordPosition = 0;
    // Stays at -1 until the first copy, which makes a paste before that do nothing.
    int copySource = -1;
    // Input that midiBlock has sent but the processor has not applied yet, in order of arrival.
    std::vector<PendingMidi> pending;
    // Only ever goes up; callers compare it before and after a piece of work to learn whether
    // anything really changed.
    int changes = 0; // parameter values changed so far

    // Gives the value as the processor stores it, which is what allows exact comparisons of floats
    // throughout.
    float canonical (int i, float v) const { return p.canonicalNormalised (i, v); }
    float real (int i) const { return p.realValueFor (i, live[static_cast<size_t> (i)]); }
    int engine() const { return static_cast<int> (real (0)); }
    int snapshotOf (float normalised) const { return static_cast<int> (p.realValueFor (snapshotIndex, canonical (snapshotIndex, normalised))); }

    // Used at the start and after undo or redo, where the model does not predict the result.
    // Pending MIDI input is left alone, since it is still to be applied.
    void syncFromProcessor()
    {
        for (int i = 0; i < numParameters; ++i)
            live[static_cast<size_t> (i)] = p.getParameterNormalised (i);
        current = p.getCurrentSnapshot();
        for (int s = 0; s < numSnapshots; ++s)
            for (int i = 0; i < numParameters; ++i)
                if (const int e = WymPatternSnapshotHandler::engineOfParameter (i); e >= 0)
                    snaps[static_cast<size_t> (s)][static_cast<size_t> (i)] = p.getSnapshotValue (e, s, i);
        recordPosition = p.recordPosition();
        copySource = p.copySource();
    }

    // Exchanges the pattern values of all engines, not just the selected one; parameters that
    // belong to no engine keep their values.
    void switchTo (int s)
    {
        if (s == current)
            return;
        for (int i = 0; i < numParameters; ++i)
        {
            if (WymPatternSnapshotHandler::engineOfParameter (i) < 0)
                continue;
            // The live value must be stored before it is overwritten, or the edits made to the
            // pattern being left would be lost.
            snaps[static_cast<size_t> (current)][static_cast<size_t> (i)] = live[static_cast<size_t> (i)];
            live[static_cast<size_t> (i)] = snaps[static_cast<size_t> (s)][static_cast<size_t> (i)];
        }
        // Changes only after the loop, which needs the old index to store the outgoing values.
        current = s;
    }

    // A write through the plug-in's path: a value the parameter holds is no
    // change; a change has the processor's side effects.
    void set (int i, float normalised)
    {
        const auto v = canonical (i, normalised);
        if (v == live[static_cast<size_t> (i)])
            return;
        live[static_cast<size_t> (i)] = v;
        // Counts once for each write, even when that write switches the snapshot and so replaces
        // many values.
        ++changes;
        // Turning on a step-record flag moves the record position to that step: the fourth flag of
        // the block gives position 3. Turning one off moves nothing.
        if (i == snapshotIndex)
            switchTo (snapshotOf (v));
        else if (isStepRecordFlag (i) && real (i) > 0.0f)
            recordPosition = i - ParameterTable::stepRecBlock.first;
    }

    // Writes one step for the selected engine and moves on. Note 43 gives k = 19: pitch 19 % 12 =
    // 7, stored as about 0.583, and octave 19 / 12 = 1, stored as 0.25.
    void recordStepNote (int note)
    {
        if (note < 24 || note > 84)
            return;
        const int k = note - 24;
        // The top note 84 has k = 60, where the remainder would be 0 again. It is written as pitch
        // 1.0 in the highest octave instead, because the octave below stops at 4.
        const float pitch = note == 84 ? 1.0f : static_cast<float> (k % 12) * 0.08333333f;
        const float octave = static_cast<float> (k < 48 ? k / 12 : 4) * 0.25f;
        // Keeps the indices computed from it within the sixteen steps of each block.
        const int position = juce::jlimit (0, 15, recordPosition);
        // Turns a stored pattern length into the index of its last step: 1.0 gives 15, 0.5 gives 7
        // and 0 gives 0.
        const auto lastOf = [this] (int sizeIndex) { return static_cast<int> (live[static_cast<size_t> (sizeIndex)] * 15.9999f); };

        int last = 15;
        switch (engine())
        {
            case 0: last = lastOf (99); set (1 + position, pitch); set (17 + position, octave); break;
            // This engine keeps pitch and octave in one value, the semitones above note 24 divided
            // by 60. No length is read for it, so the position wraps after step 15.
            case 1: set (103 + position, static_cast<float> (k) * 0.01666666f); break;
            case 2: last = lastOf (290); set (160 + position, pitch); set (176 + position, octave); break;
            case 3: last = lastOf (360); set (295 + position, pitch); set (311 + position, octave); break;
            default: break;
        }
        // With a last step of 7, position 7 is followed by 0. A position already beyond a
        // shortened pattern wraps to 0 as well.
        const int next = position + 1 > last ? 0 : position + 1;
        // Assigned directly, because the set below returns early when the next step's flag is
        // already on and would then leave the position behind.
        recordPosition = next;
        set (ParameterTable::stepRecBlock.first + next, 1.0f);
    }

    // The lookup uses the engine selected at this point of the batch, so an earlier message that
    // changes seqtype decides which parameter a later one reaches. A controller value of 64
    // becomes 64 / 127, about 0.504.
    void applyController (int number, int value)
    {
        const auto id = p.findParameterForController (engine(), number);
        if (id.isNotEmpty())
            set (p.getParameterTable().indexOf (id), static_cast<float> (value) / 127.0f);
    }

    // What a drain did: changes recorded for undo (step recording, one step
    // for the batch) and changes left out of it (key control, controllers).
    struct Drained
    {
        bool recorded = false;
        bool unrecorded = false;
    };

    // The queued MIDI input in the order it arrived.
    Drained drain()
    {
        Drained drained;
        for (const auto& m : pending)
        {
            // Noted for each message, since only a message that really changes a value may mark
            // the batch.
            const int before = changes;
            if (m.kind == PendingMidi::keyNote && m.number < static_cast<int> (p.midiKeyTable.size()))
            {
                // A negative parameter index marks a key without a function.
                if (const auto& entry = p.midiKeyTable[static_cast<size_t> (m.number)]; entry.parameterIndex >= 0)
                    set (entry.parameterIndex, entry.normalisedValue);
            }
            else if (m.kind == PendingMidi::stepNote)
            {
                recordStepNote (m.number);
                drained.recorded = drained.recorded || changes != before;
                // Step recording has been accounted for, so the line after the branches, which
                // marks unrecorded changes, must not see it.
                continue;
            }
            else if (m.kind == PendingMidi::controller)
            {
                applyController (m.number, m.value);
            }
            drained.unrecorded = drained.unrecorded || changes != before;
        }
        pending.clear();
        return drained;
    }
};

//==============================================================================
class Session
{
public:
    // The model keeps a reference to p, which is declared before it and so already exists when it
    // is built.
    Session (std::uint32_t seedToUse) : seed (seedToUse), random (static_cast<juce::int64> (seedToUse)), model (p)
    {
        for (const auto& [cc, id] : learned)
        {
            // Arming names the parameter, and the controller that follows is bound to it, so each
            // pair has to be completed before the next.
            p.armLearn (id);
            p.learnCC (cc);
        }
        p.prepareToPlay (44100.0, blockSize);
        // The setup must leave no undo steps behind, or an undo early in the session could go back
        // past the starting state.
        p.getUndoManager().clearUndoHistory();
        // What an editor would show: every parameter bound as a control is.
        for (int i = 0; i < numParameters; ++i)
        {
            // Each attachment writes the real value it was last told into shownValues, which
            // checkEverything compares with the parameters at the end of its checks.
            shown.push_back (std::make_unique<WymParameterAttachment> (p, i, [this, i] (float real) { shownValues[static_cast<size_t> (i)] = real; }));
            shown.back()->sendInitialUpdate();
        }
        // Taken after the setup, so the model starts from whatever state the constructor and the
        // learning have left.
        model.syncFromProcessor();
        p.onMidiDrained = [this]
        {
            // Step recording is a step of its own; key control and learned
            // controllers are not recorded, so for undo they count as the
            // host's changes.
            const auto drained = model.drain();
            // A batch with both kinds counts as a host change: redo brings back the recorded part
            // only, so an exact comparison would fail on the rest.
            if (drained.unrecorded)
                hostChanged();
            else if (drained.recorded)
                hostChangedSinceTheLastStep = false;
        };
    }

    // The model is declared after the processor and destroyed before it, so the callback that uses
    // the model is dropped first.
    ~Session() { p.onMidiDrained = nullptr; }

    // A fatal assertion leaves only the operation it is in, hence the test for one in the loop
    // condition. With 220 operations the periodic check runs after operations 24, 49 and so on up
    // to 199.
    void run (int operations)
    {
        for (step = 0; step < operations && ! ::testing::Test::HasFatalFailure(); ++step)
        {
            // An operation takes milliseconds (a second under a sanitizer).
            const Watchdog watchdog ("write session seed " + std::to_string (seed) + " operation " + std::to_string (step),
                                     std::chrono::seconds (60));
            runOneOperation();
            if (step % 25 == 24)
                checkEverything ("periodic");
        }

        const Watchdog watchdog ("write session seed " + std::to_string (seed) + " end", std::chrono::seconds (60));
        // The last check needs both queues empty; otherwise input still waiting would look like
        // lost writes.
        drainEverything();
        checkEverything ("end");
    }

    std::string log() const
    {
        std::ostringstream out;
        out << "seed " << seed << ", last operations:";
        for (const auto& line : recent)
            out << "\n  " << line;
        return out.str();
    }

private:
    static constexpr int blockSize = 64;

    // Only the last 40 entries are kept, enough to follow how a failure came about without
    // printing the whole session.
    void note (const std::string& text)
    {
        recent.push_back (std::to_string (step) + ": " + text);
        if (recent.size() > 40)
            recent.pop_front();
    }

    // Draws again until the index is allowed. The snapshot parameter is left out because
    // patternButton and hostPatternSwitch change it with checks of their own; the host does not
    // touch step-record flags either.
    int pickParameter (bool forHost)
    {
        for (;;)
        {
            const int i = random.nextInt (numParameters);
            if (isLock (i) || isMomentary (i) || i == snapshotIndex)
                continue;
            if (forHost && isStepRecordFlag (i))
                continue;
            return i;
        }
    }

    void runOneOperation()
    {
        // Whether this operation made an undo step of its own (it begins one
        // and changes something): then the step undo would take back holds
        // nothing from before a host change.
        const int changesBefore = model.changes;
        runOperation();
        // An edit that writes the value already held makes no step and leaves the flag as it was,
        // while a restore counts even if nothing moved. The test comes after the operation because
        // only then is the number of changes known.
        if (madeAStep || (startsAStep && model.changes != changesBefore))
            hostChangedSinceTheLastStep = false;
        startsAStep = madeAStep = false;
    }

    // The limits are cumulative percentages: below 18 is a control edit, 18 to 25 a pattern
    // button, 93 to 99 an undo or redo alone. All operations draw from one generator, so an added
    // draw or a moved limit changes the whole session that a seed stands for.
    void runOperation()
    {
        const int kind = random.nextInt (100);
        if (kind < 18) controlEdit();
        else if (kind < 26) patternButton();
        else if (kind < 36) hostAutomation();
        else if (kind < 39) hostPatternSwitch();
        else if (kind < 55) midiBlock();
        else if (kind < 67) pump();
        else if (kind < 71) presetLoad();
        else if (kind < 73) hostRestore();
        else if (kind < 75) initialise();
        else if (kind < 82) stepCommand();
        else if (kind < 86) copyOrPaste();
        else if (kind < 93) undoAndRedo();
        else undoOrRedoAlone();
    }

    //==============================================================================
    void controlEdit()
    {
        const int i = pickParameter (false);
        const float v = random.nextFloat();
        note ("control edit " + p.getParameterTable().getParameterId (i).toStdString() + " " + std::to_string (v));
        startsAStep = true;
        editLikeAControl (p, i, v);
        model.set (i, v);
        expectWritten (i);
    }

    void patternButton()
    {
        const int s = random.nextInt (numSnapshots);
        note ("pattern button " + std::to_string (s));
        startsAStep = true;
        // Snapshot numbers are spread evenly over the normalised range: 0 is at 0.0, 3 at about
        // 0.273 and 11 at 1.0.
        editLikeAControl (p, snapshotIndex, static_cast<float> (s) / 11.0f);
        model.set (snapshotIndex, static_cast<float> (s) / 11.0f);
        // A switch replaces the values of all pattern blocks, so every parameter is compared and
        // not just the one written.
        expectLiveEverywhere ("pattern button");
    }

    void hostAutomation()
    {
        // Drawn up before the thread starts, so the random generator is used on the test thread
        // only.
        std::vector<std::pair<int, float>> changes;
        const int n = 1 + random.nextInt (4);
        for (int k = 0; k < n; ++k)
            changes.push_back ({ pickParameter (true), random.nextFloat() });
        note ("host automation of " + std::to_string (n));

        std::thread host ([this, &changes] {
            for (const auto& [i, v] : changes)
                setLikeTheHost (parameterAt (p, i), v);
        });
        host.join();

        // Same order as on the host thread. No messages are pumped in between, so no MIDI input
        // can slip in among these writes.
        for (const auto& [i, v] : changes)
            model.set (i, v);
        // Checked once the model has taken the whole list, because a parameter drawn twice ends at
        // its last value.
        for (const auto& change : changes)
            expectWritten (change.first);
        hostChanged();
    }

    void hostPatternSwitch()
    {
        // The wait below pumps messages. Notes still queued could then be applied before or after
        // the switch and land in either pattern, which the model could not tell.
        drainEverything();
        const int s = random.nextInt (numSnapshots);
        note ("host pattern switch " + std::to_string (s));
        std::thread host ([this, s] { setLikeTheHost (parameterAt (p, snapshotIndex), static_cast<float> (s) / 11.0f); });
        host.join();

        // A switch asked for on another thread takes effect through the message loop, so the model
        // follows only once the processor reports the new snapshot.
        ASSERT_TRUE (pumpMessagesUntil ([this, s] { return p.getCurrentSnapshot() == s; }, 5000)) << log();
        model.set (snapshotIndex, static_cast<float> (s) / 11.0f);
        hostChanged();
        expectLiveEverywhere ("host pattern switch");
    }

    void midiBlock()
    {
        juce::MidiBuffer midi;
        const int n = 1 + random.nextInt (4);
        std::string text = "midi block:";
        // What a note means is settled when the block is processed, not when the queue is drained,
        // so the flags are read here. Step recording takes precedence over key control; with both
        // off a note is not expected to be queued at all.
        const bool stepRecording = model.real (stepRecordIndex) > 0.0f;
        const bool keyControl = model.real (keyControlIndex) > 0.0f;

        for (int k = 0; k < n; ++k)
        {
            juce::uint8 bytes[3] {};
            if (random.nextBool())
            {
                // One more than the number of learned controllers; the extra result stands for the
                // unlearned one.
                const int which = random.nextInt (static_cast<int> (std::size (learned)) + 1);
                const int cc = which < static_cast<int> (std::size (learned)) ? learned[which].first : unlearnedController;
                const int value = random.nextInt (128);
                bytes[0] = 0xb0; bytes[1] = static_cast<juce::uint8> (cc); bytes[2] = static_cast<juce::uint8> (value);
                model.pending.push_back ({ Model::PendingMidi::controller, cc, value });
                text += " cc" + std::to_string (cc) + "=" + std::to_string (value);
            }
            else
            {
                const int choice = random.nextInt (3);
                // The three ranges are 36 to 47, 60 to 84 and 20 to 89. The last reaches beyond 24
                // to 84, the notes step recording accepts, so ignored notes occur as well.
                const int noteNumber = choice == 0 ? 36 + random.nextInt (12) : choice == 1 ? 60 + random.nextInt (25) : 20 + random.nextInt (70);
                // A note-on on the first channel with velocity 100; the 0xb0 above is a control
                // change on the same channel.
                bytes[0] = 0x90; bytes[1] = static_cast<juce::uint8> (noteNumber); bytes[2] = 100;
                if (stepRecording)
                    model.pending.push_back ({ Model::PendingMidi::stepNote, noteNumber, 0 });
                else if (keyControl)
                    model.pending.push_back ({ Model::PendingMidi::keyNote, noteNumber, 0 });
                text += " note" + std::to_string (noteNumber);
            }
            // The sample position grows with k, so the events reach the processor in the order in
            // which the model queued them.
            midi.addEvent (bytes, 3, k);
        }
        note (text);

        // Nothing is compared after the block: its messages are only queued, and their effect
        // appears when a later pump lets the drain run.
        std::thread audio ([this, &midi] {
            juce::AudioBuffer<float> buffer (1, blockSize);
            buffer.clear();
            p.processBlock (buffer, midi);
        });
        audio.join();
    }

    // At most 13 ms, and sometimes 0, so the drain falls between varying operations and batches of
    // different sizes build up.
    void pump()
    {
        const int ms = random.nextInt (14);
        note ("pump " + std::to_string (ms) + " ms");
        pumpMessages (ms);
    }

    // Drains the MIDI-input queues (and lets a pending host switch land).
    void drainEverything()
    {
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! p.hasMidiInputPending(); }, 5000)) << log();
        // The model's queue is emptied by the callback of the same drain. Anything left in it
        // means that the processor dropped input the model expected.
        ASSERT_TRUE (model.pending.empty()) << log();
    }

    //==============================================================================
    juce::XmlElement makeDocument()
    {
        // About a third of the parameters and a quarter of the pattern values are random, the rest
        // come from the model, so a restore mixes changed values with values that stay.
        juce::XmlElement document ("ORVANTA");
        document.setAttribute ("presetName", "session " + juce::String (step));
        std::array<float, numParameters> values {};
        for (int i = 0; i < numParameters; ++i)
        {
            float v = random.nextInt (3) == 0 ? random.nextFloat() : model.live[static_cast<size_t> (i)];
            if (isLock (i) || isMomentary (i))
                v = 0.0f;
            values[static_cast<size_t> (i)] = v;
            document.setAttribute (p.getParameterTable().getParameterId (i), static_cast<double> (v));
        }
        for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
        {
            const auto& block = WymPatternSnapshotHandler::engineBlocks[static_cast<size_t> (e)];
            auto* tree = document.createNewChildElement (block.treeType);
            for (int s = 0; s < numSnapshots; ++s)
            {
                // Snapshots count from 0 in the code and from 1 in the element names: index 0 is
                // snap1.
                auto* snap = tree->createNewChildElement ("snap" + juce::String (s + 1));
                for (int i = block.first; i < block.first + block.count; ++i)
                {
                    const float v = random.nextInt (4) == 0 ? random.nextFloat() : model.snaps[static_cast<size_t> (s)][static_cast<size_t> (i)];
                    snap->setAttribute (p.getParameterTable().getParameterId (i), static_cast<double> (v));
                }
            }
        }
        return document;
    }

    // The model after a restore of the document (the locks are off).
    void modelRestores (const juce::XmlElement& document)
    {
        // Needed because a step-record flag moves the record position only when the restore
        // changes it, and live is overwritten in the loop.
        const auto before = model.live;
        for (int i = 0; i < numParameters; ++i)
        {
            const auto v = model.canonical (i, static_cast<float> (document.getDoubleAttribute (p.getParameterTable().getParameterId (i))));
            model.live[static_cast<size_t> (i)] = v;
            // When a document turns on several flags, the one with the highest index decides the
            // position.
            if (isStepRecordFlag (i) && v != before[static_cast<size_t> (i)] && model.real (i) > 0.0f)
                model.recordPosition = i - ParameterTable::stepRecBlock.first;
        }
        // Set directly and not through switchTo: the document brings both the live values and the
        // patterns, so there is nothing to exchange.
        model.current = model.snapshotOf (model.live[snapshotIndex]);
        for (int e = 0; e < WymPatternSnapshotHandler::numEngines; ++e)
        {
            const auto& block = WymPatternSnapshotHandler::engineBlocks[static_cast<size_t> (e)];
            // Found by position, which holds because makeDocument creates the trees in the order
            // of the engines.
            const auto* tree = document.getChildElement (e);
            for (int s = 0; s < numSnapshots; ++s)
            {
                const auto* snap = tree->getChildByName ("snap" + juce::String (s + 1));
                for (int i = block.first; i < block.first + block.count; ++i)
                    model.snaps[static_cast<size_t> (s)][static_cast<size_t> (i)] =
                        model.canonical (i, static_cast<float> (snap->getDoubleAttribute (p.getParameterTable().getParameterId (i))));
            }
            // For the current snapshot the document's live values win over what its own tree says.
            for (int i = block.first; i < block.first + block.count; ++i)
                model.snaps[static_cast<size_t> (model.current)][static_cast<size_t> (i)] = model.live[static_cast<size_t> (i)];
        }
    }

    void presetLoad()
    {
        const auto document = makeDocument();
        note ("preset load");
        // A restore counts as an undo step whether or not it changes a value, unlike the edits
        // that set startsAStep.
        madeAStep = true;
        ASSERT_TRUE (p.restoreStateFromXml (&document)) << log();
        modelRestores (document);
        // A restore cuts off the MIDI input queued before it.
        model.pending.clear();
        expectLiveEverywhere ("preset load");
    }

    void hostRestore()
    {
        // Messages are pumped while the host thread restores, so input still queued could be
        // applied before or after it.
        drainEverything();
        const auto document = makeDocument();
        note ("host restore from another thread");
        madeAStep = true;
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (document, chunk);

        std::atomic<bool> finished { false };
        std::thread host ([this, &chunk, &finished] {
            p.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
            finished = true;
        });
        // The loop keeps running while the other thread works, so a call that waits for the
        // message thread can finish; joining at once could block both.
        const bool returned = pumpMessagesUntil ([&finished] { return finished.load(); }, 5000);
        // Joined before the assertion, since a std::thread destroyed while still joinable ends the
        // program.
        host.join();
        ASSERT_TRUE (returned) << log();
        // In place when the call returns; the editor's Value follows on the
        // message thread.
        ASSERT_EQ (p.getPresetName(), "session " + juce::String (step)) << log();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return p.presetNameValue.toString() == "session " + juce::String (step); }, 5000))
            << log();

        modelRestores (document);
        expectLiveEverywhere ("host restore");
    }

    void initialise()
    {
        note ("initialise all");
        startsAStep = true;
        p.initialiseAllParameters();
        // The selected snapshot survives an initialise, so its parameter is passed over; the rest
        // go to their defaults, the other patterns staying as stored.
        for (int i = 0; i < numParameters; ++i)
            if (i != snapshotIndex)
                model.set (i, parameterAt (p, i).getDefaultValue());
        expectLiveEverywhere ("initialise");
    }

    // Lets a second processor work out the expected result. Both run the same command code, so
    // this finds writes that were lost or went astray, not a wrong result of the command itself.
    void stepCommand()
    {
        static const char* const commands[] = { "shiftStepValues_left", "shiftStepValues_right", "rnd_acid_pitch", "rst_acid_all",
                                                "rnd_dark_button1_2", "rst_dark_pitch1", "rnd_m5816_all", "rst_m5816_velo",
                                                "rnd_step16_action", "rst_step16_all", "rnd_hexa_pitch", "rst_hexa_pitch" };
        const auto* command = commands[random.nextInt (static_cast<int> (std::size (commands)))];
        const auto commandSeed = static_cast<juce::int64> (random.nextInt());
        note (std::string ("step command ") + command);
        startsAStep = true;

        // The same command on a processor holding the model's values tells
        // what the command writes.
        for (const auto& block : WymPatternSnapshotHandler::engineBlocks)
            for (int i = block.first; i < block.first + block.count; ++i)
                reference.setParameterNormalised (i, model.live[static_cast<size_t> (i)]);
        // Commands can depend on the selected engine, which lies outside the blocks copied above.
        reference.setParameterNormalised (ParameterTable::seqTypeIndex, model.live[0]);
        reference.seedRandomForTesting (commandSeed);
        reference.performStepCommand (command);

        // The same seed as for the reference, so the random commands draw the same values on both.
        p.seedRandomForTesting (commandSeed);
        p.beginNewTransaction(); // as the editor does for a command
        ASSERT_TRUE (p.performStepCommand (command));

        // Only the engine blocks are taken from the reference. If the command changed something
        // outside them, the comparison below would report it.
        for (const auto& block : WymPatternSnapshotHandler::engineBlocks)
            for (int i = block.first; i < block.first + block.count; ++i)
                model.set (i, reference.getParameterNormalised (i));
        expectLiveEverywhere (command);
    }

    void copyOrPaste()
    {
        const bool paste = random.nextBool();
        note (paste ? "paste" : "copy");
        startsAStep = true;
        p.beginNewTransaction();
        p.copyOrPastePattern (paste ? 1 : 0);

        if (! paste)
        {
            // A copy remembers only which snapshot was current. The values are read at the paste,
            // so edits made to the source in between are pasted too.
            model.copySource = model.current;
            return;
        }
        const int e = model.engine();
        // Nothing happens without a source or when source and target are the same snapshot.
        // Because they differ, the source's values are up to date in snaps.
        if (model.copySource >= 0 && model.copySource != model.current && e >= 0 && e < WymPatternSnapshotHandler::numEngines)
        {
            // Only the selected engine's pattern is pasted; the others in the current snapshot
            // stay.
            const auto& block = WymPatternSnapshotHandler::engineBlocks[static_cast<size_t> (e)];
            for (int i = block.first; i < block.first + block.count; ++i)
            {
                const auto v = model.snaps[static_cast<size_t> (model.copySource)][static_cast<size_t> (i)];
                model.snaps[static_cast<size_t> (model.current)][static_cast<size_t> (i)] = v;
                model.set (i, v);
            }
        }
        expectLiveEverywhere ("paste");
    }

    //==============================================================================
    struct Snapshot
    {
        std::array<float, numParameters> values {};
        // The current snapshot and parameters without an engine are left at 0, as their values are
        // found in the array above.
        std::array<std::array<float, numParameters>, numSnapshots> trees {};
        int current = 0;
        std::string differenceFrom (const Snapshot& other, const ParameterTable& table) const
        {
            // Compared first, because the trees leave out the current snapshot and can only be
            // matched when both sides leave out the same one.
            if (current != other.current)
                return "current snapshot " + std::to_string (current) + " instead of " + std::to_string (other.current);
            for (int i = 0; i < numParameters; ++i)
                if (values[static_cast<size_t> (i)] != other.values[static_cast<size_t> (i)])
                    return table.getParameterId (i).toStdString() + " is " + std::to_string (values[static_cast<size_t> (i)])
                         + " instead of " + std::to_string (other.values[static_cast<size_t> (i)]);
            for (int k = 0; k < numSnapshots; ++k)
                for (int i = 0; i < numParameters; ++i)
                    if (trees[static_cast<size_t> (k)][static_cast<size_t> (i)] != other.trees[static_cast<size_t> (k)][static_cast<size_t> (i)])
                        return "snapshot " + std::to_string (k) + " " + table.getParameterId (i).toStdString() + " holds "
                             + std::to_string (trees[static_cast<size_t> (k)][static_cast<size_t> (i)]) + " instead of "
                             + std::to_string (other.trees[static_cast<size_t> (k)][static_cast<size_t> (i)]);
            return {};
        }
    };

    Snapshot snapshotOfProcessor()
    {
        Snapshot s;
        for (int i = 0; i < numParameters; ++i)
            s.values[static_cast<size_t> (i)] = p.getParameterNormalised (i);
        s.current = p.getCurrentSnapshot();
        for (int k = 0; k < numSnapshots; ++k)
            for (int i = 0; i < numParameters; ++i)
                if (const int e = WymPatternSnapshotHandler::engineOfParameter (i); e >= 0 && k != s.current)
                    s.trees[static_cast<size_t> (k)][static_cast<size_t> (i)] = p.getSnapshotValue (e, k, i);
        return s;
    }

    // Takes one step back and forward again with nothing in between, so the state must be the same
    // to the last bit unless the host has changed something since that step.
    void undoAndRedo()
    {
        if (! p.getUndoManager().canUndo())
            return;

        note ("undo and redo");
        const auto before = snapshotOfProcessor();
        p.undo();
        ASSERT_TRUE (p.getUndoManager().canRedo()) << log();
        EXPECT_TRUE (recordsAgree (p)) << "after undo\n" << log();
        p.redo();

        // Host automation is no undo step: a value the host set after the
        // step was recorded is the step's again after redo.
        if (! hostChangedSinceTheLastStep)
        {
            const auto difference = snapshotOfProcessor().differenceFrom (before, p.getParameterTable());
            EXPECT_TRUE (difference.empty()) << "undo then redo changed the state: " << difference << "\n" << log();
        }
        EXPECT_TRUE (recordsAgree (p)) << "after redo\n" << log();
        // Where the host's changes are not brought back by redo, the model has to take over what
        // the processor now holds.
        model.syncFromProcessor();
    }

    // May be called with nothing to undo or redo; the model then simply reads the same state
    // again.
    void undoOrRedoAlone()
    {
        const bool redo = random.nextBool();
        note (redo ? "redo" : "undo");
        if (redo)
            p.redo();
        else
            p.undo();
        EXPECT_TRUE (recordsAgree (p)) << log();
        // Undo goes back to states the model saw; it follows the processor.
        model.syncFromProcessor();
        // The position in the history has moved, so the next undo may take back a step older than
        // some host change. One host change anywhere in the session is therefore enough to suspend
        // the exact comparison.
        hostChangedSinceTheLastStep = hostChangedEver;
    }

    //==============================================================================
    void expectWritten (int i)
    {
        EXPECT_EQ (p.getParameterNormalised (i), model.live[static_cast<size_t> (i)])
            << p.getParameterTable().getParameterId (i) << " lost its write\n" << log();
    }

    void expectLiveEverywhere (const char* what)
    {
        for (int i = 0; i < numParameters; ++i)
            if (p.getParameterNormalised (i) != model.live[static_cast<size_t> (i)])
            {
                ADD_FAILURE() << what << ": " << p.getParameterTable().getParameterId (i) << " is "
                              << p.getParameterNormalised (i) << ", expected " << model.live[static_cast<size_t> (i)] << "\n"
                              << log();
                // The first difference is reported and the rest skipped, as one lost switch could
                // otherwise fill the output with hundreds of lines.
                return;
            }
        EXPECT_EQ (p.getCurrentSnapshot(), model.current) << what << "\n" << log();
    }

    void checkEverything (const char* when)
    {
        expectLiveEverywhere (when);
        EXPECT_EQ (p.recordPosition(), model.recordPosition) << when << "\n" << log();

        for (int s = 0; s < numSnapshots; ++s)
        {
            // The current snapshot's values are the live ones, which have just been compared; its
            // entry in the model may be old.
            if (s == model.current)
                continue;
            for (int i = 0; i < numParameters; ++i)
            {
                const int e = WymPatternSnapshotHandler::engineOfParameter (i);
                if (e >= 0 && p.getSnapshotValue (e, s, i) != model.snaps[static_cast<size_t> (s)][static_cast<size_t> (i)])
                {
                    ADD_FAILURE() << when << ": snapshot " << s << " " << p.getParameterTable().getParameterId (i) << " holds "
                                  << p.getSnapshotValue (e, s, i) << ", expected " << model.snaps[static_cast<size_t> (s)][static_cast<size_t> (i)]
                                  << "\n" << log();
                    return;
                }
            }
        }

        EXPECT_TRUE (recordsAgree (p)) << when << "\n" << log();

        // The editor shows every value once the message thread has caught up
        // with what other threads did (the refresh the wake-up thread asks
        // for).
        p.runPendingMessageThreadWork();
        for (int i = 0; i < numParameters; ++i)
        {
            const auto& id = p.getParameterTable().getParameterId (i);
            const auto shownValue = shownValues[static_cast<size_t> (i)];
            // The attachments deliver real values, so the parameter's normalised value is
            // converted before the two are compared.
            if (shownValue != p.realValueFor (i, p.getParameterNormalised (i)))
            {
                ADD_FAILURE() << when << ": the editor shows " << shownValue << " for " << id << ", the parameter holds "
                              << p.realValueFor (i, p.getParameterNormalised (i)) << "\n" << log();
                return;
            }
        }
    }

    const std::uint32_t seed;
    juce::Random random;
    // Declared before the attachments and the model, which refer to it, so it is destroyed after
    // them.
    SessionProcessor p;
    std::vector<std::unique_ptr<WymParameterAttachment>> shown;
    std::array<float, numParameters> shownValues {};
    OrvantaAudioProcessor reference;
    Model model;
    int step = 0;
    void hostChanged()
    {
        // The first flag is cleared again by the next undo step, the second stays set for the
        // whole session.
        hostChangedSinceTheLastStep = true;
        hostChangedEver = true;
    }

    // The first says that the operation opens an undo step, which counts only if a value changes;
    // the second that it made one in any case. runOneOperation resets both.
    bool startsAStep = false, madeAStep = false;
    // While this is set, undoAndRedo does not demand an identical state.
    bool hostChangedSinceTheLastStep = false;
    bool hostChangedEver = false;
    std::deque<std::string> recent;
};

// The variable is read as a decimal number; text that does not start with one gives seed 0.
std::vector<std::uint32_t> sessionSeeds()
{
    if (const char* text = std::getenv ("ORVANTA_SESSION_SEED"))
        return { static_cast<std::uint32_t> (std::strtoul (text, nullptr, 10)) };
    return { 1u, 2u, 3u, 4u };
}

TEST (ParameterWriteConcurrency, RandomSessionLosesNoWriteAndKeepsEveryPatternWhole)
{
    for (const auto seed : sessionSeeds())
    {
        Session session (seed);
        session.run (220);
        // Stops at the first seed that fails, so its log is not followed by those of other
        // sessions.
        if (::testing::Test::HasFailure())
            break;
    }
}
} // namespace
