#pragma once

// Helpers for the sequencer panel tests: a processor whose parameters the
// panels bind to, host-side parameter changes, counters of the writes a
// control makes, and message pumping for the asynchronous updates.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "common/MessagePump.h"
#include "gui/lookandfeel/LafTestSupport.h"
#include "processor/OrvantaAudioProcessor.h"

namespace orvanta::test
{
// Pumps messages long enough for asynchronous updates and the clicks they
// trigger (both are posted messages) to be delivered.
void pumpUpdates();

// A processor for binding panels, with the plug-in's look-and-feel as the
// framework default while it lives.
class SeqPanelProcessor
{
public:
    SeqPanelProcessor();
    virtual ~SeqPanelProcessor();

    juce::AudioProcessorValueTreeState& state() { return *processor->getValueTreeState(); }
    juce::UndoManager& undoManager() { return processor->getUndoManager(); }

    // Sets a parameter to a real value the way host automation does (no
    // undo step); the value is copied into the state tree at once, as the
    // state's timer soon would.
    void setFromHost (const juce::String& id, float realValue);
    // The parameter's real value.
    float valueOf (const juce::String& id);

    // Number of undo steps recorded since the last clearUndo.
    int undoTransactions();
    void clearUndo();

    Orvanta_DefaultLookAndFeel defaultLookAndFeel;
    std::unique_ptr<OrvantaAudioProcessor> processor;
};

class SeqPanelTest : public ::testing::Test, public SeqPanelProcessor {};

// Counts what reaches one parameter: every value change, and the changes
// made inside a change gesture (what attachments write; host automation in
// these tests sets values without gestures).
class ParameterWriteCounter : private juce::AudioProcessorParameter::Listener
{
public:
    ParameterWriteCounter (juce::AudioProcessorValueTreeState&, const juce::String& parameterId);
    ~ParameterWriteCounter() override;

    int valueChanges = 0;
    int gestureWrites = 0;

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool gestureIsStarting) override;

    juce::AudioProcessorParameter* parameter;
};

// Every component in the tree below root (root excluded), depth first.
juce::Array<juce::Component*> allDescendants (juce::Component& root);

// A mouse event on a component at a local position with the given modifiers
// (a held left button unless told otherwise).
juce::MouseEvent mouseEventAt (juce::Component&, juce::Point<float> position,
                               juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
} // namespace orvanta::test
