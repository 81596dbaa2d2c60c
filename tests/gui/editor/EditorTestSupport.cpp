/*
 * Opens editors on the fixture's processor without needing a window on screen, and supplies the
 * render folder and parameter values that the editor tests compare or write to.
 */
#include "EditorTestSupport.h"

namespace orvanta::test
{
std::unique_ptr<OrvantaAudioProcessorEditor> EditorTest::openEditor()
{
    auto editor = std::make_unique<OrvantaAudioProcessorEditor> (*processor);
    editor->buildContent(); // what a window on screen shows
    return editor;
}

void EditorTest::setStepRecord (OrvantaAudioProcessorEditor& editor, bool on)
{
    setFromHost ("midi_steprec", on ? 1.0f : 0.0f);
    // The editor's size has not changed, so the layout is asked for directly.
    editor.resized();
}

bool takesClicks (const juce::Component& c)
{
    bool self = false, children = false;
    // JUCE reports both flags together; the one for child components is dropped.
    c.getInterceptsMouseClicks (self, children);
    return self;
}

juce::File renderFolder()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("ORVANTA_EDITOR_RENDERS", {});
    // The variable has to hold an absolute path, as juce::File expects.
    auto folder = fromEnvironment.isNotEmpty() ? juce::File (fromEnvironment) : pngFolder();
    folder.createDirectory();
    return folder;
}

std::vector<float> parameterSnapshot (OrvantaAudioProcessor& processor)
{
    std::vector<float> values;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        values.push_back (processor.getParameterNormalised (i));
    return values;
}
} // namespace orvanta::test
