// One frame of a scene with 1,000 behaviours and 200 sequences that wait: the cost of the frame loop.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

// Puts a small load on every frame through Update and LateUpdate, and offers two sequences that
// don't end during a run, so the number waiting stays steady.
class Ticker : public hex::Behaviour {
  public:
    float total = 0;
    void Update() override { total += world().deltaTime(); }
    // The decay keeps total bounded: gaining 1/60 a frame, it levels off near 999/60, about 16.7.
    void LateUpdate() override { total *= 0.999f; }
    hex::Sequence waitLong() { co_await hex::wait(1e9); }
    hex::Sequence blink() {
        for (;;) {
            total += 1;
            co_await hex::wait(0.5);
        }
    }
};

void FrameWithThousandBehaviours(benchmark::State& state) {
    hex::World w(hex::WorldOptions{.echoLog = false});
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 1000; ++i) {
        auto& o = w.createObject("Thing " + std::to_string(i));
        tickers.push_back(&o.add<Ticker>());
    }
    // Indices 0, 4, 8 and so on blink: 50 sequences resume about every 30 frames, the other 150
    // just wait.
    for (int i = 0; i < 200; ++i) {
        if (i % 4 == 0)
            tickers[std::size_t(i)]->blink();
        else
            tickers[std::size_t(i)]->waitLong();
    }
    // Kept ahead of the timed loop so that first-frame work stays out of the figure.
    w.advanceFrames(2);
    for (auto _ : state)
        w.frame(1.0 / 60.0);
    state.counters["waiting"] = double(w.waitingSequences());
}
BENCHMARK(FrameWithThousandBehaviours)->Unit(benchmark::kMicrosecond);

} // namespace
