// The benchmarks of every part, in one executable (make bench).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
