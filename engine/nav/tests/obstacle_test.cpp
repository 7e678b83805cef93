// Obstacles: geometry that the game takes away or moves while the scene runs. Hiding, removing or moving
// one bakes again only the tiles it touches, and agents go the new way.
#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/tests/nav_fixtures.h"

namespace hex::test {
namespace {

constexpr float kFrame = 1.0f / 60;

// Six rooms in a row (x 0..30, z 0..5), joined by doorways 1 wide in the middle of each inner wall; a
// block fills the doorway between the third and the fourth room (x = 15).
class ObstacleTest : public ::testing::Test {
  protected:
    ObstacleTest() : world(WorldOptions{{}, 1, false}) {
        world.setFixedFrameTime(kFrame);
        SceneObject& house = walkableRoot(world, "House");
        buildHouse(world, house, 6, 1, 0);
        block = &addBox(world, &house, "Fire", kDoorway, Vec3(0.3f, 2.4f, 1.2f));
        block->add<NavigationObstacle>();
        navigation().bake();
    }
    Navigation& navigation() { return world.system<Navigation>(); }
    bool through() { return navigation().pathLength(west, east).has_value(); }

    static constexpr Vec3 kDoorway{15, 1.2f, 2.5f};
    const Vec3 west{12.5f, 0, 2.5f}, east{17.5f, 0, 2.5f};
    World world;
    SceneObject* block = nullptr;
};

TEST_F(ObstacleTest, HideShowRemoveTogglesWay) {
    ASSERT_FALSE(through()) << "baked shut";
    EXPECT_TRUE(block->get<NavigationObstacle>()->inMesh());
    world.advanceFrames(1);
    EXPECT_EQ(navigation().tilesRebuilt(), 0) << "nothing changed since the bake";

    block->setActive(false);
    EXPECT_FALSE(through()) << "not before the frame has run";
    world.advanceFrames(1);
    EXPECT_TRUE(through());
    EXPECT_FALSE(block->get<NavigationObstacle>()->inMesh());

    block->setActive(true);
    world.advanceFrames(1);
    EXPECT_FALSE(through());

    // Switched off and on within one frame: nothing to bake.
    const int before = navigation().tilesRebuilt();
    block->get<NavigationObstacle>()->setEnabled(false);
    block->get<NavigationObstacle>()->setEnabled(true);
    world.advanceFrames(1);
    EXPECT_EQ(navigation().tilesRebuilt(), before);

    world.removeNow(*block);
    world.advanceFrames(1);
    EXPECT_TRUE(through());
    // Only the tiles round the doorway were baked, and the rest of the house is as it was.
    EXPECT_LT(navigation().tilesRebuilt(), navigation().bakedMesh()->tileCount());
    EXPECT_NEAR(*navigation().pathLength({2.5f, 0, 2.5f}, {27.5f, 0, 2.5f}), 25.0f, 0.05f);
}

// A walker of another size follows the obstacle in the same frame, its mesh's tiles baked again in place.
TEST_F(ObstacleTest, OtherWalkersFollow) {
    world.activeScene().settings["navigation"] = {{"agents", {{"small", {{"agentRadius", 0.25}}}}}};
    navigation().bake();
    const NavMesh* small = navigation().mesh("small");
    ASSERT_NE(small, nullptr);
    ASSERT_FALSE(navigation().findPath("small", west, east)->complete);
    block->setActive(false);
    world.advanceFrames(1);
    EXPECT_TRUE(navigation().findPath("small", west, east)->complete);
    EXPECT_EQ(navigation().mesh("small"), small) << "its tiles baked again, not the whole mesh";
    block->setActive(true);
    world.advanceFrames(1);
    EXPECT_FALSE(navigation().findPath("small", west, east)->complete);
}

TEST_F(ObstacleTest, MovedObstacleBakedAtRest) {
    // A wall that sinks into the floor: while it moves nothing is baked; the frame after it stops, the way
    // is open.
    const int before = navigation().tilesRebuilt();
    for (int i = 1; i <= 10; ++i) {
        block->transform().setPosition(kDoorway - Vec3(0, 0.26f * float(i), 0));
        world.advanceFrames(1);
        EXPECT_EQ(navigation().tilesRebuilt(), before) << "frame " << i;
    }
    world.advanceFrames(1);
    EXPECT_GT(navigation().tilesRebuilt(), before);
    EXPECT_TRUE(through());
}

TEST_F(ObstacleTest, ARigidBodyObstacleCountsUntilItGoes) {
    // A plank nailed across a doorway (a kinematic body) blocks it like any obstacle, and not as static
    // geometry: without the marker it would not be baked at all.
    SceneObject& plank =
        addBox(world, &*world.findPath("House"), "Plank", {10, 1.2f, 2.5f}, {0.1f, 2.4f, 1.2f});
    plank.add<Rigidbody>().setKinematic(true);
    navigation().bake();
    EXPECT_TRUE(navigation().pathLength({7.5f, 0, 2.5f}, {12.5f, 0, 2.5f})) << "a body is not static";
    plank.add<NavigationObstacle>();
    world.advanceFrames(1);
    EXPECT_FALSE(navigation().pathLength({7.5f, 0, 2.5f}, {12.5f, 0, 2.5f}));
    world.removeAfter(plank, 0.5);
    world.advanceSeconds(0.6);
    EXPECT_TRUE(navigation().pathLength({7.5f, 0, 2.5f}, {12.5f, 0, 2.5f}));
}

TEST_F(ObstacleTest, AnAgentGoesTheNewWay) {
    SceneObject& witch = world.createObject("Witch");
    witch.transform().setPosition(west);
    auto& agent = witch.add<NavMeshAgent>();
    agent.speed = 3;
    agent.setDestination(east);
    for (int i = 0; i < 120; ++i)
        world.advanceFrames(1);
    EXPECT_LT(witch.transform().position().x, 15) << "she waits at the block, as near as she can get";

    world.removeNow(*block);
    world.advanceFrames(1);
    EXPECT_GT(agent.remainingDistance(), 2) << "on her way again";
    for (int i = 0; i < 180; ++i)
        world.advanceFrames(1);
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_NEAR(witch.transform().position().x, east.x, 0.05f);
}

} // namespace
} // namespace hex::test
