// Loading the house: the "Game" scene from its file, with its templates, colliders and the witch's
// navigation mesh baked from them (goal <= 300 ms).
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "engine/core/world.h"
#include "engine/nav/navigation.h"

namespace {

using namespace hex;

void BM_HouseLoadAndBake(benchmark::State& state) {
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    for (auto _ : state) {
        auto errors = world.loadSceneNow("Game");
        if (!errors.empty()) throw std::runtime_error(errors.front());
        benchmark::DoNotOptimize(world.system<Navigation>().mesh());
    }
    state.SetLabel(std::to_string(world.system<Navigation>().bakedMesh()->polygonCount()) +
                   " polygons (goal <= 300 ms)");
}
BENCHMARK(BM_HouseLoadAndBake)->Unit(benchmark::kMillisecond);

} // namespace
