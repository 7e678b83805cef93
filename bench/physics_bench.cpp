// Physics figures on a house-sized scene: about 300 static boxes (floors, walls, furniture).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace hex;

// A 15 x 20 grid of rooms' worth of boxes: a floor tile, and a wall or a piece of furniture on each.
struct House {
    World world{WorldOptions{HEX_ASSET_DIR, 1, false}};
    SceneObject* player = nullptr;
    CharacterController* mover = nullptr;

    explicit House(int bodies = 0) {
        world.setFixedFrameTime(0.02);
        // The size is set after the collider has been added, so refresh() has to follow it.
        auto add = [&](Vec3 at, Vec3 size) {
            SceneObject& o = world.createObject("Box");
            o.transform().setPosition(at);
            auto& c = o.add<BoxCollider>();
            c.size = size;
            c.refresh();
        };
        // A single slab is the floor of the whole grid: 1 thick and centred at -0.5, so its top is
        // y = 0, where the walls and tables stand.
        add({0, -0.5f, 0}, {60, 1, 80});
        for (int i = 0; i < 15; ++i)
            for (int j = 0; j < 20; ++j) {
                const Vec3 at{i * 4.0f - 30, 0, j * 4.0f - 40};
                // 100 of the 300 cells get a wall and 200 a table, which makes 301 static boxes
                // with the floor.
                if ((i + j) % 3 == 0)
                    add(at + Vec3(0, 1.5f, 2), {4, 3, 0.2f}); // a wall
                else
                    add(at + Vec3(1, 0.4f, 1), {1, 0.8f, 0.6f}); // a table
            }
        player = &world.createObject("Player");
        player->tag = "Player";
        player->transform().setPosition({0.5f, 0.1f, 0.5f});
        mover = &player->add<CharacterController>();
        mover->height = 1.4f;
        mover->radius = 0.3f;
        mover->center = {0, 0.7f, 0};
        for (int b = 0; b < bodies; ++b) {
            SceneObject& o = world.createObject("Item");
            // Layers of five, 1 apart by integer division: item 7 starts at x = 0, y = 3, touching
            // no other item.
            o.transform().setPosition({float(b % 5) - 2, 2.0f + float(b / 5), 3});
            auto& c = o.add<BoxCollider>();
            c.size = {0.2f, 0.2f, 0.2f};
            c.refresh();
            o.add<Rigidbody>();
        }
        // The first frame runs here, so its one-off work stays out of the timed loops.
        world.advanceFrames(1);
    }
};

void BM_ProbeRay(benchmark::State& state) {
    House house;
    Physics& physics = Physics::of(house.world);
    const LayerMask mask = LayerMask::allBut({"IngoreDetect"});
    int i = 0;
    for (auto _ : state) {
        // 64 headings 0.1 radian apart make a full turn. Each ray sinks only about 0.33 over its
        // 1.7 reach, to 0.87, so it clears the tables at 0.8 and, of the static boxes, can meet
        // only walls.
        const float a = float(i++ % 64) * 0.1f;
        benchmark::DoNotOptimize(
            physics.raycast(Vec3(0.5f, 1.2f, 0.5f), Vec3(std::sin(a), -0.2f, std::cos(a)), 1.7f, mask));
    }
}
BENCHMARK(BM_ProbeRay);

void BM_UnlimitedRay(benchmark::State& state) {
    House house;
    Physics& physics = Physics::of(house.world);
    int i = 0;
    for (auto _ : state) {
        // Rising 0.05 per unit from 1.2, a ray passes the wall tops at 3 after 36 units.
        const float a = float(i++ % 64) * 0.1f;
        benchmark::DoNotOptimize(
            physics.raycast(Vec3(0.5f, 1.2f, 0.5f), Vec3(std::sin(a), 0.05f, std::cos(a))));
    }
}
BENCHMARK(BM_UnlimitedRay);

void BM_FixedStepWithMoverAnd20Bodies(benchmark::State& state) {
    House house(20);
    Physics& physics = Physics::of(house.world);
    int i = 0;
    for (auto _ : state) {
        const float a = float(i++ % 200) * 0.0314f;
        // 200 headings of 0.0314 radian close a circle, so the sideways moves cancel out unless
        // something blocks the mover; the -0.4 presses it to the floor on every step.
        house.mover->Move(Vec3(std::sin(a), 0, std::cos(a)) * 0.05f + Vec3(0, -0.4f, 0));
        physics.physicsStep(0.02f);
    }
}
BENCHMARK(BM_FixedStepWithMoverAnd20Bodies);

} // namespace
