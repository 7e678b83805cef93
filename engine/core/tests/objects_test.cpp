// Objects, finds, removal, handles, copies and transforms.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/scene_file.h"
#include "engine/core/tests/test_classes.h"

namespace hex::test {
namespace {

// gtest builds a new fixture for each test, so every test starts with its own empty world and
// nothing created or logged in one reaches another. Echo is off; the tests read what was written
// through w.log().
struct ObjectsTest : ::testing::Test {
    World w{WorldOptions{.echoLog = false}};
};

TEST_F(ObjectsTest, FindTakesTheFirstActive) {
    auto& a = w.createObject("Door");
    auto& house = w.createObject("House");
    auto& b = w.createObject("Door", &house);
    EXPECT_EQ(w.findByName("Door"), &a);
    a.setActive(false);
    EXPECT_EQ(w.findByName("Door"), &b);
    house.setActive(false);
    EXPECT_EQ(w.findByName("Door"), nullptr)
        << "an object under an inactive parent is not active in the hierarchy";
    EXPECT_EQ(w.findByName("Door "), nullptr) << "names match exactly";
    EXPECT_EQ(w.findPath("House/Door"), &b) << "paths reach inactive objects";
}

TEST_F(ObjectsTest, FindFirstBehaviourSkipsInactiveObjects) {
    auto& a = w.createObject("A");
    auto& ra = a.add<Recorder>();
    auto& rb = w.createObject("B").add<Recorder>();
    EXPECT_EQ(w.findFirst<Recorder>(), &ra);
    a.setActive(false);
    EXPECT_EQ(w.findFirst<Recorder>(), &rb);
    EXPECT_EQ(w.findFirstByClassName("Recorder"), &rb);
}

TEST_F(ObjectsTest, RemovalEmptiesEveryHandle) {
    auto& parent = w.createObject("P");
    auto& child = w.createObject("C", &parent);
    auto& r = child.add<Recorder>();
    // The handles are taken while everything is alive. Only the parent is removed below, so the
    // child's handles, down to its component and transform, must empty through the hierarchy.
    Ref<SceneObject> hp = parent.ref(), hc = child.ref();
    Ref<Recorder> hr(&r);
    Ref<Transform> ht(child.transform());
    w.removeNow(parent);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_FALSE(ht);
    // wasSet() tells a handle whose object has gone from one that was never given an object.
    EXPECT_TRUE(hp.wasSet());
    EXPECT_EQ(w.findByName("C"), nullptr);
    EXPECT_EQ(w.findFirst<Recorder>(), nullptr);
    w.advanceFrames(2); // memory goes at the end of the frame; the handles stay safe
    EXPECT_EQ(hr.get(), nullptr);
}

TEST_F(ObjectsTest, RemovalAtTheEndOfTheFrameAndLater) {
    auto& a = w.createObject("A");
    auto& b = w.createObject("B");
    auto& c = w.createObject("C");
    auto& cr = c.add<Recorder>();
    Ref<SceneObject> ha = a.ref(), hb = b.ref();
    Ref<Recorder> hcr(&cr);
    w.removeAtEndOfFrame(a);
    EXPECT_TRUE(ha) << "still there for the rest of the frame";
    w.removeAfter(b, 0.5);
    w.removeAfter(cr, 0.35);
    // With 0.1 s frames, 0.1, 0.3, 0.4 and 0.5 s have passed after the four advances below. The
    // 0.35 s removal is still ahead at 0.3 and done at 0.4; the 0.5 s one is done only after the
    // fifth frame.
    w.setFixedFrameTime(0.1);
    w.advanceFrames(1);
    EXPECT_FALSE(ha);
    w.advanceFrames(2);
    EXPECT_TRUE(hb);
    EXPECT_TRUE(hcr);
    w.advanceFrames(1);
    EXPECT_FALSE(hcr) << "a single component can go on its own";
    EXPECT_TRUE(c.activeInHierarchy());
    w.advanceFrames(1);
    EXPECT_FALSE(hb);
}

TEST_F(ObjectsTest, NeedNamesTheFieldOnce) {
    auto& r = w.createObject("R").add<Recorder>();
    // Both entries stay empty. They live in the vector's own storage, outside the Recorder, yet
    // need() must still trace points[1] back to the field that owns the list.
    r.points.resize(2);
    EXPECT_EQ(r.need(r.target), nullptr);
    EXPECT_EQ(r.need(r.points[1]), nullptr) << "a list's entry is told by the list's name";
    // A repeated call still returns null but adds no second line, which is why the counts below
    // are 1.
    EXPECT_EQ(r.need(r.target), nullptr);
    const auto& lines = w.log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Recorder on R: target is not set; the step is skipped"),
              1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Recorder on R: points is not set; the step is skipped"),
              1);
    EXPECT_EQ(r.fieldName(&r.speed), "speed");
    // This reference belongs to no field of r, so fieldName() has only its general wording to
    // give.
    const Ref<SceneObject> elsewhere;
    EXPECT_EQ(r.fieldName(&elsewhere), "a reference");
}

TEST_F(ObjectsTest, CopiesAreNamedAfterTemplate) {
    auto bp = std::make_shared<ObjectBlueprint>();
    // The name ends in a space, and the copy's name below is expected to have exactly one space
    // before "(Clone)".
    bp->name = "Hammer ";
    bp->active = false;
    bp->components.push_back({"Recorder", Registry::instance().find("Recorder"), {}});
    Template t{"Hammer ", bp};
    auto& parent = w.createObject("Parent");
    (void)parent;
    SceneObject* copy = w.spawn(t, {1, 2, 3}, math::euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Hammer (Clone)");
    EXPECT_FALSE(copy->activeSelf()) << "keeps the template's active flag";
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_NEAR(copy->transform().position().y, 2, 1e-5);
    EXPECT_TRUE(w.log().lines().empty()) << "an inactive copy is not created yet";

    // The template holds the same shared blueprint, so this change reaches the next spawn without
    // building a new Template.
    bp->active = true;
    SceneObject* live = w.spawn(t);
    // The whole log is compared: the inactive copy wrote nothing, and the live one wrote its line
    // before spawn() returned.
    EXPECT_EQ(w.log().lines(), std::vector<std::string>{"Hammer (Clone):Awake"})
        << "created inside the spawn call";
    EXPECT_EQ(w.findByName("Hammer (Clone)"), live);
}

TEST_F(ObjectsTest, OnlyRootsSurviveLoads) {
    auto& root = w.createObject("Flags");
    auto& child = w.createObject("Inner", &root);
    // The request for a child is refused with a log line that gives its full path. It must be made
    // for the root, and the child then shares the root's scene.
    w.keepAcrossLoads(child);
    EXPECT_TRUE(w.log().contains("only a root object can survive scene loads: Flags/Inner"));
    w.keepAcrossLoads(root);
    EXPECT_EQ(root.scene(), w.scenes().front());
    EXPECT_EQ(child.scene(), w.scenes().front());
}

TEST_F(ObjectsTest, TransformsComposeWithTheirParents) {
    auto& p = w.createObject("P");
    auto& c = w.createObject("C", &p);
    p.transform().setPosition({10, 0, 0});
    p.transform().setEulerAngles({0, 90, 0});
    // A heading of 90 turns the parent's forward to +x, so the child stands at 10 + 1 = 11 on x
    // and 0 on z.
    c.transform().setLocalPosition({0, 0, 1}); // one unit forward of the parent
    const Vec3 wp = c.transform().position();
    EXPECT_NEAR(wp.x, 11, 1e-5);
    EXPECT_NEAR(wp.z, 0, 1e-5);
    c.transform().setPosition({0, 5, 0});
    EXPECT_NEAR(c.transform().position().y, 5, 1e-5);
    // Scaling the parent leaves the child's local position alone, so its height goes from 5 to 5 *
    // 2 = 10. The last check reads that 10 after the child has moved to the root.
    p.transform().setLocalScale({2, 2, 2});
    EXPECT_NEAR(glm::length(c.transform().transformDirection({0, 0, 1})), 1, 1e-5)
        << "directions ignore scale";
    EXPECT_NEAR(c.transform().eulerAngles().y, 90, 1e-3);
    c.setParent(nullptr);
    EXPECT_NEAR(c.transform().position().y, 10, 1e-4) << "keeps its world pose when moved to the root";
}

TEST_F(ObjectsTest, ActiveInHierarchyFollowsEveryParent) {
    auto& a = w.createObject("A");
    auto& b = w.createObject("B", &a);
    auto& c = w.createObject("C", &b);
    b.setActive(false);
    // Switching b off does not write to c's own flag, so switching b on again is enough to bring c
    // back.
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    b.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
}

} // namespace
} // namespace hex::test
