// Boolean parameters drive motions between rest and pose, at the playback speed, in game time.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/console.h"
#include "engine/ui/ui.h"

namespace hex {
namespace {

// The members are built in the order written, so the world exists before the objects whose
// references follow it.
struct AnimatorTest : ::testing::Test {
    World w{WorldOptions{.echoLog = false}};
    SceneObject& drawer = w.createObject("Drawer");
    Animator& anim = drawer.add<Animator>();
    AnimatorMotion& slide = drawer.add<AnimatorMotion>();
    void SetUp() override {
        anim.parameters = {"OpenTeroireCercle1"};
        // Rest is off the origin on purpose: a motion that went back to zero instead of to the
        // rest position would fail the return check.
        drawer.transform().setLocalPosition({1, 0, 0});
        slide.parameter = "OpenTeroireCercle1";
        slide.position = {0, 0, 0.4f};
        slide.rotation = {0, 90, 0};
        slide.duration = 0.5f;
        // With frames of 0.05 s, the 0.5 s motion takes ten frames, and waits such as 0.25 s are
        // whole numbers of frames.
        w.setFixedFrameTime(0.05);
        // This frame runs with the flag still unset, so each test starts from a drawer that has
        // been updated once and is at rest.
        w.advanceFrames(1);
    }
};

TEST_F(AnimatorTest, FlagPlaysPoseAndBack) {
    EXPECT_EQ(drawer.transform().localPosition(), Vec3(1, 0, 0));
    anim.SetBool("OpenTeroireCercle1", true);
    // 0.25 s of a 0.5 s motion is a progress of 0.5.
    w.advanceSeconds(0.25);
    EXPECT_NEAR(slide.progress(), 0.5f, 1e-3);
    // Only 0.25 s is left to play. The longer wait shows that progress stops at 1 instead of
    // running past it.
    w.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(slide.progress(), 1);
    EXPECT_NEAR(drawer.transform().localPosition().z, 0.4f, 1e-5);
    EXPECT_NEAR(drawer.transform().localEulerAngles().y, 90, 1e-3);
    anim.SetBool("OpenTeroireCercle1", false);
    w.advanceSeconds(1);
    EXPECT_NEAR(glm::distance(drawer.transform().localPosition(), Vec3(1, 0, 0)), 0, 1e-5);
}

TEST_F(AnimatorTest, PlaybackSpeedAndPauseAndUnknownNames) {
    anim.speed = 2;
    anim.SetBool("OpenTeroireCercle1", true);
    // At speed 2, 0.25 s counts as 0.5 s, which is the whole duration.
    w.advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(slide.progress(), 1) << "twice as fast";
    anim.SetBool("OpenTeroireCercle1", false);
    // The flag is already false here, so the drawer would start back if the motion ran on anything
    // but game time.
    w.setTimeScale(0);
    w.advanceSeconds(1);
    EXPECT_FLOAT_EQ(slide.progress(), 1) << "a paused game holds the pose";
    // This name is not in anim.parameters. It is set twice to show that the complaint is logged
    // once per name, not once per call.
    anim.SetBool("TeroireColoireThereOnn", true);
    anim.SetBool("TeroireColoireThereOnn", true);
    int lines = 0;
    for (const auto& l : w.log().lines())
        lines += l == "Animator on Drawer: no parameter \"TeroireColoireThereOnn\"";
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(anim.GetBool("TeroireColoireThereOnn")) << "still set, as the caller asked";
}

TEST_F(AnimatorTest, ConsoleReadsFlagsByName) {
    Console console(w);
    EXPECT_EQ(console.execute("get Drawer:Animator.flag OpenTeroireCercle1").output, "false");
    EXPECT_TRUE(console.execute("set Drawer:Animator.flag OpenTeroireCercle1 true").ok);
    EXPECT_TRUE(anim.GetBool("OpenTeroireCercle1"));
    EXPECT_TRUE(console.execute("expect Drawer:Animator.flag OpenTeroireCercle1 == true").ok);
    // The object may be left out, here with a single Animator in the world, and the flag's name
    // may be quoted.
    EXPECT_TRUE(console.execute("expect Animator.flag \"OpenTeroireCercle1\" != false").ok);
    const auto noName = console.execute("get Drawer:Animator.flag");
    EXPECT_EQ(noName.error, "Animator.flag is read by name: Drawer:Animator.flag NAME");
    // A value that is not a boolean is refused, so a typing error in a script shows up as a failed
    // command.
    EXPECT_FALSE(console.execute("set Drawer:Animator.flag OpenTeroireCercle1 maybe").ok);
}

TEST(AnimatorMotion, FollowsTheAnimatorAboveIt) {
    World w{WorldOptions{.echoLog = false}};
    auto& wall = w.createObject("Wall");
    auto& anim = wall.add<Animator>();
    // The stone has no Animator of its own; its motion has to find the one on its parent.
    auto& stone = w.createObject("Stone", &wall);
    auto& sink = stone.add<AnimatorMotion>();
    sink.parameter = "MurActive";
    sink.position = {0, -2, 0};
    // No rate can be worked out from a zero duration, so the pose must be reached in a single
    // frame, however long that frame is.
    sink.duration = 0;
    w.advanceFrames(1);
    anim.SetBool("MurActive", true);
    w.advanceFrames(1);
    EXPECT_NEAR(stone.transform().localPosition().y, -2, 1e-5) << "a zero duration jumps";
}

TEST(UiRectMotion, PressPoseAndBack) {
    World w{WorldOptions{.echoLog = false}};
    w.setFixedFrameTime(0.05);
    auto& button = w.createObject("Eyss");
    auto& anim = button.add<Animator>();
    auto& rect = button.add<UiRect>();
    rect.size = {300, 110};
    rect.offset = {10, 0};
    auto& press = button.add<UiRectMotion>();
    press.parameter = "EysOn";
    // The scale multiplies the rest size, 300 * 0.9 = 270, while the offset below is added to the
    // rest offset, 0 - 6 = -6.
    press.scale = 0.9f;
    press.offset = {0, -6};
    press.duration = 0.1f;
    w.advanceFrames(1);
    anim.SetBool("EysOn", true);
    // Twice the duration, so the press has ended and the pose is held.
    w.advanceSeconds(0.2);
    EXPECT_NEAR(rect.size.x, 270, 1e-3);
    EXPECT_NEAR(rect.offset.y, -6, 1e-4);
    anim.SetBool("EysOn", false);
    w.advanceSeconds(0.2);
    // Compared exactly: the rest values must come back as they were set. Undoing the scale by
    // division could miss them by a rounding error.
    EXPECT_EQ(rect.size, Vec2(300, 110));
    EXPECT_EQ(rect.offset, Vec2(10, 0));
}

TEST(AnimatorMotion, ScalesFromTheRestScale) {
    World w{WorldOptions{.echoLog = false}};
    auto& water = w.createObject("Water");
    water.transform().setLocalScale({0.6f, 0.06f, 0.35f});
    auto& anim = water.add<Animator>();
    auto& drain = water.add<AnimatorMotion>();
    drain.parameter = "waterGo";
    // The factors apply to the rest scale axis by axis: 1 leaves x and z alone, and y goes from
    // 0.06 to 0.006.
    drain.scale = {1, 0.1f, 1};
    drain.duration = 1;
    w.setFixedFrameTime(0.05);
    w.advanceFrames(1);
    anim.SetBool("waterGo", true);
    w.advanceSeconds(0.5);
    // Half way between the factors 1 and 0.1 is 0.55, so y is 0.06 * 0.55 = 0.033. Easing that is
    // symmetric about its middle gives the same value here as a straight line.
    EXPECT_NEAR(water.transform().localScale().y, 0.06f * 0.55f, 1e-4) << "half way, smoothly";
    w.advanceSeconds(1);
    EXPECT_NEAR(glm::distance(water.transform().localScale(), Vec3(0.6f, 0.006f, 0.35f)), 0, 1e-6);
}

} // namespace
} // namespace hex
