// Note safety as a property: whatever a host and a player do (transport
// start, stop, loop and jump, tempo changes, engine switches, mute, trigger
// notes in each of the three trigger modes, any parameter change, any block
// size, blocks longer than announced), once the transport has stopped every
// note-on has had its note-off, and no event ever falls outside its block.
//
// Sequences are random but reproducible: sequence i uses seed base + i.
// ORVANTA_NOTE_SAFETY_SEQUENCES and ORVANTA_NOTE_SAFETY_SEED override the
// count and the base seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "host/VstTestHost.h"
#include "processor/ParameterIndices.h"

using namespace orvanta::host;

namespace
{
constexpr int numParameters = ParameterIndices::numParameters;
constexpr int seqTypeIndex = ParameterIndices::seqTypeIndex;
constexpr int midiMuteIndex = ParameterIndices::midiMuteIndex;
constexpr int midiTrigOnIndex = ParameterIndices::midiTrigOnIndex;
constexpr int midiTrigModeIndex = ParameterIndices::midiTrigModeIndex;
constexpr int midiOutChannelIndex = ParameterIndices::midiOutChannelIndex;
constexpr int swingIndex = ParameterIndices::globalSwingIndex;
constexpr int triggerNote = 48;

long environmentNumber (const char* name, long fallback)
{
    const char* text = std::getenv (name);
    return text != nullptr && *text != '\0' ? std::strtol (text, nullptr, 10) : fallback;
}

class SequenceRunner
{
public:
    // triggerMode 0..2 starts the sequence with the trigger note on in that
    // mode; -1 leaves the trigger switch to the random actions.
    SequenceRunner (VstTestHost& h, unsigned seed, int triggerMode) : host (h), random (seed), mode (triggerMode) {}

    // Plays one random sequence, then the stop sequence. Returns an empty
    // text when the property holds, else what went wrong and the actions.
    std::string run()
    {
        if (mode >= 0)
        {
            setParameter (midiTrigOnIndex, 1.0f, "trig");
            setParameter (midiTrigModeIndex, static_cast<float> (mode) / 2.0f, "trigmode");
        }
        const int steps = between (20, 160);
        for (int step = 0; step < steps; ++step)
        {
            randomAction();
            if (! processBlock (randomBlockSize()))
                return failure();
        }

        // The stop sequence: release the trigger note, stop the transport,
        // and play on long enough for every note-off owed.
        if (triggerHeld)
        {
            host.queueMidi (0, 0x80, triggerNote, 0);
            triggerHeld = false;
            log << "trigger-off ";
        }
        host.transport.playing = false;
        log << "| stop ";
        for (int i = 0; i < 4; ++i)
            if (! processBlock (between (64, 1024)))
                return failure();

        if (notes.soundingNotes() != 0)
        {
            fault = "notes left on after the stop: " + notes.describeSounding();
            return failure();
        }
        return {};
    }

    int noteOns() const noexcept { return notes.noteOns(); }

private:
    int between (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }
    float unit() { return std::uniform_real_distribution<float> (0.0f, 1.0f) (random); }
    bool chance (double p) { return std::bernoulli_distribution (p) (random); }

    int randomBlockSize()
    {
        switch (between (0, 11))
        {
            case 0: return 1;
            case 1: return between (2, 31);
            case 2: return between (1000, 4096);
            case 3: return between (4097, VstTestHost::maxBlockSize); // longer than announced
            default: return between (32, 1024);
        }
    }

    // The trigger note pressed or released at a random early sample of the
    // next block; now and then pressed on two channels at one sample, or
    // pressed and released in one block.
    void triggerAction()
    {
        const int at = between (0, 31);
        if (! triggerHeld && chance (0.2))
        {
            host.queueMidi (at, 0x90, triggerNote, 100);
            host.queueMidi (at, 0x91, triggerNote, 100);
            host.queueMidi (at + between (0, 20), 0x81, triggerNote, 0);
            triggerHeld = true;
            log << "trigger-on-twice@" << at << " ";
            return;
        }
        if (! triggerHeld && chance (0.2))
        {
            const int off = at + between (0, 20);
            host.queueMidi (at, 0x90, triggerNote, 100);
            host.queueMidi (off, 0x80, triggerNote, 0);
            log << "trigger-tap@" << at << "-" << off << " ";
            return;
        }
        host.queueMidi (at, triggerHeld ? 0x80 : 0x90, triggerNote, triggerHeld ? 0 : 100);
        triggerHeld = ! triggerHeld;
        log << (triggerHeld ? "trigger-on@" : "trigger-off@") << at << " ";
    }

    void setParameter (int index, float value, const char* what)
    {
        host.setParameter (index, value);
        log << what << "=" << value << " ";
    }

    void randomAction()
    {
        auto& t = host.transport;
        switch (between (0, 15))
        {
            case 0: t.playing = ! t.playing; log << (t.playing ? "start " : "stop "); break;
            case 1:
                t.looping = ! t.looping;
                t.loopStartPpq = between (0, 8);
                t.loopEndPpq = t.loopStartPpq + between (1, 8);
                log << "loop=" << t.looping << " ";
                break;
            case 2:
                t.ppqPosition = unit() * 64.0;
                t.samplePosition = t.ppqPosition * 60.0 / std::max (1.0, t.tempo) * host.getSampleRate();
                log << "jump=" << t.ppqPosition << " ";
                break;
            case 3: t.tempo = 20.0 + unit() * 280.0; log << "tempo=" << t.tempo << " "; break;
            case 4: setParameter (seqTypeIndex, static_cast<float> (between (0, 4)) / 4.0f, "engine"); break;
            case 5: setParameter (midiMuteIndex, chance (0.5) ? 1.0f : 0.0f, "mute"); break;
            case 6: triggerAction(); break;
            case 7: setParameter (midiTrigOnIndex, chance (0.5) ? 1.0f : 0.0f, "trig"); break;
            case 8: setParameter (midiTrigModeIndex, static_cast<float> (between (0, 2)) / 2.0f, "trigmode"); break;
            case 9: setParameter (midiOutChannelIndex, static_cast<float> (between (0, 15)) / 15.0f, "channel"); break;
            case 10:
            {
                const int index = between (0, numParameters - 1);
                host.setParameter (index, unit());
                log << "p" << index << " ";
                break;
            }
            case 11: t.advanceAfterBlock = ! t.advanceAfterBlock; log << "freeze=" << ! t.advanceAfterBlock << " "; break;
            case 12: triggerAction(); break; // trigger notes twice as often
            case 13: setParameter (swingIndex, unit(), "swing"); break;
            default: break; // just play on
        }
    }

    bool processBlock (int n)
    {
        const auto& out = host.process (n);
        fault = describeOutputFaults (out, n);
        notes.add (out);
        log << "[" << n << "] ";
        return fault.empty();
    }

    std::string failure() const { return fault + "\n  actions: " + log.str(); }

    VstTestHost& host;
    std::mt19937 random;
    int mode = -1;
    NoteTracker notes;
    bool triggerHeld = false;
    std::string fault;
    std::ostringstream log;
};

TEST (NoteSafetyProperty, NoNoteLeftOnAfterStopAndNoEventOutsideItsBlock)
{
    const long sequences = environmentNumber ("ORVANTA_NOTE_SAFETY_SEQUENCES", 2000);
    const auto baseSeed = static_cast<unsigned> (environmentNumber ("ORVANTA_NOTE_SAFETY_SEED", 5150));
    constexpr long sequencesPerInstance = 500;

    long totalNoteOns = 0;
    for (long first = 0; first < sequences; first += sequencesPerInstance)
    {
        VstTestHost host;
        ASSERT_TRUE (host.isLoaded()) << host.loadError();
        const double rates[] = { 44100.0, 48000.0, 96000.0 };
        host.prepare (rates[(first / sequencesPerInstance) % 3], 4096);

        for (long i = first; i < std::min (sequences, first + sequencesPerInstance); ++i)
        {
            host.transport = Transport {};
            // Every fourth sequence leaves the trigger switch to chance; the
            // others play in trigger mode 0, 1 or 2 from the start.
            SequenceRunner runner (host, baseSeed + static_cast<unsigned> (i), static_cast<int> (i % 4) - 1);
            const auto problem = runner.run();
            ASSERT_EQ (problem, "") << "sequence " << i << " (seed " << baseSeed + i << ")";
            totalNoteOns += runner.noteOns();
        }
    }
    RecordProperty ("noteOns", static_cast<int> (totalNoteOns));
}
} // namespace
