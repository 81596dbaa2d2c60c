// An empty MIDI effect: no parameters, no state, an editor that only fills
// its background. What it costs to load, keep and show is the framework's.
#include <juce_audio_processors/juce_audio_processors.h>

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

class EmptyMidiEffect : public juce::AudioProcessor
{
public:
    EmptyMidiEffect() : juce::AudioProcessor (BusesProperties()) {}

    const juce::String getName() const override { return "OrvantaEmpty"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) override { midi.clear(); }
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return true; }
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }

    juce::AudioProcessorEditor* createEditor() override { return new EmptyEditor (*this); }
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EmptyMidiEffect();
}
