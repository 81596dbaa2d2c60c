#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

#include "processor/HandOverFifo.h"

// MIDI learn: controller assignments per engine and global, the learn menu,
// and the controller queues handed over from the audio thread.
class WymMidiLearnHandler : public juce::Timer
{
public:
    WymMidiLearnHandler();
    ~WymMidiLearnHandler() override;

    void timerCallback() override;

    // Message thread: learn the controller that arrived while learning was armed.
    virtual void learnCC (int controllerNumber);

    // Message thread: drains the controller queues and applies learned controllers.
    virtual void applyLearnedControllers();

    void loadMidiTable();
    void saveMidiTable();

    // Learnable parameter IDs by block: 0 Acid .. 4 Hexa, 5 global.
    juce::StringArray learnableIds[6];

    std::atomic<bool> learnModeEnabled { false };
    std::atomic<bool> learnArmed { false };
    // Controller number that completed a learn on the audio thread, or -1.
    std::atomic<int> learnedControllerPending { -1 };

    IntFifo ccNumberQueue;
    IntFifo ccValueQueue;

private:
    JUCE_DECLARE_NON_COPYABLE (WymMidiLearnHandler)
};
