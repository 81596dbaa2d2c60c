// The yardstick of the editor-open measurement: a JUCE VST2 plug-in that does
// nothing, with an editor that fills its area with one colour. Its size is
// ORVANTA_EMPTY_EDITOR_SIZE ("width x height", e.g. "900x468") when set, so
// that it matches the editor it is compared with; 900 x 468 otherwise.
#include <juce_audio_processors/juce_audio_processors.h>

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
    explicit EmptyEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        const auto size = editorSize();
        setSize (size.x, size.y);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF111111)); }
};

class EmptyProcessor : public juce::AudioProcessor
{
public:
    EmptyProcessor() : juce::AudioProcessor (BusesProperties()) {}

    const juce::String getName() const override { return "Empty Editor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return true; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new EmptyEditor (*this); }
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
    return new EmptyProcessor();
}
