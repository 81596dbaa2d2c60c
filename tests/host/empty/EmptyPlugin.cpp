// An empty MIDI effect: no parameters, no state, an editor that only fills
// its background. What it costs to load, keep and show is the framework's.
#include "processor/WymMidiProcessor.h"

namespace
{
class EmptyEditor : public juce::AudioProcessorEditor
{
public:
    explicit EmptyEditor (juce::AudioProcessor& processor) : juce::AudioProcessorEditor (processor)
    {
        setSize (900, 468);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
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
