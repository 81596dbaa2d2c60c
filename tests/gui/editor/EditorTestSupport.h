#pragma once

// Helpers for the editor tests: a processor with an editor on it, and
// parameter snapshots for comparing what commands did.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/editor/OrvantaAudioProcessorEditor.h"
#include "gui/sequencer/SeqPanelTestSupport.h"

namespace orvanta::test
{
// A processor (SeqPanelTest) and a way to open editors on it.
class EditorTest : public SeqPanelTest
{
protected:
    // An editor with its content built, as a host's window shows it.
    std::unique_ptr<OrvantaAudioProcessorEditor> openEditor();
    // Switches step record on or off as the host would and lays the editor
    // out again.
    void setStepRecord (OrvantaAudioProcessorEditor&, bool on);
};

// Whether the component itself takes mouse clicks.
bool takesClicks (const juce::Component&);

// Where the editor renders go: $ORVANTA_EDITOR_RENDERS when set (the
// editor_renders target), else the tests' PNG folder; created when missing.
juce::File renderFolder();

// Every parameter's normalised value, in parameter-table order.
std::vector<float> parameterSnapshot (OrvantaAudioProcessor&);
} // namespace orvanta::test
