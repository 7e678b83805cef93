#include "engine/physics/tests/physics_fixture.h"

namespace hex::test {
namespace {

class Mover : public PhysicsTest {
  protected:
    void SetUp() override {
        box("Floor", {0, -0.5f, 0}, {40, 1, 40}, "Concrete");
        player = &world.createObject("Player");
        player->tag = "Player";
        mover = &player->add<CharacterController>();
        mover->height = 1.4f;
        mover->radius = 0.3f;
        mover->center = {0, 0.7f, 0};
    }
    // Walks with the game's pace: 2.5 units per second sideways and 20 down, 50 frames a second.
    void walk(Vec3 direction, int frames) {
        for (int i = 0; i < frames; ++i)
            mover->Move(math::normalize(direction) * (2.5f * 0.02f) + Vec3(0, -20 * 0.02f, 0));
    }
    Vec3 at() const { return player->transform().position(); }

    SceneObject* player = nullptr;
    CharacterController* mover = nullptr;
};

TEST_F(Mover, StandsOnTheFloorAndIsGrounded) {
    player->transform().setPosition({0, 1, 0});
    walk({0, 0, 0}, 10);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(at().y, 0, mover->skinWidth + 1e-3f);
    // Rays see the capsule and report the object's tag; a ray from the feet down sees the floor.
    auto hit = physics().raycast(Vec3(0, 0.7f, -5), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Player");
    auto down = physics().raycast(at(), Vec3(0, -1, 0), 0.2f);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->tag, "Concrete");
}

TEST_F(Mover, NeverPassesAWallAtAnySpeed) {
    box("Wall", {0, 1, 3}, {10, 2, 0.1f});
    for (float length : {0.05f, 1.0f, 10.0f, 1000.0f}) {
        player->transform().setPosition({0, 0.01f, 0});
        mover->Move({0, 0, length});
        EXPECT_LT(at().z, 3 - 0.05f - mover->radius + 1e-3f) << "move of " << length;
        EXPECT_TRUE(mover->collisionFlags() & CollidedSides || length < 2);
    }
}

TEST_F(Mover, SlidesAlongAWallAndStopsInACorner) {
    box("WallNorth", {0, 1, 3}, {10, 2, 0.2f});
    box("WallEast", {3, 1, 0}, {0.2f, 2, 10});
    player->transform().setPosition({0, 0.01f, 2});
    walk({1, 0, 1}, 50); // diagonally into the north wall: slides east along it
    EXPECT_GT(at().x, 1.5f);
    EXPECT_LT(at().z, 3 - 0.1f - 0.3f + 1e-3f);
    walk({1, 0, 1}, 100); // into the corner: stays there, inside both walls' limits
    EXPECT_LT(at().x, 3 - 0.1f - 0.3f + 1e-3f);
    EXPECT_LT(at().z, 3 - 0.1f - 0.3f + 1e-3f);
    EXPECT_GT(at().x, 2.4f);
}

TEST_F(Mover, ClimbsStepsUpToTheStepHeight) {
    // A staircase of 0.2-high steps going +Z, and a 0.5-high ledge beside it.
    for (int i = 0; i < 5; ++i)
        box("Step" + std::to_string(i), {0, 0.1f * (i + 1), 2 + 0.5f * i}, {2, 0.2f * (i + 1), 0.5f});
    box("Ledge", {5, 0.25f, 2}, {2, 0.5f, 2});
    player->transform().setPosition({0, 0.01f, 0});
    walk({0, 0, 1}, 80);                                 // 4 units ahead
    EXPECT_NEAR(at().y, 1.0f + mover->skinWidth, 0.02f); // on the top step
    EXPECT_NEAR(at().z, 4, 1e-3f);
    player->transform().setPosition({5, 0.01f, 0});
    walk({0, 0, 1}, 100);
    EXPECT_LT(at().y, 0.2f);
    EXPECT_LT(at().z, 1 - 0.3f + 1e-3f);
}

TEST_F(Mover, WalksUpGentleSlopesButNotSteepOnes) {
    // 8-long planks rising toward +Z from the floor at z = 2: one at 20 degrees, one at 60.
    auto plank = [&](const char* name, float x, float degrees) {
        const float a = degrees * math::kDeg2Rad;
        box(name, {x, 4 * std::sin(a), 2 + 4 * std::cos(a)}, {2, 0.1f, 8})
            .transform()
            .setEulerAngles({-degrees, 0, 0});
    };
    plank("Ramp", 0, 20);
    plank("Cliff", 6, 60);
    player->transform().setPosition({0, 0.01f, 0});
    walk({0, 0, 1}, 120); // 6 units ahead: 4 of them up the ramp
    EXPECT_GT(at().y, 1.2f);
    EXPECT_GT(at().z, 5.5f);
    player->transform().setPosition({6, 0.01f, 0});
    walk({0, 0, 1}, 120);
    EXPECT_LT(at().y, 0.5f);
    EXPECT_LT(at().z, 2.5f);
}

TEST_F(Mover, HitsTheFloorAtHighSpeed) {
    player->transform().setPosition({0, 50, 0});
    mover->Move({0, -5000, 0});
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(at().y, 0, mover->skinWidth + 1e-3f);
    // And it applies no gravity of its own.
    player->transform().setPosition({0, 3, 0});
    mover->Move({0.1f, 0, 0});
    EXPECT_NEAR(at().y, 3, 1e-4f);
    EXPECT_FALSE(mover->isGrounded());
}

TEST_F(Mover, CrouchingShrinksTheCapsuleAtOnce) {
    box("Table", {0, 1.1f, 3}, {2, 0.2f, 2}); // underside at 1.0
    player->transform().setPosition({0, 0.01f, 0});
    walk({0, 0, 1}, 30);
    EXPECT_LT(at().z, 2 - 0.3f + 1e-3f); // standing, it does not fit under
    mover->height = 0.5f;
    mover->center = {0, 0.25f, 0};
    walk({0, 0, 1}, 40);
    EXPECT_GT(at().z, 3);
    auto probe = physics().raycast(Vec3(at().x, 0.8f, at().z - 3), Vec3(0, 0, 1), 5);
    EXPECT_FALSE(probe && probe->tag == "Player"); // the ray passes over the crouched capsule
}

TEST_F(Mover, LayersKeptApartPassThrough) {
    // assets/layers.json keeps "Player" and "Props" apart.
    const int props = LayerMask::layerNumber("Props");
    ASSERT_GE(props, 0);
    player->layer = LayerMask::layerNumber("Player");
    player->transform().setPosition({0, 0.01f, 0});
    walk({0, 0, 0}, 2);
    // A body let go inside the capsule falls through it to the floor, and the player stays put.
    SceneObject& dropped = box("Dropped", {0, 1.2f, 0}, {0.2f, 0.2f, 0.2f});
    dropped.layer = props;
    dropped.get<BoxCollider>()->refresh();
    dropped.add<Rigidbody>();
    world.advanceSeconds(1.5);
    EXPECT_NEAR(dropped.transform().position().y, 0.1f, 0.02f);
    walk({0, 0, 0}, 5);
    EXPECT_NEAR(at().x, 0, 1e-4f);
    EXPECT_NEAR(at().z, 0, 1e-4f);
    // A wall of that layer does not stop the walk; rays still see it.
    SceneObject& wall = box("PropWall", {0, 1, 1}, {4, 2, 0.2f});
    wall.layer = props;
    wall.get<BoxCollider>()->refresh();
    EXPECT_TRUE(physics().raycast(Vec3(0, 1, -1), Vec3(0, 0, 1), 5));
    walk({0, 0, 1}, 50);
    EXPECT_GT(at().z, 1.5f);
    // The same wall on the default layer does.
    wall.layer = 0;
    wall.get<BoxCollider>()->refresh();
    player->transform().setPosition({0, 0.01f, 0});
    walk({0, 0, 1}, 50);
    EXPECT_LT(at().z, 1 - 0.1f - 0.3f + 1e-3f);
}

} // namespace
} // namespace hex::test
