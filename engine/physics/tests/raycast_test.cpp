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
    struct Case {
        float length;
        LayerMask mask;
        const char* tag;
    };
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
    for (const Case& c : cases)
        EXPECT_EQ(tagAlongZ(c.length, c.mask), c.tag) << "length " << c.length;
}

TEST_F(Raycasts, ReportsPointNormalDistanceAndObject) {
    auto hit = physics().raycast(Vec3(0), Vec3(0, 0, 3), kUnlimited,
                                 LayerMask::allBut({"IngoreDetect", "Ignore Raycast"}));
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
    auto hit =
        physics().raycast(Vec3(0), Vec3(0, 0, 1), kUnlimited, LayerMask::defaultLayers(), TriggerHits::Hit);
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

TEST_F(Raycasts, TurnedBoxesCapsulesAndSpheresAreMetOnTheirSurface) {
    // Off the row of boxes: a cube turned 30 degrees, an upright capsule (caps of 0.5 round a segment of
    // 1), a ball of radius 1. Points and normals are exact, far within the hundredth an iterative cast
    // stops at.
    SceneObject& cube = box("Cube", {-10, 0, 0}, {2, 2, 2}, "Cube");
    cube.transform().setEulerAngles({0, 30, 0});
    SceneObject& figure = world.createObject("Capsule");
    figure.transform().setPosition({10, 0, 0});
    auto& capsule = figure.add<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2;
    capsule.refresh();
    SceneObject& ball = world.createObject("Ball");
    ball.transform().setPosition({20, 0, 0});
    auto& sphere = ball.add<SphereCollider>();
    sphere.radius = 1;
    sphere.refresh();
    const Vec3 cubeFace = cube.transform().rotation() * Vec3(0, 0, -1);
    struct Case {
        Vec3 from, direction;
        const SceneObject* object;
        float distance;
        Vec3 normal;
    };
    const Case cases[] = {
        {{-10, 0, -5}, {0, 0, 1}, &cube, 5 - 1 / std::cos(glm::radians(30.0f)), cubeFace},
        {{10, 0, -5}, {0, 0, 1}, &figure, 4.5f, {0, 0, -1}},          // the side
        {{10, 5, 0}, {0, -1, 0}, &figure, 4, {0, 1, 0}},              // the top of the upper cap
        {{10.3f, 5, 0}, {0, -1, 0}, &figure, 4.1f, {0.6f, 0.8f, 0}},  // the upper cap off its top
        {{10, -5, 0.4f}, {0, 1, 0}, &figure, 4.2f, {0, -0.6f, 0.8f}}, // the lower cap from below
        {{20, 0.6f, -5}, {0, 0, 1}, &ball, 4.2f, {0, 0.6f, -0.8f}},
    };
    for (const Case& c : cases) {
        auto hit = physics().raycast(c.from, c.direction);
        ASSERT_TRUE(hit) << c.object->name;
        EXPECT_EQ(hit->object, c.object);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.object->name;
        EXPECT_NEAR(glm::length(hit->normal - c.normal), 0, 1e-4f) << c.object->name;
    }
    // Passing by a cap's rim, and starting inside the capsule: no hit.
    EXPECT_FALSE(physics().raycast(Vec3(10.51f, 5, 0), Vec3(0, -1, 0), 10));
    EXPECT_FALSE(physics().raycast(Vec3(10, 0.9f, 0), Vec3(0, 1, 0), 10));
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
    auto through = physics().raycast(feet, toTarget, kUnlimited, LayerMask::defaultLayers(),
                                     TriggerHits::Ignore, &figure);
    ASSERT_TRUE(through);
    EXPECT_EQ(through->tag, "Player");
    auto fromChest = physics().raycast(Vec3(10, 1.2f, 0), Vec3(0, 0, 1), kUnlimited,
                                       LayerMask::defaultLayers(), TriggerHits::Ignore, &figure);
    ASSERT_TRUE(fromChest);
    EXPECT_EQ(fromChest->tag, "Player") << "its arm, a child, is passed through too";
    auto blocked = physics().raycast(Vec3(10, 1.2f, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->object, &arm) << "without it the arm is in the way";
}

} // namespace
} // namespace hex::test
