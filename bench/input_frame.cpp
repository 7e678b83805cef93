// The input part's share of a frame when far more events arrive than a player makes: a recording (or a
// script) that puts many fingers down between two frames. The frame's cost grows with the events, not
// with their square.
#include <benchmark/benchmark.h>

#include "engine/input/input.h"

using namespace hex;

namespace {

void BM_InputFrameOfManyTouchDowns(benchmark::State& state) {
    const int fingers = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        World world{WorldOptions{.echoLog = false}};
        Input& input = world.system<Input>();
        for (int id = 1; id <= fingers; ++id)
            input.touchDown(id, {float(id % 1280), 100});
        state.ResumeTiming();
        world.advanceFrames(1);
        benchmark::DoNotOptimize(input.touchCount());
    }
    state.SetItemsProcessed(state.iterations() * fingers);
}
BENCHMARK(BM_InputFrameOfManyTouchDowns)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
