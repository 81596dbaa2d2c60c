// Shared main of the benchmark executable. The processor reads and writes its
// settings files under HOME, so the benchmarks run with a temporary one, as
// the tests do.
#include <benchmark/benchmark.h>

#include "common/TempHome.h"

int main (int argc, char** argv)
{
    orvanta::test::installTemporaryHome();
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
