// The house's frame headless, with the player walking his round through the input (see
// tests/support/house_walk.h) and everything else in the house running as in play: the median and the
// 99th percentile of the frame time (goal: median <= 25 us, at most 1.5 % of a 60 fps frame's 16.7 ms),
// and the heap allocations of the frame's
// thread per steady frame (goal: 0). A frame that writes the log is an event (the witch arrives at a
// noise, a door opens): its allocations are counted apart, as the allocation test does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/house_walk.h"

namespace {

using namespace hex;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 12;
constexpr double kBudgetUs = 1e6 / 60; // a frame at 60 frames a second

void BM_HouseFrameWalking(benchmark::State& state) {
    Audio::setDeviceWanted(false); // as the game runs headless
    World world{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    test::HouseWalk walk(world);
    std::string error;
    if (!walk.begin(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 2 * test::HouseWalk::kRoundFrames; ++i)
        walk.frame(); // two rounds to settle
    std::vector<double> us;
    us.reserve(std::size_t(state.max_iterations));
    test::AllocationCounter::start();
    long frame = 0, events = 0;
    std::size_t eventAllocations = 0;
    for (auto _ : state) {
        test::AllocationCounter::setMark(frame++);
        const auto logged = world.log().written();
        const std::size_t before = test::AllocationCounter::count();
        const auto t0 = Clock::now();
        walk.frame();
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (world.log().written() != logged) {
            ++events;
            eventAllocations += test::AllocationCounter::count() - before;
            test::AllocationCounter::forgetSinceMark();
        }
    }
    const auto allocations = test::AllocationCounter::stop();
    Audio::setDeviceWanted(true);
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2], p99 = us[us.size() * 99 / 100];
    const double perFrame = double(allocations.count) / double(us.size() - std::size_t(events));
    const double share = median / kBudgetUs * 100;
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["budget_percent"] = share;
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["event_frames"] = double(events);
    char label[320];
    std::snprintf(label, sizeof label,
                  "median %.1f us (goal <= 25 us)%s, p99 %.1f us; %.2f %% of the 16.7 ms frame (goal <= 1.5 "
                  "%%)%s, p99 %.2f %%; "
                  "%.2f allocations a steady frame (goal 0)%s; %ld event frames with %zu allocations",
                  median, median <= 25 ? "" : " MISSED", p99, share, share <= 1.5 ? "" : " MISSED",
                  p99 / kBudgetUs * 100, perFrame, allocations.count == 0 ? "" : " MISSED", events,
                  eventAllocations);
    state.SetLabel(label);
}
BENCHMARK(BM_HouseFrameWalking)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kRounds* test::HouseWalk::kRoundFrames);

} // namespace
