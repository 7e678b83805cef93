// Starting the house: a cold start in a fresh process (goal <= 150 ms) beside loading it again in a
// running game, alone and with the player's meshes (goal <= 300 ms); and the fire going out, which opens the
// basement corridor to the witch (the tiles round the fire baked again).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/fresh_process.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/nav/navigation.h"
#include "engine/render/font.h"

namespace {

using namespace hex;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One cold start, as the game's own start does it headless: the world, the "Game" scene (its file, the
// templates, textures, colliders and the navigation bake), the font atlas bake, the first frame.
// Prints "load font frame" in milliseconds.
int runColdStart() {
    const auto t0 = Clock::now();
    Audio::setDeviceWanted(false);
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    const auto errors = world.loadSceneNow("Game");
    if (!errors.empty()) {
        std::fprintf(stderr, "%s\n", errors.front().c_str());
        return 1;
    }
    const double load = msSince(t0);
    const auto t1 = Clock::now();
    if (!FontAtlas::shared()) return 1;
    const double font = msSince(t1);
    const auto t2 = Clock::now();
    world.advanceFrames(1);
    const double frame = msSince(t2);
    std::printf("%f %f %f\n", load, font, frame);
    return 0;
}

void BM_HouseColdStart(benchmark::State& state) {
    std::vector<double> inside, whole, loads, fonts;
    for (auto _ : state) {
        std::string text;
        rusage usage{};
        const auto t0 = Clock::now();
        const bool ran = bench::runSelf("--house-cold-start", text, usage);
        whole.push_back(msSince(t0));
        double load = 0, font = 0, frame = 0;
        if (!ran || std::sscanf(text.c_str(), "%lf %lf %lf", &load, &font, &frame) != 3) {
            state.SkipWithError("the cold start failed");
            return;
        }
        inside.push_back(load + font + frame);
        loads.push_back(load);
        fonts.push_back(font);
        state.SetIterationTime((load + font + frame) / 1000);
    }
    const double figure = median(inside);
    state.counters["load_ms"] = median(loads);
    state.counters["font_ms"] = median(fonts);
    state.counters["process_ms"] = median(whole);
    char label[160];
    std::snprintf(label, sizeof label,
                  "cold start %.1f ms (goal <= 150 ms)%s; %.1f ms with the process start", figure,
                  figure <= 150 ? "" : " MISSED", median(whole));
    state.SetLabel(label);
}
BENCHMARK(BM_HouseColdStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// Loads "Game" again and again in one running world, the witch's bake included, and gives the median time
// of a load. withPlayerMeshes also asks for the player's meshes, standing and crouched (baked when first
// asked for, as the autoplay bot asks at once). Skips the benchmark (and gives a negative
// time) when the house names no player meshes.
double medianReload(benchmark::State& state, World& world, bool withPlayerMeshes) {
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto errors = world.loadSceneNow("Game");
        if (!errors.empty()) throw std::runtime_error(errors.front());
        Navigation& navigation = world.system<Navigation>();
        benchmark::DoNotOptimize(navigation.mesh());
        if (withPlayerMeshes && (!navigation.mesh("player") || !navigation.mesh("player crouched"))) {
            state.SkipWithError("the house names no player meshes");
            return -1;
        }
        times.push_back(msSince(t0));
    }
    return median(times);
}

void BM_HouseWarmReload(benchmark::State& state) {
    Audio::setDeviceWanted(false); // no sound device for the loads
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    const double figure = medianReload(state, world, false);
    Audio::setDeviceWanted(true);
    char label[160];
    std::snprintf(label, sizeof label, "warm reload %.1f ms (goal <= 300 ms)%s, %d navigation polygons",
                  figure, figure <= 300 ? "" : " MISSED",
                  world.system<Navigation>().bakedMesh()->polygonCount());
    state.SetLabel(label);
}
BENCHMARK(BM_HouseWarmReload)->Unit(benchmark::kMillisecond);

void BM_HouseLoadWithPlayerMeshes(benchmark::State& state) {
    Audio::setDeviceWanted(false); // no sound device for the loads
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    const double figure = medianReload(state, world, true);
    Audio::setDeviceWanted(true);
    if (figure < 0) return;
    char label[160];
    std::snprintf(label, sizeof label,
                  "load with the witch's and the player's meshes %.1f ms (goal <= 300 ms)%s", figure,
                  figure <= 300 ? "" : " MISSED");
    state.SetLabel(label);
}
BENCHMARK(BM_HouseLoadWithPlayerMeshes)->Unit(benchmark::kMillisecond);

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
                   std::to_string(navigation.bakedMesh()->tileCount()) +
                   " tiles a change (goal <= 16 ms, within a frame)");
}
BENCHMARK(BM_HouseFireOpensTheCorridor)->Unit(benchmark::kMillisecond);

} // namespace

// The benchmark executable runs this instead of the benchmarks when asked (see bench/main.cpp).
int houseColdStart() {
    return runColdStart();
}
