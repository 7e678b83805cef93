// Loading the house: the "Game" scene from its file, with its templates, colliders and the witch's
// navigation mesh baked from them (goal <= 300 ms); and the fire going out, which opens the basement
// corridor to her (the tiles round the fire baked again).
#include <benchmark/benchmark.h>

#include <algorithm>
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

void BM_HouseFireOpensTheCorridor(benchmark::State& state) {
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    auto errors = world.loadSceneNow("Game");
    if (!errors.empty()) throw std::runtime_error(errors.front());
    Navigation& navigation = world.system<Navigation>();
    auto* fire = world.findFirst<NavigationObstacle>();
    SceneObject* block = world.findPath("House/Basement/Basement corridor/Fire");
    if (!fire || !block) {
        state.SkipWithError("no fire obstacle in the house");
        return;
    }
    int tiles = 0, changes = 0;
    for (auto _ : state) {
        block->setActive(!block->activeSelf());
        tiles += navigation.updateObstacles();
        ++changes;
    }
    state.SetLabel(std::to_string(tiles / std::max(1, changes)) + " of " +
                   std::to_string(navigation.bakedMesh()->tileCount()) + " tiles a change (goal <= 8 ms)");
}
BENCHMARK(BM_HouseFireOpensTheCorridor)->Unit(benchmark::kMillisecond);

} // namespace
