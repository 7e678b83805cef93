// The bot's figures (qa/autoplay.h): the frame cost of the house headless while the witch hunts and the bot
// plays (median and 99th percentile, as a share of the 16.7 ms budget of a 60 Hz frame, goal <= 1.5 %), the
// headless speed of a whole escape from the menu (simulated seconds per wall-clock second, goal >= 500x),
// and its escapes where the witch hunts: in the normal and the hard difficulty over 32 seeds each (two that
// draw each key set and layout), with the shop's purchases (goals: normal 16 of 16 of the first seeds within
// an hour of game and 12 of them within half an hour, hard 12 of 16 within an hour), and without the special
// item, on its hiding alone (reported, no goal).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/console.h"
#include "engine/core/world.h"
#include "engine/platform/user_settings.h"
#include "engine/ui/console_commands.h"
#include "qa/autoplay.h"
#include "tests/support/allocation_counter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetUs = 1e6 / 60.0;

// A world and a bot as `hexhouse --headless --autoplay` makes them.
struct Run {
    std::unique_ptr<hex::World> world;
    std::unique_ptr<hex::Console> console;
    std::unique_ptr<Autoplay> bot;
    std::string error;

    Run(unsigned long long seed, const char* difficulty, double timeLimit, const char* shop = "") {
        hex::Audio::setDeviceWanted(false);
        const BotOptions o{.seed = seed, .difficulty = difficulty, .timeLimit = timeLimit, .shop = shop};
        world = std::make_unique<hex::World>(
            hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .seed = seed, .echoLog = false});
        world->system<hex::UserSettings>().open({});
        console = std::make_unique<hex::Console>(*world);
        hex::addInputCommands(*console, *world);
        bot = std::make_unique<Autoplay>(*world, *console, o);
        if (!bot->load(HEX_ASSET_DIR, error)) return;
        const auto errors = world->loadSceneNow("Menu");
        if (!errors.empty()) error = errors.front();
    }
    ~Run() { hex::Audio::setDeviceWanted(true); }
    void frame() {
        bot->beforeFrame();
        world->advanceFrames(1);
    }
    // Until the bot walks the house (the intro over), at most a minute of game time.
    bool untilPlaying() {
        for (int i = 0; i < 3600 && !bot->finished(); ++i) {
            frame();
            if (bot->status().rfind("walking", 0) == 0) return true;
        }
        return false;
    }
};

// A minute of play in the normal difficulty: the witch walks her round, sees the bot, hunts it; the bot
// walks, opens doors, takes and uses things, hides.
void BM_AutoplayFrameHunted(benchmark::State& state) {
    Run run(1, "normal", 0, "eye"); // without the special item, whose fire would end her hunt
    if (!run.error.empty() || !run.untilPlaying()) {
        state.SkipWithError(run.error.empty() ? "the bot did not start playing" : run.error.c_str());
        return;
    }
    std::vector<double> us;
    us.reserve(std::size_t(state.max_iterations));
    // Allocations of the steady frames: those where neither the game wrote a log line nor the bot had an
    // event (a new status, a console query of a step's state).
    hex::test::AllocationCounter::start(4);
    long frame = 0, events = 0;
    for (auto _ : state) {
        hex::test::AllocationCounter::setMark(frame++);
        const auto logged = run.world->log().written();
        const auto botEvents = run.bot->events();
        const auto t0 = Clock::now();
        run.frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (run.world->log().written() != logged || run.bot->events() != botEvents) {
            ++events;
            hex::test::AllocationCounter::forgetSinceMark();
        }
    }
    const auto allocations = hex::test::AllocationCounter::stop();
    if (std::getenv("HEXHOUSE_BENCH_SITES"))
        for (int i = 0; i < allocations.siteCount; ++i)
            std::cerr << allocations.sites[i].count << " at frame " << allocations.sites[i].mark << ":\n"
                      << allocations.sites[i].callStack() << "\n";
    const double perFrame = double(allocations.count) / double(std::max<long>(1, long(us.size()) - events));
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2], p99 = us[us.size() * 99 / 100];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["median_budget_pct"] = 100 * median / kBudgetUs;
    state.counters["allocs_per_frame"] = perFrame;
    char label[260];
    std::snprintf(
        label, sizeof label,
        "median %.1f us = %.2f %% of 16.7 ms (goal <= 1.5 %%)%s, p99 %.1f us = %.2f %%; %.2f allocations a "
        "steady frame (%ld event frames)",
        median, 100 * median / kBudgetUs, 100 * median / kBudgetUs <= 1.5 ? "" : " MISSED", p99,
        100 * p99 / kBudgetUs, perFrame, events);
    state.SetLabel(label);
}
BENCHMARK(BM_AutoplayFrameHunted)->Unit(benchmark::kMicrosecond)->Iterations(3600);

// A whole escape in the easiest difficulty from the menu's first frame (the loads and bakes included).
void BM_AutoplayEscapeSpeed(benchmark::State& state) {
    double simulated = 0, wall = 0;
    bool escaped = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Run run(1, "baby", 1500);
        while (run.error.empty() && !run.bot->finished())
            run.frame();
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        simulated += run.world->clock().time;
        escaped = escaped && run.bot->succeeded();
        if (!run.error.empty()) std::cerr << "autoplay: " << run.error << "\n";
        if (!run.bot->succeeded()) run.bot->printSummary(std::cerr);
    }
    const double speed = simulated / wall;
    state.counters["speed_x"] = speed;
    char label[160];
    std::snprintf(label, sizeof label, "%.0f simulated s per wall s (goal >= 500x)%s%s", speed,
                  speed >= 500 ? "" : " MISSED", escaped ? "" : "; the bot did NOT escape");
    state.SetLabel(label);
}
BENCHMARK(BM_AutoplayEscapeSpeed)->Unit(benchmark::kMillisecond)->Iterations(1);

// Two seeds that draw each key set and layout: the first 16 are the runs of the tests (docs/house.md,
// "Autoplay"), the next 16 draw the same 16 again.
constexpr unsigned long long kSeeds[32] = {1,  23, 12, 11, 33,  31, 21, 16, 14, 13, 19, 10, 15, 22, 34, 27,
                                           55, 43, 39, 52, 127, 56, 28, 8,  3,  9,  24, 20, 47, 4,  6,  2};

// One game per seed, at most an hour of game time each: how many escape, within an hour and within half an
// hour (of the first 16 and of all 32), their mean game time, the catches and the fires per game.
void BM_AutoplayEscapes(benchmark::State& state, const char* difficulty, const char* shop, int seeds) {
    int escapes = 0, within1800 = 0, first = 0, firstWithin1800 = 0, games = 0, catches = 0, burns = 0;
    double escapeTime = 0;
    for (auto _ : state) {
        for (int i = 0; i < seeds; ++i) {
            Run run(kSeeds[i], difficulty, 3600, shop);
            while (run.error.empty() && !run.bot->finished())
                run.frame();
            ++games;
            catches += run.bot->catches();
            burns += run.bot->burns();
            if (run.bot->succeeded()) {
                const double t = run.bot->gameTime();
                ++escapes;
                escapeTime += t;
                within1800 += t <= 1800;
                if (i < 16) {
                    ++first;
                    firstWithin1800 += t <= 1800;
                }
            }
            run.bot->printSummary(std::cerr);
        }
    }
    state.counters["escapes"] = escapes;
    state.counters["escapes_1800"] = within1800;
    state.counters["mean_escape_s"] = escapes ? escapeTime / escapes : 0;
    state.counters["catches_per_game"] = double(catches) / std::max(1, games);
    char label[320];
    std::snprintf(label, sizeof label,
                  "%s%s: %d of %d escaped within 3600 s (first 16: %d, %d within 1800 s), %d within 1800 s, "
                  "%.0f s on average; %.2f catches, %.2f fires a game",
                  difficulty, *shop ? " without the special item" : "", escapes, games, first,
                  firstWithin1800, within1800, escapes ? escapeTime / escapes : 0.0,
                  double(catches) / std::max(1, games), double(burns) / std::max(1, games));
    state.SetLabel(label);
}
BENCHMARK_CAPTURE(BM_AutoplayEscapes, normal, "normal", "", 32)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoplayEscapes, hard, "hard", "", 32)->Unit(benchmark::kSecond)->Iterations(1);
// Where the shop sells only the eye warning: the bot's hiding alone, the first 16 seeds.
BENCHMARK_CAPTURE(BM_AutoplayEscapes, normal_hiding, "normal", "eye", 16)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoplayEscapes, hard_hiding, "hard", "eye", 16)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace
