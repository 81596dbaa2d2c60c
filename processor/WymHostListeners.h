#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

// The processor's listeners (the plug-in wrapper, through which the host
// hears of parameter changes), kept out of the framework's own list.
//
// The framework calls a processor's listeners from inside a parameter's
// listener list, holding that parameter's lock; a host that takes a lock of
// its own in its automation callback (and holds it around the audio
// callback, where it sets parameters) would then deadlock against any other
// thread writing that parameter. So the processor passes its listeners here
// instead (its addListener and removeListener), and the framework's list
// holds only a forwarder:
//  - the plug-in's own writes reach the host through the calls below, made
//    with no lock held;
//  - a change the framework reports that is not the plug-in's own (the
//    host's setParameter) is forwarded at once: the wrapper recognises its
//    own change and does not call the host back, so nothing is called
//    under the lock but the wrapper's bookkeeping.
// Gestures and other changes are forwarded the same way.
class WymHostListeners
{
public:
    static constexpr int capacity = 8;

    // isOwnWrite tells, on the calling thread, whether the change being
    // reported is the plug-in's own (then the forwarder stays silent).
    WymHostListeners (juce::AudioProcessor& processor, std::function<bool()> isOwnWrite);
    ~WymHostListeners();

    void add (juce::AudioProcessorListener* listener);
    void remove (juce::AudioProcessorListener* listener);

    // Calls to every listener, with no lock held (any thread).
    void parameterChanged (int index, float normalised);
    void gesture (int index, bool starting);
    void processorChanged (const juce::AudioProcessorListener::ChangeDetails& details);

private:
    struct Forwarder;

    template <typename Call>
    void forEach (Call&& call);

    juce::AudioProcessor& processor;
    std::function<bool()> isOwnWrite;
    std::array<std::atomic<juce::AudioProcessorListener*>, capacity> listeners {};
    std::unique_ptr<Forwarder> forwarder;

    JUCE_DECLARE_NON_COPYABLE (WymHostListeners)
};
