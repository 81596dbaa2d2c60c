// Shared main of the benchmark executable. The processor reads and writes its
// settings files under HOME, so the benchmarks run with a temporary one, as
// the tests do. The framework's message manager lives for the whole run on
// this thread (the benchmarks' message thread) and is shut down before main
// returns, while the framework's own statics still exist.
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "common/TempHome.h"

int main (int argc, char** argv)
{
    orvanta::test::installTemporaryHome();
    juce::ScopedJuceInitialiser_GUI juceInit;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
