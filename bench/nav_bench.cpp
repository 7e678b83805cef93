// Navigation on a house of 30 rooms (about 300 static boxes): baking its mesh, finding paths across it,
// one frame of an agent chasing a moving target, and one change of an obstacle (the tiles round a doorway
// baked again).
#include <benchmark/benchmark.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/tests/nav_fixtures.h"

namespace {

using namespace hex;

struct House {
    World world{WorldOptions{.echoLog = false}};
    int boxes = 0;
    House() { boxes = test::buildHouse(world, test::walkableRoot(world, "House")); }
    Navigation& navigation() { return world.system<Navigation>(); }
};

// Room centres are clear of the furniture (the middle prop is 0.8 x 0.6): walk between points beside them.
Vec3 roomPoint(int x, int z) {
    return Vec3(float(x) * 5 + 1.5f, 0, float(z) * 5 + 2.5f);
}

void BM_NavBakeHouse(benchmark::State& state) {
    House house;
    for (auto _ : state)
        house.navigation().bake();
    state.SetLabel(std::to_string(house.boxes) + " boxes, " +
                   std::to_string(house.navigation().bakedMesh()->polygonCount()) +
                   " polygons (goal <= 300 ms)");
}
BENCHMARK(BM_NavBakeHouse)->Unit(benchmark::kMillisecond);

void BM_NavPathAcrossHouse(benchmark::State& state) {
    House house;
    const NavMesh& mesh = *house.navigation().mesh();
    // From the corner room to rooms all over the house.
    std::vector<std::pair<Vec3, Vec3>> trips;
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 5; ++z)
            trips.push_back({roomPoint(0, 0), roomPoint(x, z)});
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = trips[i++ % trips.size()];
        benchmark::DoNotOptimize(mesh.pathLength(from, to));
    }
    if (!mesh.pathLength(roomPoint(0, 0), roomPoint(5, 4))) state.SkipWithError("no path across the house");
    state.SetLabel("goal <= 20 us");
}
BENCHMARK(BM_NavPathAcrossHouse)->Unit(benchmark::kMicrosecond);

void BM_NavAgentChaseFrame(benchmark::State& state) {
    House house;
    SceneObject& witch = house.world.createObject("Witch");
    witch.transform().setPosition(roomPoint(0, 0));
    auto& agent = witch.add<NavMeshAgent>();
    agent.speed = 3;
    house.world.clock().frameDelta = 1.0f / 60;
    int frame = 0;
    for (auto _ : state) {
        // The target moves about the far rooms; the witch sets her destination to it every frame.
        const Vec3 target = roomPoint(5, 4 - (frame / 120) % 3) + Vec3(0, 1.6f, float(frame % 60) * 0.01f);
        agent.setDestination(target);
        house.navigation().afterUpdate();
        if (agent.remainingDistance() == 0) witch.transform().setPosition(roomPoint(0, 0));
        ++frame;
    }
}
BENCHMARK(BM_NavAgentChaseFrame)->Unit(benchmark::kMicrosecond);

void BM_NavObstacleChange(benchmark::State& state) {
    House house;
    // A block in the doorway between two rooms in the middle of the house, shown and hidden in turn.
    SceneObject& block = test::addBox(house.world, house.world.findPath("House"), "Block", {15, 1.2f, 12.5f},
                                      {0.3f, 2.4f, 1.2f});
    block.add<NavigationObstacle>();
    house.navigation().bake();
    int tiles = 0, changes = 0;
    for (auto _ : state) {
        block.setActive(!block.activeSelf());
        tiles += house.navigation().updateObstacles();
        ++changes;
    }
    state.SetLabel(std::to_string(tiles / std::max(1, changes)) + " of " +
                   std::to_string(house.navigation().bakedMesh()->tileCount()) +
                   " tiles a change (goal <= 16 ms, within a frame)");
}
BENCHMARK(BM_NavObstacleChange)->Unit(benchmark::kMillisecond);

} // namespace
