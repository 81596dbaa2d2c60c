#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// The processor's listeners (the plug-in wrapper, through which the host
// hears of parameter changes), kept out of the framework's own list, which
// stays empty.
//
// The framework calls a processor's listeners from inside a parameter's
// listener list, holding that parameter's lock and, for each listener, the
// processor's listener lock; a host that takes a lock of its own in its
// automation callback (and holds it around the audio callback, where it
// sets parameters) would then deadlock against any other thread writing
// that parameter, and every host write would take one lock more. So the
// processor passes its listeners here instead (its addListener and
// removeListener), and the parameter base calls them, with no lock held:
//  - the plug-in's own writes, gestures and display updates;
//  - each write of the host's, on the host's thread as the parameter takes
//    it (WymParamBase::forwardOthersWrite): the wrapper recognises its own
//    change there and does not call the host back.
class WymHostListeners
{
public:
    // Hosts add one; observers such as tests may add more.
    static constexpr int capacity = 32;

    explicit WymHostListeners (juce::AudioProcessor& p) : processor (p) {}

    void add (juce::AudioProcessorListener* listener);
    void remove (juce::AudioProcessorListener* listener);

    // Calls to every listener, with no lock held (any thread).
    void parameterChanged (int index, float normalised);
    void gesture (int index, bool starting);
    void processorChanged (const juce::AudioProcessorListener::ChangeDetails& details);

private:
    template <typename Call>
    void forEach (Call&& call);

    juce::AudioProcessor& processor;
    std::array<std::atomic<juce::AudioProcessorListener*>, capacity> listeners {};

    JUCE_DECLARE_NON_COPYABLE (WymHostListeners)
};
