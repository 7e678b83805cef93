// The holder of the item in hand, and the older second controller.
#include <gtest/gtest.h>

#include "game/player/AncrageObjet.h"
#include "game/player/ScriptPlayerMove.h"
#include "game/player/tests/player_rig.h"

namespace player_test {
namespace {

// Hangs an AncrageObjet on a separate hand object that follows the rig's camera holder and watches
// the player's Move. The world is declared first because the floor and the controls are built from
// it in their initialisers.
struct HeldItemTest : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    SceneObject& ground = floor(w, "PlancherWood");
    Controls c = controls(w);
    Rig r;
    SceneObject* hand = nullptr;
    AncrageObjet* anchor = nullptr;
    void SetUp() override {
        player(w, c, r);
        hand = &w.createObject("Hand");
        // A starting roll of 30 degrees, so that the looking test can tell whether the hand keeps
        // its own rotation on top of the camera's.
        hand->transform().setEulerAngles({0, 0, 30});
        anchor = &hand->add<AncrageObjet>();
        anchor->cameraTransform = Ref<Transform>(r.holder->transform());
        anchor->playerScript = Ref<Player>(r.player);
        anchor->offset = {0.3f, -0.25f, 0.5f};
        w.setFixedFrameTime(0.02); // 50 physics steps a second, one a frame
        w.advanceFrames(1);
    }
    // The resting point worked out independently of the anchor: its offset laid along the camera's
    // own axes, 0.3 right, 0.25 down and 0.5 forward.
    Vec3 anchorPoint() const {
        const Transform& cam = r.holder->transform();
        return cam.position() + cam.forward() * 0.5f + cam.right() * 0.3f + cam.up() * -0.25f;
    }
};

TEST_F(HeldItemTest, SinksWhileMoving) {
    const float start = hand->transform().position().y;
    r.player->ModePcAndMobile = ControllerMode::PC; // so that the test drives Move by the axes
    for (int i = 0; i < 50; ++i) {
        r.player->Move = {0.02f, 0}; // above 0.01: moving
        w.advanceFrames(1);
        r.player->ModePcAndMobile = ControllerMode(99); // no input step: Move stays as set
    }
    // 250 units a second is 5 per step of 0.02 s, so 50 steps make 250; the tolerance of 5.5
    // leaves room for one step more or less.
    EXPECT_NEAR(hand->transform().position().y, start - 250, 5.5) << "one second of movement";
    r.player->Move = {0.01f, -0.01f}; // at rest: 0.01 or less
    // Taken before the step, while the hand is still some 250 units off: one step at rest should
    // leave about 150 of them.
    const float far = glm::distance(hand->transform().position(), anchorPoint());
    w.advanceFrames(1);
    EXPECT_NEAR(glm::distance(hand->transform().position(), anchorPoint()), far * 0.6f, far * 0.02f)
        << "40 % of the remaining way per step";
}

TEST_F(HeldItemTest, StaysInFrontWhenLooking) {
    r.player->ModePcAndMobile = ControllerMode(99);
    r.player->Move = {0, 0};
    // With 0.6 of the distance left after each step, 60 steps shrink it to a negligible fraction,
    // so the hand counts as arrived.
    w.advanceFrames(60);
    EXPECT_NEAR(glm::distance(hand->transform().position(), anchorPoint()), 0, 1e-3);
    // Mode 99 runs no input step, so a Look written here stays and the controller turns body and
    // holder to it.
    r.player->Look = {90, 20};
    w.advanceFrames(60);
    EXPECT_NEAR(glm::distance(hand->transform().position(), anchorPoint()), 0, 1e-3);
    // The camera's rotation comes first and the starting roll is applied within it; the reverse
    // order would roll about a world axis.
    const Quat expected = r.holder->transform().rotation() * math::euler(0, 0, 30);
    EXPECT_NEAR(math::angle(hand->transform().rotation(), expected), 0, 0.1);
}

// Builds the older controller by hand, without the rig: one mover, one audio source and the
// interface controls. The source added here serves the crouch sounds, and the controller brings a
// second one for footsteps.
struct OldControllerTest : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    SceneObject& ground = floor(w, "Wood");
    Controls c = controls(w);
    SceneObject& body = w.createObject("Body");
    ScriptPlayerMove* p = nullptr;
    AudioSource* crouchSource = nullptr;
    void SetUp() override {
        body.transform().setPosition({0, 0.05f, 0});
        auto& mover = body.add<CharacterController>();
        mover.height = 1.4f;
        // Half the height, which puts the feet at the body's origin; syncShape comes after both
        // sizes are set.
        mover.center = {0, 0.7f, 0};
        mover.syncShape();
        crouchSource = &body.add<AudioSource>();
        p = &body.add<ScriptPlayerMove>();
        p->CrouchSpeed = 1;
        c.slider->setValue(10); // this controller leaves the slider as the scene has it
        set(*p, "slider", Value("@Canvas/Sensitivity"));
        set(*p, "woodFootstepSounds", Value(ValueList{"footstep_wood_1"}));
        set(*p, "CrouchSound", Value("crouch"));
        set(*p, "ReleverSound", Value("stand_up"));
        w.setFixedFrameTime(0.05);
        w.advanceFrames(1);
    }
    // Picks the source added last, which is the controller's own, since the fixture's was there
    // before it.
    AudioSource* footsteps() const { return body.getAll<AudioSource>().back(); }
};

TEST_F(OldControllerTest, StartsInKeyboardMode) {
    EXPECT_EQ(p->ModePcAndMobile, ControllerMode::PC);
    EXPECT_EQ(body.getAll<AudioSource>().size(), 2u);
    EXPECT_NE(footsteps(), crouchSource);
}

TEST_F(OldControllerTest, StepsWhileStandingOnWood) {
    w.log().clear();
    w.advanceSeconds(2.0);
    int woodLines = 0;
    for (const auto& l : w.log().lines())
        woodLines += l == "Walking on wood";
    // Four lines in two seconds means one step about every half second; one more or less is
    // allowed for where the window starts.
    EXPECT_NEAR(woodLines, 4, 1);
    EXPECT_TRUE(footsteps()->isPlaying());
    ground.tag = "Zliz";
    w.advanceSeconds(1.0);
    EXPECT_TRUE(w.log().contains("Walking on marble"));
    ground.tag = "Concrete";
    // Cleared after the tag change, so that the marble lines just checked do not count against the
    // silent floor.
    w.log().clear();
    w.advanceSeconds(1.0);
    EXPECT_TRUE(w.log().lines().empty()) << "any other floor: silent, and the game goes on";
}

TEST_F(OldControllerTest, CrouchSquashesTheBody) {
    p->Shift();
    EXPECT_EQ(body.transform().localScale(), Vec3(0.8f, 0.3f, 0.3f));
    EXPECT_TRUE(w.log().contains("Le joueur rampe"));
    EXPECT_TRUE(crouchSource->isPlaying());
    w.advanceSeconds(2);
    p->Shift();
    EXPECT_EQ(body.transform().localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(w.log().contains("Le joueur se relève"));
}

TEST_F(OldControllerTest, PitchRangeAndTheFortyPercentRule) {
    auto& input = w.system<Input>();
    input.mouseMoveBy({0, 9000});
    w.advanceFrames(1);
    const Value look = p->classInfo()->field("Look")->get(*p);
    // Moving the mouse up lowers the second number of Look, and this controller stops it at -70,
    // where Player stops at -60.
    EXPECT_FLOAT_EQ(look.numbers()[1], -70);
    p->ModePcAndMobile = ControllerMode::Android;
    const float before = p->classInfo()->field("Look")->get(*p).numbers()[0];
    // The finger starts at 460.8 px and ends at 490.8, short of 512, which is 40 % of 1280. It
    // rests for one frame first, so that the next frame sees it as a move.
    input.touchDown(3, {0.36f * 1280, 400});
    w.advanceFrames(1);
    input.touchMove(3, {0.36f * 1280 + 30, 400}); // still left of 512
    w.advanceFrames(1);
    EXPECT_FLOAT_EQ(p->classInfo()->field("Look")->get(*p).numbers()[0], before)
        << "left of 40 % never turns";
}

} // namespace
} // namespace player_test
