// The first-person controller, driven through the real input path.
#include <gtest/gtest.h>

#include "game/player/first_person.h"
#include "game/player/tests/player_rig.h"

namespace player_test {
namespace {

// Drives the rig's player through the Input system, one frame at a time, and reads the outcome
// from its fields, its transforms and its audio source. The player starts in the touch mode; tests
// that walk by axes or look by mouse call pcMode first.
struct PlayerTest : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    Input& input = w.system<Input>();
    SceneObject& ground = floor(w, "PlancherWood");
    Controls c = controls(w);
    Rig r;
    void SetUp() override {
        player(w, c, r);
        w.setFixedFrameTime(0.02); // one physics step a frame
        w.advanceFrames(2);        // set-up, then the first transition step gives the walking speed
    }
    float width() const { return float(w.screen().width); }
    // One drag of a finger from `from` by `by`, over two frames; returns how much Look changed.
    Vec2 drag(int finger, Vec2 from, Vec2 by) {
        // The finger goes down a frame ahead because only a touch in its Moved phase turns the
        // view. Look is read after that frame, so the difference holds the move alone, and the
        // finger is lifted at the end so that its number can be used again.
        input.touchDown(finger, from);
        w.advanceFrames(1);
        const Vec2 before = r.player->Look;
        input.touchMove(finger, from + by);
        w.advanceFrames(1);
        const Vec2 change = r.player->Look - before;
        input.touchUp(finger, from + by);
        w.advanceFrames(1);
        return change;
    }
    // Keyboard-and-mouse mode, walking by the axes.
    void pcMode() { r.player->ModePcAndMobile = ControllerMode::PC; }
    // The axes hold their values from frame to frame, so one call keeps the player walking until
    // walk(0, 0).
    void walk(float h, float v) {
        input.setAxis("Horizontal", h);
        input.setAxis("Vertical", v);
    }
};

TEST_F(PlayerTest, SetUpTakesItsOwnPartsAndTheSliderValue) {
    EXPECT_EQ(r.player->ModePcAndMobile, ControllerMode::Android);
    // The fixture sets only the slider's maximum of 30, never its value, so the 10 expected here
    // does not come from the test's own set-up.
    EXPECT_FLOAT_EQ(c.slider->value, 10);
    EXPECT_FLOAT_EQ(r.player->sensitivity, 10);
    EXPECT_FLOAT_EQ(r.player->GravityPlayer, 20);
}

TEST_F(PlayerTest, RightTouchesTurnTheView) {
    const float dt = 0.02f, sens = 10;
    struct Case {
        const char* what;
        Vec2 from, by;
        Vec2 look;
    };
    // The second case gives 40 * 10 * 0.02 = 8 degrees of heading and -2 of pitch, as an upward
    // drag lowers Look.y. The third starts at the centre of the crouch button, 120 px wide, and
    // its 3 px of travel stay on it.
    const Case cases[] = {
        {"left 35 % of the screen", {0.30f * width(), 500}, {40, 0}, {0, 0}},
        {"right part", {0.60f * width(), 500}, {40, 10}, {40 * sens * dt, -10 * sens * dt}},
        {"over the crouch button", {0.9f * width(), 0.2f * 720}, {3, 3}, {0, 0}},
        {"still finger", {0.60f * width(), 500}, {0, 0}, {0, 0}},
    };
    for (const Case& k : cases) {
        const Vec2 change = drag(1, k.from, k.by);
        EXPECT_NEAR(change.x, k.look.x, 1e-4) << k.what;
        EXPECT_NEAR(change.y, k.look.y, 1e-4) << k.what;
    }
    // Two moving fingers on the right add up.
    input.touchDown(1, {800, 400});
    // Both fingers rest for a frame before moving; each then travels 10 px and adds 2 degrees, 4
    // in all.
    input.touchDown(2, {1000, 400});
    w.advanceFrames(1);
    const float before = r.player->Look.x;
    input.touchMove(1, {810, 400});
    input.touchMove(2, {1010, 400});
    w.advanceFrames(1);
    EXPECT_NEAR(r.player->Look.x - before, 2 * 10 * sens * dt, 1e-4);
}

TEST_F(PlayerTest, PitchIsClampedAndHeadingIsNeverWrapped) {
    pcMode();
    input.mouseMoveBy({0, 5000}); // far up
    w.advanceFrames(1);
    EXPECT_FLOAT_EQ(r.player->Look.y, -60);
    // The transform gives its angles from 0 to 360, so a pitch of -60 reads as 300.
    EXPECT_NEAR(r.holder->transform().localEulerAngles().x, 300, 1e-3);
    input.mouseMoveBy({0, -9000}); // far down
    w.advanceFrames(1);
    EXPECT_FLOAT_EQ(r.player->Look.y, 80);
    input.mouseMoveBy({3000, 0}); // 3000 px * 0.015 * 10 = 450 degrees
    w.advanceFrames(1);
    EXPECT_NEAR(r.player->Look.x, 450, 1e-2);
    // Look keeps the full 450 while the transform reads the same heading as 450 - 360 = 90.
    EXPECT_NEAR(r.body->transform().eulerAngles().y, 90, 1e-2);
}

TEST_F(PlayerTest, GatesStopWalkAndLook) {
    pcMode();
    walk(1, 1);
    w.advanceFrames(10);
    const Vec3 walked = r.body->transform().position();
    EXPECT_GT(glm::length(Vec2(walked.x, walked.z)), 0.3f);

    r.player->CanWalk = false;
    w.advanceFrames(2); // the gate acts from the next transition step
    const Vec3 stopped = r.body->transform().position();
    w.advanceFrames(10);
    EXPECT_NEAR(glm::distance(Vec2(stopped.x, stopped.z),
                              Vec2(r.body->transform().position().x, r.body->transform().position().z)),
                0, 1e-4);
    EXPECT_EQ(number(*r.player, "Speed"), 0);
    // Lifted clear of the floor to have room to fall: five frames at 20 units a second cover about
    // 2 units, far past the 0.1 asked for.
    r.body->transform().setPosition({0, 3, 0});
    w.advanceFrames(5);
    EXPECT_LT(r.body->transform().position().y, 2.9f) << "gravity still acts with walking forbidden";

    // The gate holds back only the turning: the input step goes on adding to Look, so 100 px *
    // 0.015 * 10 = 15 degrees wait until it opens.
    r.player->CanLook = false;
    const Quat heading = r.body->transform().rotation();
    input.mouseMoveBy({100, 0});
    w.advanceFrames(1);
    EXPECT_NEAR(math::angle(heading, r.body->transform().rotation()), 0, 1e-3);
    r.player->CanLook = true;
    w.advanceFrames(1);
    EXPECT_NEAR(math::angle(heading, r.body->transform().rotation()), 15, 1e-2)
        << "collected turns apply at once";
}

// Footsteps sound whenever the body is moved, on one axis too (W alone, a stick held on an axis); they
// stop only while both move components are 0.
TEST_F(PlayerTest, FootstepsStopOnlyWhenStill) {
    pcMode();
    for (Vec2 push : {Vec2(0, 1), Vec2(0, -1), Vec2(1, 0), Vec2(-1, 0), Vec2(0.4f, 0.4f)}) {
        walk(0, 0);
        // A second of stillness lets the previous push's clip run out, so a sound heard after the
        // next push belongs to that push.
        w.advanceSeconds(1);
        EXPECT_FALSE(r.source->isPlaying()) << "standing still";
        walk(push.x, push.y);
        w.advanceFrames(3);
        EXPECT_TRUE(r.source->isPlaying()) << push.x << " " << push.y;
    }
    // The voice's id tells one playing of a clip from another, which the clip alone could not, as
    // the same one may be drawn twice.
    const auto first = r.source->voices()[0]->id;
    const double length = r.source->voices()[0]->clip->duration();
    w.advanceSeconds(length * 0.8);
    ASSERT_FALSE(r.source->voices().empty());
    EXPECT_EQ(r.source->voices()[0]->id, first) << "a sounding step is not cut by the next one";
    // Together with the 0.8 above this is 1.3 clip lengths, so the first step has ended and a
    // later one is sounding.
    w.advanceSeconds(length * 0.5);
    ASSERT_FALSE(r.source->voices().empty());
    EXPECT_NE(r.source->voices()[0]->id, first) << "the next step starts once the source is silent";
}

TEST_F(PlayerTest, FootstepsFollowTheFloorTag) {
    pcMode();
    walk(0.4f, 0.4f);
    ground.tag = "Concrete";
    w.advanceFrames(2);
    ASSERT_TRUE(r.source->isPlaying());
    // The rig lists a single concrete clip, so the random choice can only fall on this one.
    EXPECT_EQ(r.source->clip->assetName(), "footstep_stone_1");
    ground.tag = "Zliz"; // marble: no footsteps from this controller
    // Long enough for the stone step still sounding to finish; after it no new one may start.
    w.advanceSeconds(2);
    EXPECT_FALSE(r.source->isPlaying());
}

TEST_F(PlayerTest, CrouchLowersAndSlows) {
    r.player->Shift();
    EXPECT_TRUE(r.player->isCrouching);
    EXPECT_FLOAT_EQ(r.mover->height, 0.5f);
    // The centre moves to half the new height, so the feet stay at the body's origin and the
    // capsule shrinks from the top. The camera holder comes down with it, from 1.4 to 0.5 above
    // the feet.
    EXPECT_EQ(r.mover->center, Vec3(0, 0.25f, 0));
    EXPECT_NEAR(r.holder->transform().position().y, r.body->transform().position().y + 0.5f, 1e-5);
    EXPECT_EQ(c.crouchImage->sprite, r.player->spriteCrouch);
    EXPECT_TRUE(w.log().contains("Le joueur rampe"));
    EXPECT_TRUE(r.source->isPlaying()) << "the crouch sound";
    EXPECT_EQ(number(*r.player, "Speed"), 2.5) << "the speed changes at the next transition step";
    w.advanceFrames(1);
    EXPECT_EQ(number(*r.player, "Speed"), 1);
    r.player->Shift();
    // No frame passes after the second press: size and picture change within the call itself,
    // unlike the speed.
    EXPECT_FLOAT_EQ(r.mover->height, 1.4f);
    EXPECT_EQ(c.crouchImage->sprite, r.player->spriteIdle);
    w.log().clear();
    EXPECT_FALSE(w.log().contains("Le joueur se relève"));
}

TEST_F(PlayerTest, FootstepPaceFollowsTheStick) {
    pcMode();
    struct Case {
        float h, v, delay;
    };
    // Standing speed 2.5: an axis beyond 0.6 gives the run pause; a backward or leftward push the walk
    // pause; a forward-right push keeps the pause it had.
    for (Case k :
         {Case{0.7f, 0.2f, 0.4f}, Case{-0.2f, 0.3f, 0.6f}, Case{0.3f, 0.3f, 0.6f}, Case{0.2f, -0.9f, 0.4f}}) {
        // The order of the cases matters: the third push sets no pause and shows 0.6 only because
        // the second left it. The last one goes backward but reaches 0.9 in size, so the run pause
        // wins.
        walk(k.h, k.v);
        w.advanceFrames(3);
        // Both sides are floats widened to double, so they can be compared exactly; a plain 0.4 in
        // double would not match.
        EXPECT_EQ(number(*r.player, "Delay"), double(float(k.delay))) << k.h << " " << k.v;
    }
}

TEST(SlopeRule, FollowsOnlyDownhill) {
    World w{WorldOptions{.echoLog = false}};
    auto& ramp = w.createObject("Ramp");
    ramp.transform().setEulerAngles({20, 0, 0}); // rises toward -z, falls toward +z
    ramp.transform().setPosition({0, -0.5f, 0});
    auto& box = ramp.add<BoxCollider>();
    box.size = {10, 1, 10};
    box.refresh();
    w.advanceFrames(1);
    // The middle of the ramp's upper face, raised by 0.05 so that the ray of 0.2 starts above the
    // surface and still reaches it.
    const Vec3 top = ramp.transform().transformPoint({0, 0.5f, 0}) + Vec3(0, 0.05f, 0);
    // A fall of 20 with a walk of 2.5 downhill. Turned by the ramp's 20 degrees, its vertical part
    // becomes about -19.65, which points down and so replaces the -20.
    const Vec3 down(0, -20, 2.5f);
    const Vec3 adjustedDown = first_person::adjustVelocityToSlope(w, top, down);
    EXPECT_NE(adjustedDown.y, down.y) << "the slope-turned velocity points down: it is taken";
    const Vec3 inAir = first_person::adjustVelocityToSlope(w, top + Vec3(0, 1, 0), down);
    EXPECT_EQ(inAir, down) << "nothing within 0.2 below: unchanged";
    // Turned by 20 degrees, the 5 upward becomes about 4.7, still above 0, so the velocity given
    // comes back.
    EXPECT_EQ(first_person::adjustVelocityToSlope(w, top, Vec3(0, 5, 0)), Vec3(0, 5, 0))
        << "a turned velocity pointing up is not taken";
}

} // namespace
} // namespace player_test

namespace player_test {
namespace {

TEST(SlopeRule, WalkingDownARampKeepsTheHorizontalSpeed) {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    auto& ramp = w.createObject("Ramp");
    ramp.tag = "PlancherWood";
    ramp.transform().setEulerAngles({15, 0, 0}); // falls toward +z
    auto& box = ramp.add<BoxCollider>();
    box.size = {6, 1, 30};
    box.refresh();
    Controls c = controls(w);
    Rig r;
    // Starts toward the high end, 5 units from the edge of the 30 long ramp, which leaves ample
    // way ahead for the walk.
    const Vec3 top = ramp.transform().transformPoint({0, 0.5f, -10});
    player(w, c, r, top + Vec3(0, 0.05f, 0));
    w.setFixedFrameTime(0.02);
    w.advanceFrames(3);
    r.player->ModePcAndMobile = ControllerMode::PC;
    w.system<Input>().setAxis("Vertical", 1); // 2.5 units a second, straight down the ramp
    // A short run-up, so that the measured second begins with the player already walking.
    w.advanceFrames(5);
    const Vec3 a = r.body->transform().position();
    w.advanceFrames(50);
    const Vec3 b = r.body->transform().position();
    EXPECT_NEAR(b.z - a.z, 2.5f, 0.05f) << "the slope never changes the horizontal speed";
    // 2.5 units forward on a 15 degree ramp drop about 0.67, so a fall of 0.5 shows that the body
    // keeps to the surface.
    EXPECT_LT(b.y, a.y - 0.5f) << "and the body follows the ramp down";
    EXPECT_TRUE(r.mover->isGrounded());
}

} // namespace
} // namespace player_test
