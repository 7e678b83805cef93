// Play on a computer: Tab switches the controller's mode for the run, Escape lets go of the pointer, E
// and G press the use and drop buttons, a game controller's sticks and buttons work the same controls.
#include <gtest/gtest.h>

#include "game/player/DesktopControls.h"
#include "game/player/tests/player_rig.h"

namespace player_test {
namespace {

// Puts a player and a DesktopControls on one body above a wooden floor. The world is declared
// first because the input, floor and controls are initialised from it.
struct DesktopTest : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    Input& input = w.system<Input>();
    SceneObject& ground = floor(w, "PlancherWood");
    Controls c = controls(w);
    Rig r;
    DesktopControls* desk = nullptr;
    void SetUp() override {
        // The chosen mode is static and outlives a world, so it is cleared before the player is
        // built; otherwise a Tab in an earlier test would decide the starting mode. TearDown does
        // the same for tests that follow.
        DesktopControls::modeChosen = false;
        player(w, c, r);
        desk = &r.body->add<DesktopControls>();
        desk->player = Ref<Player>(r.player);
        w.advanceFrames(2);
    }
    void TearDown() override { DesktopControls::modeChosen = false; }
    // Holds the key for one frame and releases it for another, so that a second tap of the same
    // key counts as a new press.
    void tap(Key k) {
        input.keyDown(k);
        w.advanceFrames(1);
        input.keyUp(k);
        w.advanceFrames(1);
    }
};

TEST_F(DesktopTest, TabSwitchesModesForTheRestOfTheRun) {
    EXPECT_EQ(r.player->ModePcAndMobile, ControllerMode::Android);
    tap(Key::Tab);
    EXPECT_EQ(r.player->ModePcAndMobile, ControllerMode::PC);
    EXPECT_TRUE(input.pointerCaptured()) << "the keyboard-and-mouse mode hides the cursor for looking";
    // A new house (a later game in the same run) keeps the choice.
    Rig again;
    // Placed 3 units to the side of the first player, who stays in the world along with his own
    // DesktopControls.
    player(w, c, again, {3, 0.05f, 0});
    auto& d2 = again.body->add<DesktopControls>();
    d2.player = Ref<Player>(again.player);
    w.advanceFrames(1);
    EXPECT_EQ(again.player->ModePcAndMobile, ControllerMode::PC);
    // Both DesktopControls see this press. Each finds its player in PC mode, so both switch to
    // Android, which is why the first player can be checked here.
    tap(Key::Tab);
    EXPECT_EQ(r.player->ModePcAndMobile, ControllerMode::Android);
    EXPECT_FALSE(input.pointerCaptured());
}

TEST_F(DesktopTest, EscapeFreesThePointer) {
    tap(Key::Tab);
    tap(Key::Escape);
    EXPECT_FALSE(input.pointerCaptured());
    // Saved after the pointer is freed, so both mouse moves below are compared with the same
    // heading.
    const float heading = r.player->Look.x;
    input.mouseMoveBy({50, 0});
    w.advanceFrames(1);
    EXPECT_EQ(r.player->Look.x, heading) << "a free pointer turns nothing";
    input.mouseButton(MouseButton::Left, true);
    // The frame runs while the button is down, because DesktopControls looks for the press and not
    // the release.
    w.advanceFrames(1);
    input.mouseButton(MouseButton::Left, false);
    EXPECT_TRUE(input.pointerCaptured());
    input.mouseMoveBy({50, 0});
    w.advanceFrames(1);
    EXPECT_GT(r.player->Look.x, heading);
}

TEST_F(DesktopTest, ControllerWalksAndPresses) {
    input.gamepadAxis(GamepadAxis::LeftY, 1);
    // More than one frame is needed: DesktopControls switches the mode in its Update, and Move
    // follows the axes only from the next Player::Update that sees the new mode.
    w.advanceFrames(3);
    EXPECT_EQ(r.player->ModePcAndMobile, ControllerMode::PC) << "a pushed stick switches to the axes";
    EXPECT_GT(r.player->Move.y, 0);
    input.gamepadAxis(GamepadAxis::LeftY, 0);

    auto& button = c.crouchImage->object().add<Button>();
    button.target = Ref<Component>(r.player);
    // The name refers to the operation that Player registers under "Shift" in its description.
    button.operation = "Shift";
    button.gamepadButton = "B";
    input.gamepadButton(GamepadButton::B, true);
    w.advanceFrames(1);
    EXPECT_TRUE(r.player->isCrouching);
    // The gamepad button is still held through these frames; a press repeated on each of them
    // would toggle crouching three more times and end with the player standing.
    w.advanceFrames(3);
    EXPECT_TRUE(r.player->isCrouching) << "one press, one toggle";
}

TEST_F(DesktopTest, EAndGPressTheirButtonsWhileTheyShow) {
    // The crouch button stands in for both: each press toggles crouching.
    SceneObject& shown = c.crouchImage->object();
    auto& button = shown.add<Button>();
    button.target = Ref<Component>(r.player);
    button.operation = "Shift";
    desk->useButton = Ref<Button>(button);
    tap(Key::E);
    EXPECT_FALSE(r.player->isCrouching) << "not in the touch mode";
    tap(Key::Tab);
    tap(Key::E);
    EXPECT_TRUE(r.player->isCrouching);
    tap(Key::G);
    EXPECT_TRUE(r.player->isCrouching) << "G has no button yet";
    // Both references now name the same button, so G undoes the crouch that E began.
    desk->dropButton = Ref<Button>(button);
    tap(Key::G);
    EXPECT_FALSE(r.player->isCrouching);
    shown.setActive(false);
    tap(Key::E);
    tap(Key::G);
    EXPECT_FALSE(r.player->isCrouching) << "a hidden button is not pressed";
    shown.setActive(true);
    // The object is active again and only its picture is off, which leaves the takesInput() check
    // in pressIfShown to refuse the press. A single tap follows, so a wrong press would show as
    // crouching.
    c.crouchImage->setEnabled(false);
    tap(Key::E);
    EXPECT_FALSE(r.player->isCrouching) << "nor one whose picture is off";
}

TEST_F(DesktopTest, ClickPressesButtonPointerFree) {
    auto& button = c.crouchImage->object().add<Button>();
    button.target = Ref<Component>(r.player);
    button.operation = "Shift";
    tap(Key::Tab);
    tap(Key::Escape);
    w.advanceFrames(1);
    const Rect at = w.system<Ui>().screenRect(button.object());
    // The pointer moves before the press so that the UI lookup uses the new position; separate
    // frames for press and release make it a complete click.
    const auto click = [&](Vec2 p) {
        input.mouseMoveTo(p);
        input.mouseButton(MouseButton::Left, true);
        w.advanceFrames(1);
        input.mouseButton(MouseButton::Left, false);
        w.advanceFrames(1);
    };
    // The centre of the button's rectangle: the UI reports a control there, so the click crouches
    // the player and leaves the pointer free.
    click({at.x + at.w / 2, at.y + at.h / 2});
    EXPECT_TRUE(r.player->isCrouching);
    EXPECT_FALSE(input.pointerCaptured());
    // A point 10 pixels in from two screen edges, away from the button. Capture resumes, and the
    // unchanged crouch shows that the button did not receive this click.
    click({10, float(w.screen().height) - 10});
    EXPECT_TRUE(input.pointerCaptured()) << "a click on the picture takes the pointer again";
    EXPECT_TRUE(r.player->isCrouching);
}

} // namespace
} // namespace player_test
