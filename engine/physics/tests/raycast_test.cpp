#include "engine/physics/tests/physics_fixture.h"

namespace hex::test {
namespace {

class Raycasts : public PhysicsTest {
protected:
    // A row of tagged boxes along +Z: near one on "IngoreDetect", then one on "Ignore Raycast", then a door.
    void SetUp() override {
        box("Hidden", {0, 0, 2}, {1, 1, 0.2f}, "Hammer ").layer = LayerMask::layerNumber("IngoreDetect");
        box("NoRays", {0, 0, 4}, {1, 1, 0.2f}, "Ghost").layer = LayerMask::kIgnoreRaycast;
        box("Door", {0, 0, 6}, {1, 1, 0.2f}, " DoorGarge");
    }
    std::string tagAlongZ(float length, LayerMask mask) {
        auto hit = physics().raycast(Vec3(0), Vec3(0, 0, 1), length, mask);
        return hit ? std::string(hit->tag) : "(none)";
    }
};

TEST_F(Raycasts, MasksAndLengthsChooseTheNearestHit) {
    struct Case { float length; LayerMask mask; const char* tag; };
    const Case cases[] = {
        {kUnlimited, LayerMask::defaultLayers(), "Hammer "},
        // An explicit mask holds "Ignore Raycast" unless it names it.
        {kUnlimited, LayerMask::allBut({"IngoreDetect"}), "Ghost"},
        {kUnlimited, LayerMask::allBut({"IngoreDetect", "Ignore Raycast"}), " DoorGarge"},
        {kUnlimited, LayerMask::only({"Ignore Raycast"}), "Ghost"},
        {1.7f, LayerMask::allBut({"IngoreDetect"}), "(none)"},
        {5.85f, LayerMask::allBut({"IngoreDetect", "Ignore Raycast"}), "(none)"},
        {5.95f, LayerMask::allBut({"IngoreDetect", "Ignore Raycast"}), " DoorGarge"},
    };
    for (const Case& c : cases) EXPECT_EQ(tagAlongZ(c.length, c.mask), c.tag) << "length " << c.length;
}

TEST_F(Raycasts, ReportsPointNormalDistanceAndObject) {
    auto hit = physics().raycast(Vec3(0), Vec3(0, 0, 3), kUnlimited, LayerMask::allBut({"IngoreDetect", "Ignore Raycast"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, world.findByName("Door"));
    EXPECT_EQ(hit->collider, world.findByName("Door")->get<Collider>());
    EXPECT_NEAR(hit->distance, 5.9f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 5.9f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
}

TEST_F(Raycasts, StartingInsideABoxDoesNotHitIt) {
    // From inside the door, forward and backward: the box around the origin is not hit either way.
    EXPECT_FALSE(physics().raycast(Vec3(0, 0, 6), Vec3(0, 0, 1)));
    auto back = physics().raycast(Vec3(0, 0, 6), Vec3(0, 0, -1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tag, "Hammer ");
    // From a sphere's centre, and from a point on a box's surface going out.
    world.createObject("Ball").add<SphereCollider>();
    EXPECT_FALSE(physics().raycast(Vec3(0, 0, 0), Vec3(0, 1, 0)));
    EXPECT_FALSE(physics().raycast(Vec3(0, 0, 6.1f), Vec3(0, 0, 1)));
}

TEST_F(Raycasts, TriggersAreSeenOnlyWhenAsked) {
    trigger("Zone", {0, 0, 1}, {2, 2, 0.5f}).tag = "Zone";
    EXPECT_EQ(tagAlongZ(kUnlimited, LayerMask::defaultLayers()), "Hammer ");
    auto hit = physics().raycast(Vec3(0), Vec3(0, 0, 1), kUnlimited, LayerMask::defaultLayers(), TriggerHits::Hit);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Zone");
}

TEST_F(Raycasts, MeshIsHitFromTheFrontOnly) {
    SceneObject& o = world.createObject("Floor");
    o.tag = "PlancherWood";
    o.transform().setPosition({0, -1, 0});
    auto& m = o.add<MeshCollider>();
    // Two triangles of a 2x2 square whose front faces up.
    m.vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.refresh();
    auto down = physics().raycast(Vec3(0.2f, 0, 0.3f), Vec3(0, -1, 0), 6);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->tag, "PlancherWood");
    EXPECT_NEAR(down->distance, 1, 1e-4f);
    EXPECT_NEAR(down->normal.y, 1, 1e-4f);
    EXPECT_FALSE(physics().raycast(Vec3(0.2f, -3, 0.3f), Vec3(0, 1, 0), 6));
}

TEST_F(Raycasts, DisabledOrRemovedCollidersLeaveAtOnce) {
    auto* door = world.findByName("Door")->get<BoxCollider>();
    auto* hidden = world.findByName("Hidden");
    hidden->setActive(false);
    EXPECT_EQ(tagAlongZ(kUnlimited, LayerMask::defaultLayers()), " DoorGarge");
    door->setEnabled(false);
    EXPECT_EQ(tagAlongZ(kUnlimited, LayerMask::defaultLayers()), "(none)");
    door->setEnabled(true);
    EXPECT_EQ(tagAlongZ(kUnlimited, LayerMask::defaultLayers()), " DoorGarge");
    world.removeNow(*door);
    EXPECT_EQ(tagAlongZ(kUnlimited, LayerMask::defaultLayers()), "(none)");
    hidden->setActive(true);
    EXPECT_EQ(tagAlongZ(kUnlimited, LayerMask::defaultLayers()), "Hammer ");
}

TEST_F(Raycasts, StaticColliderFollowsItsTurningDoor) {
    SceneObject& hinge = world.createObject("Hinge");
    hinge.transform().setPosition({5, 0, 0});
    SceneObject& leaf = box("Leaf", {5.5f, 0, 0}, {1, 2, 0.1f}, "Door");
    leaf.setParent(&hinge);
    EXPECT_TRUE(physics().raycast(Vec3(5.5f, 0, -2), Vec3(0, 0, 1), 5));
    hinge.transform().setEulerAngles({0, 90, 0}); // the leaf swings to lie along -Z from the hinge
    EXPECT_FALSE(physics().raycast(Vec3(5.5f, 0, -2), Vec3(0, 0, 1), 5));
    auto hit = physics().raycast(Vec3(3, 0, -0.5f), Vec3(1, 0, 0), 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Door");
    // Scale applies to the shape.
    leaf.transform().setLocalScale({1, 1, 10});
    EXPECT_TRUE(physics().raycast(Vec3(5.4f, 0, -2), Vec3(0, 0, 1), 5));
}

TEST_F(Raycasts, AFigurePassesThroughItsOwnBody) {
    // A figure whose capsule rests on its feet, with an arm below it: rays from its feet toward a
    // target ahead and above start on its own surface.
    SceneObject& figure = world.createObject("Figure");
    figure.tag = "Witch";
    figure.transform().setPosition({10, 0, 0});
    auto& body = figure.add<CapsuleCollider>();
    body.radius = 0.35f;
    body.height = 1.95f;
    body.center = {0, 0.975f, 0};
    body.refresh();
    SceneObject& arm = box("Arm", {10, 1.2f, 0.4f}, {0.1f, 0.1f, 0.4f}, "Witch");
    arm.setParent(&figure);
    box("Target", {10, 1.3f, 3}, {1, 1, 0.2f}, "Player");
    const Vec3 feet{10, 0, 0};
    const Vec3 toTarget = Vec3(10, 1.3f, 2.9f) - feet;
    auto through = physics().raycast(feet, toTarget, kUnlimited, LayerMask::defaultLayers(), TriggerHits::Ignore, &figure);
    ASSERT_TRUE(through);
    EXPECT_EQ(through->tag, "Player");
    auto fromChest = physics().raycast(Vec3(10, 1.2f, 0), Vec3(0, 0, 1), kUnlimited, LayerMask::defaultLayers(),
                                       TriggerHits::Ignore, &figure);
    ASSERT_TRUE(fromChest);
    EXPECT_EQ(fromChest->tag, "Player") << "its arm, a child, is passed through too";
    auto blocked = physics().raycast(Vec3(10, 1.2f, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->object, &arm) << "without it the arm is in the way";
}

} // namespace
} // namespace hex::test
