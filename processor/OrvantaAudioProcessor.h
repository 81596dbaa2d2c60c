#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

#include "engine/Orvanta_MainEngine.h"
#include "processor/PluginSettingState.h"
#include "processor/WymMessageThreadHandOver.h"
#include "processor/WymMidiProcessor.h"
#include "processor/WymParamBase.h"
#include "processor/WymStepCommands.h"
#include "processor/WymStepRecorder.h"

#include <mutex>

// The processor the host sees: a MIDI effect that owns the sequencer engine
// and the 594 parameters, sorts incoming MIDI and runs the engine once per
// block.
class OrvantaAudioProcessor : public WymMidiProcessor,
                              public WymParamBase,
                              public PluginSettingState,
                              public WymStepCommands,
                              public WymStepRecorder
{
public:
    OrvantaAudioProcessor();
    ~OrvantaAudioProcessor() override;

    static constexpr int midiInputTimerId = 1;
    static constexpr int initialLoadTimerId = 4;

    //==============================================================================
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using WymMidiProcessor::processBlock;
    bool isMidiEffect() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    using WymMidiLearnHandler::timerCallback;
    // midiInputTimerId (every millisecond, from construction to destruction):
    // applies what the audio thread queued; initialLoadTimerId: ends the
    // initial-load window.
    void timerCallback (int timerID) override;
    // True while a queued key-control or step-record note, controller or
    // learned controller waits for the MIDI-input timer.
    bool hasMidiInputPending() const noexcept;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // Message thread: sets the parameters that learned controllers queued by
    // the audio thread drive (current engine's table, then the global one).
    void applyLearnedControllers();

    // Display values shared with the editor (message thread).
    juce::Value getStepPositionValue();
    juce::Value getChainPositionValue();
    juce::Value getGridSeqUnitValue (int generator);
    juce::Value getStepSeqUnitValue (int generator);
    juce::Value getLfoUnitValueA (int generator);
    juce::Value getLfoUnitValueB (int generator);

    Orvanta_MainEngine* getEngine() noexcept { return engine.get(); }

    //==============================================================================
    // The state document (host chunk and preset files); see OrvantaStateDocument.cpp.
    // Message thread, except getStateInformation and setStateInformation.

    // Adds the document's attributes and snapshot children to an element.
    void writeStateToXml (juce::XmlElement& document);
    // A new "ORVANTA" element holding the whole state.
    juce::XmlElement createStateXml();
    // Restores a state document. False, with nothing changed, for a missing
    // document or one whose root is not "ORVANTA".
    bool restoreStateFromXml (const juce::XmlElement* document);
    // Writes the current engine's live values into its pattern record of the
    // current snapshot.
    void storeParamsToCurrentSnapshot();

    // True for a document whose root is "ORVANTA" (any case).
    static bool isStateDocument (const juce::XmlElement* document);

    // How long a host thread waits for the message thread to restore or
    // write the state before it stops waiting.
    static constexpr int stateHandOverWaitMs = 500;

    juce::MidiKeyboardState keyboardState;

protected:
    // Sorts the incoming MIDI of one block into the hand-over queues.
    void handleIncomingMidi (const juce::MidiBuffer& midiMessages, int numSamples);

    // Handles one incoming MIDI event at sample index i of the block.
    void handleIncomingMidiEvent (const juce::MidiMessageMetadata& event, int i);

    void writeEngineSnapshotValue (int engineIndex, int snapshot, int index, float realValue) override;

private:
    using juce::AudioProcessor::getParameters;

    double lastPreparedSampleRate = 1000.0;
    std::uint32_t largestBlockSize = 10;
    bool playHeadSharedWithEngine = false;
    std::unique_ptr<Orvanta_MainEngine> engine;

    // The engine's output for one block, reserved in prepareToPlay so that
    // the audio thread never allocates for it.
    juce::MidiBuffer engineOutput;

    // State document plumbing (OrvantaStateDocument.cpp).
    void writeState (juce::XmlElement& document, bool onMessageThread);
    void writeStateChunk (juce::MemoryBlock& destination, bool onMessageThread);
    void applyHandedOverRestore (const std::shared_ptr<const juce::XmlElement>& document);
    void restorePresetName (const juce::String& name);
    void followPresetName();

    // Keeps presetNameCopy in step with presetNameValue (message thread).
    struct PresetNameFollower : public juce::Value::Listener
    {
        explicit PresetNameFollower (OrvantaAudioProcessor& o);
        ~PresetNameFollower() override;
        void valueChanged (juce::Value& value) override;
        OrvantaAudioProcessor& owner;
    };
    std::unique_ptr<PresetNameFollower> presetNameFollower;
    WymMessageThreadHandOver stateHandOver;
    std::mutex stateMutex;
    // A host restore handed to the message thread and not yet applied.
    std::shared_ptr<const juce::XmlElement> handedOverRestore;
    // presetNameValue as last seen on the message thread, for host threads.
    juce::String presetNameCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvantaAudioProcessor)
};
