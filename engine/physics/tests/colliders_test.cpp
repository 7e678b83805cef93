/*
 * Checks the triangles colliders produce, which colliders count as static, and how scene files
 * declare them. The triangle tests collect appendWorldTriangles output in plain vectors and
 * compare extents, indices or winding. expectOutward is the shared winding check; it needs a
 * centre that the shape surrounds and indices that lie within the vertex list.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/physics/tests/physics_fixture.h"

namespace hex::test {
namespace {

class Colliders : public PhysicsTest {};

// Every triangle's front normal points away from the shape's centre.
void expectOutward(const std::vector<Vec3>& v, const std::vector<int>& idx, Vec3 centre) {
    ASSERT_EQ(idx.size() % 3, 0u);
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
        // The length of n does not matter, just the side it points to; a triangle without area
        // gives 0 and fails too.
        const Vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0) << "triangle " << i / 3;
    }
}

TEST_F(Colliders, BoxTrianglesFollowPoseScaleAndCentre) {
    SceneObject& o = box("Crate", {10, 0, 0}, {2, 1, 1});
    o.transform().setLocalScale({1, 2, 1});
    o.transform().setEulerAngles({0, 90, 0});
    o.get<BoxCollider>()->center = {0, 0.5f, 0};
    std::vector<Vec3> v;
    std::vector<int> idx;
    o.get<BoxCollider>()->appendWorldTriangles(v, idx);
    // Six faces of two triangles, three indices each.
    EXPECT_EQ(idx.size(), 36u);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const Vec3& p : v)
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Turned a quarter about Y: the 2-long side lies along Z; scale doubles the height; centre lifts it by 1.
    EXPECT_NEAR(lo.x, 9.5f, 1e-4f);
    EXPECT_NEAR(hi.x, 10.5f, 1e-4f);
    EXPECT_NEAR(lo.z, -1, 1e-4f);
    EXPECT_NEAR(lo.y, 0, 1e-4f);
    EXPECT_NEAR(hi.y, 2, 1e-4f);
    expectOutward(v, idx, {10, 1, 0});
}

TEST_F(Colliders, RoundShapesWindOutward) {
    SceneObject& s = world.createObject("Ball");
    s.add<SphereCollider>().radius = 0.25f;
    SceneObject& c = world.createObject("Pill");
    c.transform().setPosition({3, 0, 0});
    c.add<CapsuleCollider>().direction = CapsuleAxis::X;
    std::vector<Vec3> v;
    std::vector<int> idx;
    s.get<SphereCollider>()->appendWorldTriangles(v, idx);
    expectOutward(v, idx, {0, 0, 0});
    // Ball points left in v would reach x = -0.25 and make the longest 3.25 instead of 1.
    v.clear();
    idx.clear();
    c.get<CapsuleCollider>()->appendWorldTriangles(v, idx);
    // Farthest reach along X from the pill's middle at x = 3: half the height, round ends
    // included.
    float longest = 0;
    for (const Vec3& p : v)
        longest = std::max(longest, std::fabs(p.x - 3));
    EXPECT_NEAR(longest, 1, 1e-4f); // height 2 along X
}

TEST_F(Colliders, MeshSkipsTrianglesWithBadIndices) {
    SceneObject& o = world.createObject("Floor");
    auto& m = o.add<MeshCollider>();
    m.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.triangles = {0, 1, 2, 0, 1, 7, 2}; // the second triangle names a missing vertex, the last is cut short
    m.refresh();
    std::vector<Vec3> v;
    std::vector<int> idx;
    m.appendWorldTriangles(v, idx);
    // Comparing the whole list also shows that no part of a dropped triangle stays behind.
    EXPECT_EQ(idx, (std::vector<int>{0, 1, 2}));
}

TEST_F(Colliders, StaticUnlessABodyOrTheMover) {
    SceneObject& wall = box("Wall", {0, 0, 0}, {1, 1, 1});
    SceneObject& crate = box("Crate", {5, 0, 0}, {1, 1, 1});
    // The box collider exists already, so the body's rebuild can take it as its shape.
    crate.add<Rigidbody>();
    SceneObject& player = world.createObject("Player");
    auto& mover = player.add<CharacterController>();
    EXPECT_TRUE(wall.get<Collider>()->isStatic());
    EXPECT_FALSE(crate.get<Collider>()->isStatic());
    EXPECT_EQ(crate.get<Collider>()->attachedRigidbody(), crate.get<Rigidbody>());
    // The mover has no Rigidbody and still must not count as static.
    EXPECT_FALSE(mover.isStatic());
}

TEST_F(Colliders, SceneFileDeclaresColliders) {
    const std::string good = ::testing::TempDir() + "colliders_good.json";
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // loaded.
    std::ofstream(good) << R"({"objects": [
        {"name": "Floor", "tag": "Concrete", "layer": "IngoreDetect",
         "components": [{"class": "BoxCollider", "size": [4, 0.2, 4], "center": [0, -0.1, 0]}]},
        {"name": "Zone", "components": [{"class": "SphereCollider", "radius": 2, "isTrigger": true}]}]})";
    // Fatal on failure, since the lines below use the found objects without testing for null.
    ASSERT_TRUE(world.loadSceneFile(good, "Good").empty());
    auto* floor = world.findByName("Floor")->get<BoxCollider>();
    EXPECT_EQ(floor->size, Vec3(4, 0.2f, 4));
    EXPECT_EQ(floor->layer(), LayerMask::layerNumber("IngoreDetect"));
    EXPECT_TRUE(world.findByName("Zone")->get<SphereCollider>()->isTrigger);

    const std::string bad = ::testing::TempDir() + "colliders_bad.json";
    std::ofstream(bad) << R"({"objects": [{"name": "Floor",
        "components": [{"class": "BoxCollider", "size": [4, 0.2]}]}]})";
    // Two numbers stand where size needs three: the single error must name both the object and the
    // field.
    const auto errors = world.loadSceneFile(bad, "Bad");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Floor"), std::string::npos);
    EXPECT_NE(errors[0].find("BoxCollider.size"), std::string::npos);
}

} // namespace
} // namespace hex::test
