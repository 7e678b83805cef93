// The simple patroller on a floor of its own (patroller.json): its first destination, its pauses, the
// inclusive range of its chase, the wrap of its loop into a retreat, and a chase that waits out a pause.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation.h"
#include "game/witch/EnemyMovement.h"

namespace {

using namespace hex;

// Each test gets a fresh world with the scene loaded anew, so positions, pauses and the clock
// start over; the raw pointers belong to that world and last no longer than it.
struct Patroller : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    SceneObject* walker = nullptr;
    SceneObject* player = nullptr;
    NavMeshAgent* agent = nullptr;
    EnemyMovement* mover = nullptr;

    void SetUp() override {
        w.system<Navigation>();
        // A fatal failure here ends SetUp and gtest skips the test body, so the pointers below are
        // not used while still null.
        ASSERT_EQ(w.loadSceneFile(std::string(HEX_TEST_DATA) + "/patroller.json", "Patroller"),
                  std::vector<std::string>{});
        // Twenty frames to the second: the 1.1 s waits below come to about 22 frames, just past a
        // 1 s pause.
        w.setFixedFrameTime(0.05);
        walker = w.findByName("Walker");
        player = w.findByName("Player");
        agent = walker->get<NavMeshAgent>();
        mover = walker->get<EnemyMovement>();
    }
    // Looks the field up by its name as a string, so renaming it in the behaviour breaks this at
    // run time, not when compiling.
    bool flag(const char* name) { return mover->classInfo()->field(name)->get(*mover).asBool(); }
    int index() { return int(mover->classInfo()->field("currentPatrolIndex")->get(*mover).asNumber()); }
    // The player `d` east of the walker (same height), exactly.
    void playerAt(float d) {
        // Measured from where the walker stands now: once it has moved, the distance is no longer
        // `d` until this is called again.
        const Vec3 p = walker->transform().position();
        player->transform().setPosition({p.x + d, p.y, p.z});
    }
    void playerFar() { player->transform().setPosition({0, 0, 38}); }
    float z() { return walker->transform().position().z; }
};

TEST_F(Patroller, StartsTowardPointZeroAndPausesAtEachPoint) {
    w.advanceFrames(1);
    EXPECT_NEAR(agent->destination().z, 0, 1e-4) << "point 0 first";
    EXPECT_TRUE(agent->isStopped) << "it stands on point 0: a pause at once";
    w.advanceSeconds(1.1);
    EXPECT_FALSE(agent->isStopped);
    EXPECT_NEAR(agent->destination().z, 6, 1e-4);
    // Long enough to walk the 6 units, short enough that the pause at point 1 has not yet sent it
    // back.
    w.advanceSeconds(3);
    EXPECT_NEAR(z(), 6, 0.05);
}

TEST_F(Patroller, ItChasesAtExactlyItsRangeOnceAPauseIsOver) {
    w.advanceFrames(1); // pausing at point 0, 1 s
    const Vec3 still = walker->transform().position();
    playerAt(10.001f);
    w.advanceFrames(1);
    EXPECT_TRUE(flag("isHiding")) << "out of range: the retreat";
    playerAt(10.0f);
    w.advanceFrames(1);
    EXPECT_FALSE(flag("isHiding"));
    EXPECT_FALSE(flag("isPatrolling")) << "at exactly 10: chased";
    playerAt(5);
    // About 0.65 s since the start, still inside the 1 s pause; the next 0.6 s takes it to about
    // 1.25 s, past its end.
    w.advanceSeconds(0.5);
    EXPECT_EQ(walker->transform().position(), still) << "stopped until the pause ends";
    w.advanceSeconds(0.6);
    w.advanceFrames(3);
    EXPECT_NEAR(agent->destination().x, player->transform().position().x, 1e-3) << "then it chases";
    EXPECT_GT(walker->transform().position().x, still.x);
}

TEST_F(Patroller, LoopWrapsIntoRetreat) {
    w.advanceSeconds(1.1); // the pause at point 0
    // The time bound keeps a walker that never stops from hanging the test; the position check
    // below then fails instead.
    while (!agent->isStopped && w.time() < 10)
        w.advanceFrames(1);
    ASSERT_NEAR(z(), 6, 0.05) << "pausing at point 1";
    const double t0 = w.time();
    while (agent->isStopped && w.time() < t0 + 2)
        w.advanceFrames(1);
    // Read as the pause ends, with the walker still near z = 6: the index turns to 0 on leaving
    // point 1, not on reaching point 0.
    EXPECT_EQ(index(), 0);
    EXPECT_NEAR(agent->destination().z, 0, 1e-4) << "back toward point 0, not on to another";
    w.advanceSeconds(3);
    EXPECT_NEAR(z(), 0, 0.05);
}

} // namespace
