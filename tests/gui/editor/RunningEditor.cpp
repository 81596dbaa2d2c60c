#include "RunningEditor.h"

#include "common/MessagePump.h"
#include "gui/editor/OrvantaAudioProcessorEditor.h"

#include <chrono>

namespace orvanta::test
{
RunningEditor::RunningEditor (EditorFactory makeEditor)
{
    auto& processor = harness.processor();
    editor = makeEditor != nullptr ? makeEditor (processor)
                                   : std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor());
    // Built as on screen (the editor builds what it shows when its window
    // appears).
    if (auto* own = dynamic_cast<OrvantaAudioProcessorEditor*> (editor.get()))
        own->buildContent();
    repaints = &RepaintRecorder::attachTo (*editor);
    // Shown, as a window shows it: repaints of hidden components go nowhere.
    editor->setVisible (true);
}

RunningEditor::~RunningEditor()
{
    editor.reset();
    deliverQueuedMessages();
}

void RunningEditor::advance()
{
    advance ([] {});
}

void RunningEditor::advance (const std::function<void()>& check)
{
    harness.run (blocksPerFrame * blockSize, blockSize);
    harness.engine().publishDisplayValues();
    harness.engine().getModulationProcessor().publishDisplayValues();
    check();
    deliverQueuedMessages();
    check();
}

void RunningEditor::frame()
{
    advance();
    paintFrame();
    ++framesRun;
}

void RunningEditor::paintFrame()
{
    const auto start = std::chrono::steady_clock::now();
    repaints->paintPending();
    paintSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void RunningEditor::frames (int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

bool RunningEditor::settle (int maxFrames)
{
    // Half a second in real time first: what the editor's timers finish once
    // after opening (the keyboards draw their lit keys on their first tick,
    // radio rows lit when a page is shown end their 100 ms click flash).
    const auto end = juce::Time::getMillisecondCounterHiRes() + 500.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        frame();
        pumpMessages (20);
    }

    bool rested = false;

    for (int i = 0; i < maxFrames && ! rested; ++i)
    {
        const int before = repaints->frames;
        frame();
        rested = repaints->frames == before;
    }

    repaints->resetCounts();
    paintSeconds = 0.0;
    framesRun = 0;
    return rested;
}
} // namespace orvanta::test
