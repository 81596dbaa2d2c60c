// Shared main of the benchmark executables. The processor reads and writes
// its settings files under HOME, so the benchmarks run with a temporary one,
// as the tests do. Where the plug-in library is linked, the framework's
// message manager lives for the whole run on this thread (the benchmarks'
// message thread) and is shut down before main returns, while the
// framework's own statics still exist; the host benchmarks load the plug-in
// as a host does and link no framework (ORVANTA_BENCH_WITHOUT_FRAMEWORK).
#include <benchmark/benchmark.h>

#if ! ORVANTA_BENCH_WITHOUT_FRAMEWORK
 #include <juce_events/juce_events.h>
#endif

#include "common/TempHome.h"

int main (int argc, char** argv)
{
    orvanta::test::installTemporaryHome();
   #if ! ORVANTA_BENCH_WITHOUT_FRAMEWORK
    juce::ScopedJuceInitialiser_GUI juceInit;
   #endif
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
