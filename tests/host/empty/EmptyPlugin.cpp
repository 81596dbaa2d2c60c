// An empty MIDI effect: no parameters, no state, an editor that only fills
// its area with one colour. What it costs to load, keep and show is the
// framework's. The editor is 900 x 468 (the plug-in's default size), or
// ORVANTA_EMPTY_EDITOR_SIZE ("width x height") when set, so that it can match
// the editor it is compared with.
#include "engine/WymMidiProcessor.h"

namespace
{
juce::Point<int> editorSize()
{
    const auto text = juce::SystemStats::getEnvironmentVariable ("ORVANTA_EMPTY_EDITOR_SIZE", "900x468");
    const int width = text.upToFirstOccurrenceOf ("x", false, false).getIntValue();
    const int height = text.fromFirstOccurrenceOf ("x", false, false).getIntValue();
    return { width > 0 ? width : 900, height > 0 ? height : 468 };
}

class EmptyEditor : public juce::AudioProcessorEditor
{
public:
    explicit EmptyEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor)
    {
        const auto size = editorSize();
        setSize (size.x, size.y);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF111111)); }
};

class EmptyMidiEffect : public WymMidiProcessor
{
public:
    EmptyMidiEffect() : WymMidiProcessor (BusesProperties()) {}

    const juce::String getName() const override { return "OrvantaEmpty"; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) override { midi.clear(); }
    using WymMidiProcessor::processBlock;
    bool isMidiEffect() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new EmptyEditor (*this); }
    bool hasEditor() const override { return true; }
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EmptyMidiEffect();
}
