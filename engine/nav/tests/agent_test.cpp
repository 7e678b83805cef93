// Navigation agents: walking a path, arrival, remaining distance, the stop flag, teleports and
// unreachable destinations.
#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/tests/nav_fixtures.h"

namespace hex::test {
namespace {

// The world runs at this fixed step, so 60 frames are one second of walking.
constexpr float kFrame = 1.0f / 60;

// The surface of the mesh lies up to one cell height (0.05) above the floor it was baked from.
void expectStandingAt(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.z, expected.z, 0.01f);
    // The height gets one cell height of 0.05 and 0.01 to spare.
    EXPECT_NEAR(actual.y, expected.y, 0.06f);
}

// Gives each test a world of its own with the L-shaped corridor already baked. The level is built
// in code, so the constructor calls bake() itself, and a test that adds static geometry later has
// to bake again.
class AgentTest : public ::testing::Test {
  protected:
    AgentTest() : world(WorldOptions{{}, 1, false}) {
        world.setFixedFrameTime(kFrame);
        buildLCorridor(world, walkableRoot(world));
        navigation().bake();
    }
    Navigation& navigation() { return world.system<Navigation>(); }

    NavMeshAgent& spawnAgent(Vec3 at, float speed = 2) {
        SceneObject& witch = world.createObject("Witch");
        // Placed before the agent is added, so the agent first sees this position and not the
        // world's origin, which lies outside the walkable strip.
        witch.transform().setPosition(at);
        auto& agent = witch.add<NavMeshAgent>();
        agent.speed = speed;
        return agent;
    }
    // Runs frames until the agent has arrived (remaining distance 0), at most `seconds`; returns the frames.
    int walk(NavMeshAgent& agent, float seconds = 30) {
        // The frame comes before the check, so success returns at least 1 and callers test for >
        // 0. An agent without a destination also has a remaining distance of 0 and would count as
        // arrived, so most callers check the position too.
        for (int frame = 1; frame <= int(seconds / kFrame); ++frame) {
            world.advanceFrames(1);
            if (agent.remainingDistance() == 0) return frame;
        }
        return -1;
    }

    // Both lie in the middle of the 1.2 wide corridor, at opposite ends. The goal's z of 9.4 is
    // 0.3 short of the end of the walkable strip at 9.7.
    const Vec3 start{0.6f, 0, 0.6f};
    const Vec3 goal{9.4f, 0, 9.4f};
    World world;
};

TEST_F(AgentTest, SettingADestinationFindsThePathAtOnce) {
    NavMeshAgent& agent = spawnAgent(start);
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_FALSE(agent.hasPath());
    agent.setDestination(goal);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    // Two legs of about 8.5 each, by way of the inner corner at (9.1, 0, 0.9): roughly 17 in all.
    // No frame has run yet, so the agent is still at rest.
    EXPECT_NEAR(agent.remainingDistance(), *navigation().pathLength(start, goal), 1e-3f);
    EXPECT_EQ(agent.velocity(), Vec3(0));
}

TEST_F(AgentTest, WalksThePathAndStops) {
    NavMeshAgent& agent = spawnAgent(start);
    Transform& body = agent.transform();
    agent.setDestination(goal);
    float previous = agent.remainingDistance();
    float fastest = 0;
    bool turnedIntoSecondLeg = false;
    // The walk of about 17 units at speed 2 takes some 9 seconds; the limit of 30 ends the loop if
    // the agent gets stuck.
    for (int frame = 0; frame < 1800 && agent.remainingDistance() > 0; ++frame) {
        world.advanceFrames(1);
        const Vec3 p = body.position();
        EXPECT_LE(agent.remainingDistance(), previous + 1e-4f);
        EXPECT_TRUE(navigation().isOnMesh(p)) << p.x << ", " << p.z;
        previous = agent.remainingDistance();
        fastest = std::max(fastest, glm::length(agent.velocity()));
        // From the corner at z = 0.9 to z = 3 are 2.1 units, about a second at speed 2, while the
        // quarter turn at 120 degrees per second takes 0.75. So the turn is over here.
        if (p.z > 3 && agent.remainingDistance() > 1) {
            // In the second leg it faces +z (turned from +x at 120 degrees per second).
            EXPECT_GT(glm::dot(body.forward(), Vec3(0, 0, 1)), 0.95f);
            turnedIntoSecondLeg = true;
        }
    }
    // Without this the facing check could pass by never having run.
    EXPECT_TRUE(turnedIntoSecondLeg);
    EXPECT_EQ(agent.remainingDistance(), 0);
    expectStandingAt(body.position(), goal);
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_LE(fastest, agent.speed + 1e-3f);
    EXPECT_GT(fastest, agent.speed - 1e-3f);
    EXPECT_TRUE(agent.hasPath()) << "an agent that arrived keeps its path";
}

TEST_F(AgentTest, AccelerationAndBrakingShapeItsSpeed) {
    NavMeshAgent& agent = spawnAgent(start, 3);
    agent.setDestination(Vec3(6.6f, 0, 0.6f));
    world.advanceFrames(1);
    // From rest, one frame adds one frame's worth of acceleration and no more.
    EXPECT_NEAR(glm::length(agent.velocity()), agent.acceleration * kFrame, 1e-3f);
    world.advanceFrames(60);
    EXPECT_NEAR(glm::length(agent.velocity()), 3, 1e-3f);
    // A chaser sets its destination every frame: a new one ahead keeps its speed.
    agent.setDestination(Vec3(6.6f, 0, 0.5f));
    world.advanceFrames(1);
    EXPECT_NEAR(glm::length(agent.velocity()), 3, 1e-2f);
    // Braking at 8 from 3 takes 0.56 units: near the end it is slower, then rests exactly there.
    while (agent.remainingDistance() > 0.2f)
        world.advanceFrames(1);
    // With 0.2 left and braking at 8, the speed is at most sqrt(2 * 8 * 0.2), about 1.8.
    EXPECT_LT(glm::length(agent.velocity()), 2);
    ASSERT_GT(walk(agent, 2), 0);
    EXPECT_NEAR(agent.transform().position().x, 6.6f, 1e-3f);
    EXPECT_NEAR(agent.transform().position().z, 0.5f, 1e-3f);
}

TEST_F(AgentTest, StoppingDistanceEndsTheWalkShortOfTheEnd) {
    NavMeshAgent& agent = spawnAgent(start);
    agent.stoppingDistance = 1;
    agent.setDestination(Vec3(6.6f, 0, 0.6f));
    // walk() would not do here: it waits for a remaining distance of 0, and this agent rests with
    // 1 left, at x = 6.6 - 1.
    world.advanceSeconds(8);
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_NEAR(agent.remainingDistance(), 1, 0.05f);
    EXPECT_NEAR(agent.transform().position().x, 5.6f, 0.05f);
}

TEST_F(AgentTest, StopFlagKeepsThePathButHoldsStill) {
    NavMeshAgent& agent = spawnAgent(start);
    agent.setDestination(goal);
    world.advanceFrames(30);
    agent.isStopped = true;
    // One frame lets the agent act on the flag; the 60 that follow must not change anything, hence
    // the exact comparison.
    world.advanceFrames(1);
    const Vec3 held = agent.transform().position();
    const float remaining = agent.remainingDistance();
    world.advanceFrames(60);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FLOAT_EQ(agent.remainingDistance(), remaining);
    agent.isStopped = false;
    EXPECT_GT(walk(agent), 0);
    expectStandingAt(agent.transform().position(), goal);
}

TEST_F(AgentTest, FrozenTimeFreezesTheAgent) {
    NavMeshAgent& agent = spawnAgent(start);
    agent.setDestination(goal);
    world.advanceFrames(10);
    world.setTimeScale(0);
    const Vec3 held = agent.transform().position();
    world.advanceFrames(30);
    EXPECT_EQ(agent.transform().position(), held);
    world.setTimeScale(1);
    world.advanceFrames(1);
    EXPECT_NE(agent.transform().position(), held);
}

TEST_F(AgentTest, TeleportOffTheMeshHoldsStill) {
    NavMeshAgent& agent = spawnAgent(start);
    Transform& body = agent.transform();
    agent.setDestination(goal);
    world.advanceFrames(30);

    const Vec3 far(1000, 1000, 1000);
    body.setPosition(far);
    // No frame has run since the teleport: the agent answers for its new position at once.
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.velocity(), Vec3(0));
    EXPECT_FLOAT_EQ(agent.remainingDistance(), glm::length(goal - far));
    world.advanceFrames(60);
    EXPECT_EQ(body.position(), far);
    EXPECT_EQ(agent.destination(), goal);
    // A new destination while away is kept too, and measured in a straight line.
    const Vec3 middle(5, 0, 0.6f);
    agent.setDestination(middle);
    EXPECT_FLOAT_EQ(agent.remainingDistance(), glm::length(middle - far));

    // Back in the second leg, the way to `middle` leads round the corner and is about 8.2 long,
    // against 6.2 in a straight line, so the check tells a found path from a measured distance.
    const Vec3 back(9.4f, 0, 5);
    body.setPosition(back);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), *navigation().pathLength(back, middle), 1e-3f);
    EXPECT_GT(walk(agent), 0);
    expectStandingAt(body.position(), middle);
}

TEST_F(AgentTest, TeleportOnTheMeshWalksOn) {
    NavMeshAgent& agent = spawnAgent(start);
    agent.setDestination(goal);
    world.advanceFrames(20);
    const Vec3 jump(9.4f, 0, 6);
    agent.transform().setPosition(jump);
    EXPECT_EQ(agent.velocity(), Vec3(0));
    // 9.4 - 6, straight up the second leg.
    EXPECT_NEAR(agent.remainingDistance(), 3.4f, 1e-2f);
    world.advanceFrames(1);
    EXPECT_GT(agent.transform().position().z, 6);
    EXPECT_NEAR(agent.transform().position().x, 9.4f, 1e-3f);
}

TEST_F(AgentTest, UnreachableGoesToNearestPoint) {
    // An island of floor with no way to it, beyond the end of the second leg.
    addSlab(world, world.findByName("Level"), "Island", 8.8f, 10, 12, 14, 0);
    navigation().bake();
    NavMeshAgent& agent = spawnAgent(Vec3(9.4f, 0, 6));
    const Vec3 island(9.4f, 0, 13);
    // The island is walkable itself, so the destination is out of reach only because nothing joins
    // the two floors.
    ASSERT_TRUE(navigation().isOnMesh(island));
    agent.setDestination(island);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), 3.7f, 0.05f) << "to the end of the corridor at z = 9.7";
    EXPECT_GT(walk(agent), 0);
    EXPECT_NEAR(agent.transform().position().z, 9.7f, 0.05f);
    // The agent keeps the point it was given, not the nearest one it walked to.
    EXPECT_EQ(agent.destination(), island);
}

TEST_F(AgentTest, DestinationAboveTheFloorIsTakenDownToIt) {
    NavMeshAgent& agent = spawnAgent(start);
    agent.setDestination(Vec3(5, 1.6f, 0.6f)); // an eye point
    // 5 - 0.6 along the floor; with the height of 1.6 counted in, it would be about 4.7.
    EXPECT_NEAR(agent.remainingDistance(), 4.4f, 0.01f);
    EXPECT_GT(walk(agent), 0);
    EXPECT_NEAR(agent.transform().position().y, 0, 0.06f);
}

TEST_F(AgentTest, BaseOffsetKeepsTheOriginAboveTheSurface) {
    NavMeshAgent& agent = spawnAgent(Vec3(0.6f, 1, 0.6f));
    agent.baseOffset = 1;
    agent.transform().setPosition(Vec3(0.6f, 1.01f, 0.6f)); // placed again with the offset known
    agent.setDestination(Vec3(4, 0, 0.6f));
    EXPECT_GT(walk(agent), 0);
    EXPECT_NEAR(agent.transform().position().y, 1, 0.06f);
}

TEST_F(AgentTest, ResetPathForgetsTheDestination) {
    NavMeshAgent& agent = spawnAgent(start);
    agent.setDestination(goal);
    world.advanceFrames(10);
    agent.resetPath();
    // Read right after resetPath, with no frame between: the agent may not even roll to a stop.
    const Vec3 held = agent.transform().position();
    world.advanceFrames(10);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.hasDestination());
}

TEST_F(AgentTest, AgentOfARemovedOrHiddenObjectIsLeftAlone) {
    NavMeshAgent& agent = spawnAgent(start);
    agent.setDestination(goal);
    SceneObject& witch = agent.object();
    witch.setActive(false);
    world.advanceFrames(10);
    EXPECT_EQ(witch.transform().position(), start);
    witch.setActive(true);
    world.advanceFrames(10);
    EXPECT_NE(witch.transform().position(), start) << "walks on to the destination it kept";
    // The agent is gone after this. The frames and the bake go through the list of agents and
    // would touch it if it had not left the list; there is nothing else to check.
    world.removeNow(witch);
    world.advanceFrames(2);
    navigation().bake();
}

TEST(AgentWithoutMesh, StandsStill) {
    World world(WorldOptions{{}, 1, false});
    auto& agent = world.createObject("Witch").add<NavMeshAgent>();
    agent.setDestination(Vec3(3, 0, 4));
    EXPECT_FALSE(agent.isOnNavMesh());
    // Without a mesh the distance is the straight line: 3 and 4 along the axes give 5.
    EXPECT_FLOAT_EQ(agent.remainingDistance(), 5);
    world.advanceFrames(10);
    EXPECT_EQ(agent.transform().position(), Vec3(0));

    // Geometry built afterwards: the next bake puts the agent on the mesh, on its way.
    addSlab(world, &walkableRoot(world), "Floor", -1, 5, -1, 5, 0);
    // The agent was there before the mesh. The bake places every listed agent again, and this one
    // takes up the destination it has kept.
    world.system<Navigation>().bake();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.remainingDistance(), 5, 0.01f);
    world.advanceSeconds(5);
    expectStandingAt(agent.transform().position(), Vec3(3, 0, 4));
}

} // namespace
} // namespace hex::test
