// Opening the editor offscreen: constructing it on a processor, building
// what it shows and painting it once into an image of its size, against an
// empty JUCE editor of the same size constructed and painted the same way in
// the same iteration. The counter "vsEmpty" is the ratio of the two times.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/EmptyEditor.h"
#include "common/MessagePump.h"
#include "gui/editor/OrvantaAudioProcessorEditor.h"
#include "processor/OrvantaAudioProcessor.h"

namespace
{
using orvanta::bench::EmptyEditor;

// Handles what construction queued (as the message loop does before the
// first paint), then paints once.
void paintOnce (juce::Component& editor)
{
    orvanta::test::deliverQueuedMessages();

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paintEntireComponent (g, true);
    benchmark::DoNotOptimize (image.getPixelAt (editor.getWidth() / 2, editor.getHeight() / 2));
}

template <typename Body>
double secondsOf (Body&& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

static void BM_EditorOpenOffscreen (benchmark::State& state)
{
    OrvantaAudioProcessor processor;
    double editorSeconds = 0.0, emptySeconds = 0.0;

    for (auto _ : state)
    {
        int width = 0, height = 0;
        const double editorTime = secondsOf ([&]
        {
            OrvantaAudioProcessorEditor editor (processor);
            editor.getGuiMain(); // what the editor shows once it is on screen
            paintOnce (editor);
            width = editor.getWidth();
            height = editor.getHeight();
        });
        const double emptyTime = secondsOf ([&]
        {
            EmptyEditor editor (processor, width, height);
            paintOnce (editor);
        });
        state.SetIterationTime (editorTime);
        editorSeconds += editorTime;
        emptySeconds += emptyTime;
    }

    state.counters["emptyMs"] = benchmark::Counter (emptySeconds * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["vsEmpty"] = emptySeconds > 0.0 ? editorSeconds / emptySeconds : 0.0;
}
BENCHMARK (BM_EditorOpenOffscreen)->UseManualTime()->Unit (benchmark::kMillisecond);
