// The setting panels inside the editor: the pattern commands reach the
// processor through the editor, and renders of the setting area's other
// views (MIDI key window, custom scale) for looking at.

#include "EditorTestSupport.h"

#include "gui/editor/Orvanta_GuiMain.h"
#include "gui/editor/Orvanta_SettingPanel_Main.h"
#include "gui/editor/Orvanta_SettingPanel_PatternChainnerMidiKey.h"
#include "gui/editor/Orvanta_SettingPanel_VariousSetting.h"

using namespace orvanta::test;

namespace
{
// A file that cannot be opened is skipped and the result of the write is not looked at, so the
// images are a by-product: a test here passes or fails by its own expectations only.
void writeRender (const juce::Image& image, const juce::String& name)
{
    const auto file = renderFolder().getChildFile (name + ".png");
    // An output stream on an existing file appends, so without this a second run would leave the
    // old image at the front of the file.
    file.deleteFile();
    if (auto stream = file.createOutputStream())
        juce::PNGImageFormat().writeImageToStream (image, *stream);
}

Orvanta_SettingPanel_Main& settingPanel (OrvantaAudioProcessorEditor& editor)
{
    return *editor.getGuiMain()->getSettingPanelMain();
}
} // namespace

// Copies pattern 0 with a marked step, pastes it onto pattern 3, then goes back and pastes onto
// pattern 0 itself. The probe parameter tells which pattern's data is in place at each point.
TEST_F (EditorTest, CopyAndPasteButtonsReachThePatternStore)
{
    auto editor = openEditor();
    auto& chainer = *settingPanel (*editor).getPatternChainnerMidiKey()->getPatternChainnerPanel();

    const juce::String probe = "acid_pitch_step5";
    setFromHost (probe, 9.0f);
    // triggerClick() only queues the click, so the updates must be pumped before the pattern
    // changes; otherwise the copy could be taken after the switch to pattern 3.
    chainer.getCopyButton().triggerClick();
    pumpUpdates();

    setFromHost ("pattern_snapshot", 3.0f);
    pumpUpdates();
    // Pattern 3 has to hold 0 here, or the 9 read after the paste would not prove that the paste
    // brought it.
    ASSERT_FLOAT_EQ (valueOf (probe), 0.0f);

    chainer.getPasteButton().triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf (probe), 9.0f);

    // Pasting onto the copied pattern itself changes nothing.
    setFromHost ("pattern_snapshot", 0.0f);
    pumpUpdates();
    // The 2 is set after the copy was taken with 9, so a paste that did write to its own source
    // would show as a return to 9.
    setFromHost (probe, 2.0f);
    chainer.getPasteButton().triggerClick();
    pumpUpdates();
    EXPECT_FLOAT_EQ (valueOf (probe), 2.0f);
}

TEST_F (EditorTest, RendersTheMidiKeyWindowAndTheCustomScale)
{
    auto editor = openEditor();
    auto& setting = settingPanel (*editor);

    setFromHost ("global_root", 4.0f);
    setFromHost ("global_scale", 3.0f);
    setFromHost ("miditrig_onoff", 1.0f);
    setFromHost ("chainer_size", 7.0f);
    processor->flushDisplayUpdate();

    for (auto size : { juce::Point<int> (900, 468), juce::Point<int> (1126, 586) })
    {
        editor->setSize (size.x, size.y);
        editor->resized();
        pumpUpdates();
        const auto suffix = juce::String (size.x) + "x" + juce::String (size.y);
        writeRender (renderComponent (*editor), "editor-" + suffix + "-settings");

        // The same button opens and closes the MIDI key window. The second click below, with the
        // custom scale switched off again, puts the views back so that the next size starts from
        // the plain settings view.
        setting.getPatternChainnerMidiKey()->getWindowSwitch().triggerClick();
        setFromHost ("customscale_onoff", 1.0f);
        pumpUpdates();
        EXPECT_TRUE (setting.getPatternChainnerMidiKey()->getMidiKeyPanel()->isVisible());
        EXPECT_TRUE (setting.getVariousSetting()->getRootScalePanel()->getCustomPanel().isVisible());
        writeRender (renderComponent (*editor), "editor-" + suffix + "-settings-midi-custom");

        setting.getPatternChainnerMidiKey()->getWindowSwitch().triggerClick();
        setFromHost ("customscale_onoff", 0.0f);
        pumpUpdates();
    }
}

TEST_F (EditorTest, RendersTheStepAndGridGeneratorsAndAnActiveMatrix)
{
    auto editor = openEditor();

    setFromHost ("mod_typemenu1", 1.0f);
    setFromHost ("mod_typemenu2", 2.0f);
    for (int step = 1; step <= 16; ++step)
    {
        // 5 and 16 share no factor, so the sixteen steps take each level from 0/15 to 15/15 once,
        // in a scattered order: step 1 gives 5/15, step 3 gives 15/15, step 4 gives 4/15 and step
        // 16 gives 0.
        setFromHost ("mod_stepseq1_step" + juce::String (step), static_cast<float> ((step * 5) % 16) / 15.0f);
        // Steps 3, 6, 9, 12 and 15 are on.
        setFromHost ("mod_gridseq2_step" + juce::String (step), (step % 3) == 0 ? 1.0f : 0.0f);
    }
    setFromHost ("modmatrix1_source", 1.0f);
    setFromHost ("modmatrix1_target", 1.0f);
    setFromHost ("modmatrix2_source", 1.0f);
    setFromHost ("modmatrix2_target", 2.0f);

    for (auto size : { juce::Point<int> (900, 468), juce::Point<int> (1126, 586) })
    {
        editor->setSize (size.x, size.y);
        editor->resized();
        pumpUpdates();
        writeRender (renderComponent (*editor),
                     "editor-" + juce::String (size.x) + "x" + juce::String (size.y) + "-step-grid-generators");
    }
    // Resizing and drawing must not write back to the generator type parameters.
    EXPECT_EQ (valueOf ("mod_typemenu1"), 1.0f);
    EXPECT_EQ (valueOf ("mod_typemenu2"), 2.0f);
}
