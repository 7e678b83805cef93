// The benchmarks of every part, in one executable (make bench).
#include <benchmark/benchmark.h>

#include <string_view>

// Figures measured in a fresh process: the cold start benchmark runs this executable again with
// --house-cold-start, the peak memory one with --house-windowed-run (defined where the house is built
// into it).
int houseColdStart() __attribute__((weak));
int houseWindowedRun() __attribute__((weak));

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--house-cold-start")
        return houseColdStart ? houseColdStart() : 1;
    if (argc > 1 && std::string_view(argv[1]) == "--house-windowed-run")
        return houseWindowedRun ? houseWindowedRun() : 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
