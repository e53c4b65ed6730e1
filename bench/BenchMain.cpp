#include "platform/backend/SdlMemory.h"
#include <benchmark/benchmark.h>

// One entry point for every benchmark file in this folder; SDL's heap is set up as the game's own is.
int main(int argc, char** argv) {
    SdlMemory::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
