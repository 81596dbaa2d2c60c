#pragma once

// An editor open on a processor that a host keeps playing, driven offscreen
// frame by frame: each frame runs 40 ms of audio in host blocks, lets the
// engine copy its display values into the shared Values (what its 40 ms
// timers do), delivers the asynchronous updates that follow, and paints what
// was repainted, as a window's next frame would (RepaintRecorder). Used by
// the repaint tests and the repaint benchmark.
//
//     RunningEditor run;                 // the plug-in's editor, default size
//     run.harness.play (0.0);
//     run.frames (25);                   // one second
//     run.recorder().paintedPixels ...

#include <functional>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "common/ProcessorHarness.h"
#include "common/RepaintRecorder.h"

namespace orvanta::test
{
class RunningEditor
{
public:
    using EditorFactory = std::function<std::unique_ptr<juce::AudioProcessorEditor> (OrvantaAudioProcessor&)>;

    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 441;       // 10 ms
    static constexpr int blocksPerFrame = 4;    // a frame every 40 ms

    // The plug-in's own editor unless another is given.
    explicit RunningEditor (EditorFactory makeEditor = {});
    ~RunningEditor();

    // One frame: audio, display values, updates (advance), then the paint.
    void frame();
    void advance();
    // advance, calling check after the display values are copied and after
    // the messages are delivered.
    void advance (const std::function<void()>& check);
    void frames (int count);

    // The first frames paint the whole editor, and some of its timers finish
    // their first work: this runs frames for half a second in real time
    // (delivering the timers' messages too), then until one paints nothing
    // (at most maxFrames), and resets the counts. Returns whether the editor
    // came to rest.
    bool settle (int maxFrames = 25);

    RepaintRecorder& recorder() noexcept { return *repaints; }
    // Frames run and time spent painting since the last settle.
    int framesRun = 0;
    double paintSeconds = 0.0;
    juce::AudioProcessorEditor& getEditor() noexcept { return *editor; }

    ProcessorHarness harness { sampleRate, blockSize };

private:
    // Paints what was repainted (a function of its own, so that a profiler
    // can count the painting alone: --toggle-collect=*RunningEditor::paintFrame*).
    void paintFrame();

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    RepaintRecorder* repaints = nullptr;
};
} // namespace orvanta::test
