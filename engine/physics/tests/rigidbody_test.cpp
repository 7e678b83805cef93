/*
 * Drops, holds and pushes small boxes in a stepped world and compares their positions, velocities
 * and contacts with values worked out by hand. crate() puts a Rigidbody and a ContactRecorder on a
 * box, so a test advances the world first and then reads from the recorder what the body met.
 */
#include "engine/physics/tests/physics_fixture.h"

namespace hex::test {
namespace {

class ContactRecorder : public Behaviour {
  public:
    std::vector<std::string> tags;
    Vec3 normal{0};
    void OnCollisionEnter(const Contact& c) override {
        tags.push_back(c.tag);
        normal = c.normal;
    }
};

class Bodies : public PhysicsTest {
  protected:
    SceneObject& crate(Vec3 at) {
        SceneObject& o = box("Crate", at, {0.4f, 0.4f, 0.4f});
        o.add<Rigidbody>();
        o.add<ContactRecorder>();
        return o;
    }
};

TEST_F(Bodies, FallsOntoTaggedFloorsAndHearsTheTag) {
    for (const char* floorTag : {"PlancherWood", "Concrete"}) {
        SceneObject& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10}, floorTag);
        auto& floorEar = floor.add<ContactRecorder>();
        SceneObject& c = crate({0, 2, 0});
        world.advanceSeconds(2);
        auto* ear = c.get<ContactRecorder>();
        EXPECT_EQ(ear->tags, std::vector<std::string>{floorTag}) << "once per touch";
        // The normal the crate hears points up, out of the floor and toward the crate.
        EXPECT_NEAR(ear->normal.y, 1, 1e-3f);
        EXPECT_EQ(floorEar.tags, std::vector<std::string>{"Untagged"});
        // The floor's top is at -0.5 + 0.5 = 0 and the crate is 0.4 high, so its centre rests at
        // 0.2.
        EXPECT_NEAR(c.transform().position().y, 0.2f, 0.05f); // resting on the floor
        // Both objects go before the next round, so the second crate meets only the floor with the
        // second tag.
        world.removeNow(c);
        world.removeNow(floor);
    }
}

TEST_F(Bodies, KinematicBodyHoldsUntilReleased) {
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& c = crate({0, 3, 0});
    auto* rb = c.get<Rigidbody>();
    rb->isKinematic = true;
    world.advanceSeconds(1);
    EXPECT_FLOAT_EQ(c.transform().position().y, 3);
    c.transform().setPosition({1, 2, 0}); // follows its transform
    world.advanceFrames(1);
    EXPECT_FLOAT_EQ(c.transform().position().y, 2);
    rb->isKinematic = false;
    world.advanceSeconds(0.3);
    EXPECT_LT(c.transform().position().y, 1.8f);
    EXPECT_LT(rb->velocity.y, -1);
}

TEST_F(Bodies, ImpulseChangesVelocityByImpulseOverMass) {
    SceneObject& c = crate({0, 5, 0});
    auto* rb = c.get<Rigidbody>();
    rb->mass = 4;
    rb->useGravity = false;
    // 8 / 4 = 2, and the new velocity can be read at once, before a frame has run.
    rb->AddImpulse({8, 0, 0});
    EXPECT_FLOAT_EQ(rb->velocity.x, 2);
    world.advanceSeconds(1);
    EXPECT_NEAR(rb->velocity.x, 2, 1e-3f);
    EXPECT_NEAR(c.transform().position().x, 2, 0.05f);
    EXPECT_NEAR(c.transform().position().y, 5, 1e-3f);
    // VelocityChange leaves the mass out: an impulse of 4 on this mass of 4 would add only 1.
    rb->AddForce({0, 4, 0}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(rb->velocity.y, 4);
}

TEST_F(Bodies, NoColliderFallsWithoutShape) {
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& c = crate({0, 0.5f, 0});
    world.advanceSeconds(0.5);
    EXPECT_NEAR(c.transform().position().y, 0.2f, 0.05f);
    // The crate is at rest on the floor by now. Losing its shape must set it falling again, from
    // 0.2 down through the floor.
    world.removeNow(*c.get<BoxCollider>());
    world.advanceSeconds(0.5);
    EXPECT_LT(c.transform().position().y, -0.5f);
}

} // namespace
} // namespace hex::test
