#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>

#include "engine/Orvanta_MainEngine.h"
#include "processor/PluginSettingState.h"
#include "processor/WymHostListeners.h"
#include "processor/WymKeyboardHandOver.h"
#include "engine/WymMidiProcessor.h"
#include "processor/WymParamBase.h"
#include "processor/WymStepCommands.h"
#include "processor/WymStepRecorder.h"
#include "processor/WymWakeUpThread.h"

// The processor the host sees: a MIDI effect that owns the sequencer engine
// and the 594 parameters, sorts incoming MIDI and runs the engine once per
// block.
//
// Threads. The audio thread runs processBlock and may set parameters (host
// automation), which switches patterns there too. Host threads may save and
// restore the state (getStateInformation, setStateInformation), which run on
// the calling thread and never wait for the message thread. Whatever the
// message thread must do for the others (MIDI work queued by the audio
// thread, the editor's view of values changed elsewhere, the host display
// update, the undo step of a restore) is handed to it through the
// processor's wake-up thread: nothing polls, and an idle instance wakes
// nobody.
class OrvantaAudioProcessor : public WymMidiProcessor,
                              public WymParamBase,
                              public PluginSettingState,
                              public WymStepCommands,
                              public WymStepRecorder
{
public:
    OrvantaAudioProcessor();
    ~OrvantaAudioProcessor() override;

    static constexpr int initialLoadTimerId = 4;

    //==============================================================================
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using WymMidiProcessor::processBlock;
    // The host's bypass (effSetBypass): see processBlockBypassed in the .cpp.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using WymMidiProcessor::processBlockBypassed;
    bool isMidiEffect() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The host's listeners are kept apart from the framework's list (see
    // WymHostListeners).
    void addListener (juce::AudioProcessorListener* listener) override { hostListeners.add (listener); }
    void removeListener (juce::AudioProcessorListener* listener) override { hostListeners.remove (listener); }

    //==============================================================================
    using WymMidiLearnHandler::timerCallback;
    // initialLoadTimerId: ends the initial-load window.
    void timerCallback (int timerID) override;

    // Message thread: applies what the audio thread queued, in arrival
    // order: a learned controller first, then key-control notes, step-record
    // notes and learned controllers; work that arrived before a state
    // restore began is left out. The wake-up thread gets it called after
    // every block that queued something; tests call it directly.
    virtual void applyPendingMidiInput();
    // True while queued MIDI input waits for applyPendingMidiInput.
    bool hasMidiInputPending() const noexcept;
    // Message thread: everything the other threads left for it (MIDI input,
    // editor refresh, host display update, display values, undo steps).
    void runPendingMessageThreadWork();

    // Display values shared with the editor (message thread). They follow
    // the audio thread while an editor is open (editorOpened/editorClosed).
    juce::Value getStepPositionValue();
    juce::Value getChainPositionValue();
    juce::Value getGridSeqUnitValue (int generator);
    juce::Value getStepSeqUnitValue (int generator);
    juce::Value getLfoUnitValueA (int generator);
    juce::Value getLfoUnitValueB (int generator);
    // The editor calls these from its constructor and destructor.
    void editorOpened();
    void editorClosed();

    Orvanta_MainEngine* getEngine() noexcept { return engine.get(); }

    //==============================================================================
    // The state document (host chunk and preset files); see
    // OrvantaStateDocument.cpp. Every operation runs on the calling thread.

    // Adds the document's attributes and snapshot children to an element.
    void writeStateToXml (juce::XmlElement& document);
    // A new "ORVANTA" element holding the whole state.
    juce::XmlElement createStateXml();
    // Restores a state document: in place when it returns (the editor and
    // the undo history follow on the message thread). False, with nothing
    // changed, for a missing document or one whose root is not "ORVANTA".
    bool restoreStateFromXml (const juce::XmlElement* document);

    // True for a document whose root is "ORVANTA" (any case).
    static bool isStateDocument (const juce::XmlElement* document);

    // The editor's step-record keyboard plays into it and shows the incoming
    // notes; message thread only (see WymKeyboardHandOver).
    juce::MidiKeyboardState keyboardState;

protected:
    // Sorts the incoming MIDI of one block, and the notes played on the
    // editor's keyboard since the last one, into the hand-over queues. True
    // when the message thread has something to do for them.
    bool handleIncomingMidi (const juce::MidiBuffer& midiMessages, int numSamples);
    // Runs the engine over the block; its MIDI replaces the block's.
    void runEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages);

    // Handles one incoming MIDI event at sample index i of the block.
    void handleIncomingMidiEvent (const juce::MidiMessageMetadata& event, int i);

    void parameterValueChanged (int index, float realValue) override;
    void routeToEngine (int index, float realValue) override;
    void writeEngineSnapshotValue (int snapshot, int index, float realValue) override;
    void reportToHost (int index, float normalised) override { hostListeners.parameterChanged (index, normalised); }
    void reportGestureToHost (int index, bool starting) override { hostListeners.gesture (index, starting); }
    void forwardOthersWrite (int index, float normalised) override { hostListeners.parameterChanged (index, normalised); }
    void announceParametersToHost() override;
    void wakeMessageThread() override;
    void requestMessageThreadWork() override { wakeMessageThread(); }
    bool shouldApplyRestoredParameter (int index) override;
    void restoreStarting() override;
    void restoreFinished() override;

private:
    using juce::AudioProcessor::getParameters;

    double lastPreparedSampleRate = 1000.0;
    std::uint32_t largestBlockSize = 10;
    bool playHeadSharedWithEngine = false;
    std::unique_ptr<Orvanta_MainEngine> engine;
    WymKeyboardHandOver keyboardHandOver { keyboardState };
    // True while an editor (and so the keyboard) is open.
    std::atomic<bool> keyboardShown { false };
    // Where each parameter goes in the engine, looked up once.
    std::array<Orvanta_MainEngine::ParameterRoute, ParameterTable::numParameters> engineRoutes;

    // The restore epoch of the block being sorted (audio thread).
    std::uint32_t workEpoch = 0;

    // The engine's output for one block, reserved in prepareToPlay so that
    // the audio thread never allocates for it.
    juce::MidiBuffer engineOutput;

    WymHostListeners hostListeners;
    std::unique_ptr<WymWakeUpThread> wakeUp;
    int openEditors = 0;

    // State document plumbing (OrvantaStateDocument.cpp).
    struct DocumentContent;
    // The document of a full state, as the host chunk holds it.
    std::string documentText (const FullState& state);
    // Restores the document in UTF-8 text; false, with nothing changed, when
    // it is not an accepted state document.
    bool restoreStateFromText (std::string_view text);

    // The lock switches as they stood when a restore started.
    bool channelLockedBeforeRestore = false;
    bool scaleLockedBeforeRestore = false;
    bool initialLoadBeforeRestore = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvantaAudioProcessor)
};
