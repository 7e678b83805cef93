// The swinging doors at rest (one of each registered class, "doors" of them: 26): their turning steps (each
// frame or each physics step) leave the rotation as it is and allocate nothing. "allocations" counts what
// their turning steps ask of the heap (goal: 0); the time is that of one step of all of them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/furniture/SwingingLeaf.h"
#include "tests/support/allocation_counter.h"

namespace {

void BM_DoorsAtRest(benchmark::State& state) {
    hex::World w(hex::WorldOptions{.echoLog = false});
    // Every registered class of a swinging door, one of each.
    std::vector<furniture::SwingingLeaf*> doors;
    for (const hex::ClassInfo* info : hex::Registry::instance().all()) {
        std::unique_ptr<hex::Component> made = info->create();
        if (!dynamic_cast<furniture::SwingingDoor*>(made.get())) continue;
        auto& o = w.createObject(info->name);
        o.add<hex::BoxCollider>();
        o.add<hex::AudioSource>();
        doors.push_back(dynamic_cast<furniture::SwingingLeaf*>(&o.attach(std::move(made), info)));
    }
    state.counters["doors"] = double(doors.size());
    // Open and shut each once, then let them come to rest.
    w.frame(0.02);
    for (auto* d : doors)
        d->OpenDoor();
    for (int i = 0; i < 300; ++i)
        w.frame(0.02);
    for (auto* d : doors)
        d->CloseDoor();
    for (int i = 0; i < 300; ++i)
        w.frame(0.02);

    std::size_t steps = 0;
    hex::test::AllocationCounter::start();
    for (auto _ : state) {
        for (auto* d : doors) {
            if (d->row().turning == furniture::Turning::EachFrame)
                d->Update();
            else
                d->FixedUpdate();
        }
        ++steps;
    }
    const double perStep = double(hex::test::AllocationCounter::stop().count) / double(steps ? steps : 1);
    state.counters["allocations"] = perStep;
    if (perStep > 0) state.SkipWithError("the doors at rest allocate");
}
BENCHMARK(BM_DoorsAtRest)->Unit(benchmark::kNanosecond);

} // namespace
