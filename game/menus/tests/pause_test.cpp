// The pause menu in the house, through its buttons: the settings button after 14 s, a pause that freezes
// sequences, animations and bodies and a resume that lets them go on, the confirmation (hidden again by
// Resume), the way back to the menu, and Escape, the pointer and Start on a computer.
#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/widgets.h"
#include "game/menus/Setting.h"
#include "game/player/DesktopControls.h"
#include "game/player/Player.h"
#include "game/tests/scene_fixture.h"

namespace game_test {
namespace {

constexpr const char* kDrawer = "House/Upper floor/Bedroom/Bedside 1 drawers/PorteTeroireCercle1";

struct PauseTest : SceneTest {
    Setting* pause = nullptr;
    // Taken in the menu and read after later scene loads, which works because the flags object
    // survives them.
    scriptJustPouDEuBool* flags = nullptr;
    void SetUp() override {
        load("Menu"); // the flags come from the menu, as in play
        flags = world.findFirst<scriptJustPouDEuBool>();
        load("Game");
        pause = world.findFirst<Setting>();
        ASSERT_NE(pause, nullptr);
    }
    // `modeChosen` is static and outlives each test's world; left true, it would carry over into
    // the next test.
    void TearDown() override { DesktopControls::modeChosen = false; }
    // The frame between down and up lets the game see the key held, and the last frame lets it see
    // the release before the next key.
    void key(hex::Key k) {
        auto& input = world.system<hex::Input>();
        input.keyDown(k);
        frames(1);
        input.keyUp(k);
        frames(1);
    }
};

TEST_F(PauseTest, FreezeAndResume) {
    seconds(5);
    EXPECT_FALSE(press("Interface/PauseButton")) << "hidden for the first 14 s";
    hex::SceneObject& drawer = at(kDrawer);
    drawer.get<hex::Animator>()->SetBool("OpenTeroireCercle1", true);
    // The template is looked up by its exact name, trailing space included.
    const hex::Template* t = world.templates().find("Hammer ");
    ASSERT_NE(t, nullptr);
    hex::SceneObject* hammer = world.spawn(*t, {-16.5f, 2.0f, -44.0f}, hex::Quat(1, 0, 0, 0));
    seconds(0.1);

    // Called directly, because at 5.1 s the settings button is still hidden and cannot be pressed.
    pause->Pause();
    EXPECT_EQ(world.timeScale(), 0.0f);
    EXPECT_TRUE(shown("Interface/PausePanel"));
    const float progress = drawer.get<hex::AnimatorMotion>()->progress();
    const hex::Vec3 falling = hammer->transform().position();
    // The drawer must be caught halfway: a motion not yet begun or already finished would stand
    // still without any pause, and the check after 30 s would prove nothing.
    EXPECT_GT(progress, 0);
    EXPECT_LT(progress, 1);
    seconds(30);
    EXPECT_EQ(drawer.get<hex::AnimatorMotion>()->progress(), progress) << "the drawer stands still";
    EXPECT_EQ(hammer->transform().position(), falling) << "so does a falling hammer";
    EXPECT_FALSE(shown("Interface/PauseButton")) << "and the 14 s wait";

    ASSERT_TRUE(press("Interface/PausePanel/Resume"));
    EXPECT_FALSE(shown("Interface/PausePanel"));
    EXPECT_EQ(world.timeScale(), 1.0f);
    seconds(1);
    EXPECT_EQ(drawer.get<hex::AnimatorMotion>()->progress(), 1.0f);
    EXPECT_LT(hammer->transform().position().y, falling.y);
    // Game time so far is 5 + 0.1 + 1 s, and this brings it to about 13.6 s, just short of 14. The
    // next second passes the mark. Had the 30 paused seconds counted, the button would already be
    // visible.
    seconds(7.5);
    EXPECT_FALSE(shown("Interface/PauseButton"));
    seconds(1);
    EXPECT_TRUE(shown("Interface/PauseButton")) << "14 s of game time after the start";
}

TEST_F(PauseTest, ConfirmationAndMenu) {
    seconds(14.1);
    ASSERT_TRUE(press("Interface/PauseButton"));
    ASSERT_TRUE(press("Interface/PausePanel/Menu"));
    EXPECT_TRUE(shown("Interface/PausePanel/AreYouSure"));
    ASSERT_TRUE(press("Interface/PausePanel/AreYouSure/No"));
    EXPECT_FALSE(shown("Interface/PausePanel"));
    EXPECT_EQ(world.timeScale(), 1.0f);
    ASSERT_TRUE(press("Interface/PauseButton"));
    EXPECT_FALSE(shown("Interface/PausePanel/AreYouSure")) << "a later pause opens on Resume and Menu";
    EXPECT_TRUE(press("Interface/PausePanel/Resume")) << "reachable, not covered";
    ASSERT_TRUE(press("Interface/PauseButton"));

    flags->TuAsAcheterEys = flags->TuAsAcheterMusluman = flags->BabyMode = flags->NormalMode =
        flags->HardMode = true;
    ASSERT_TRUE(press("Interface/PausePanel/Menu"));
    pause->Menu(); // the Yes button, looked at before the frame ends
    EXPECT_TRUE(at("Interface/Loading").get<hex::Image>()->enabled())
        << "the loading picture while the menu loads";
    frames(1);
    EXPECT_EQ(world.activeScene().name(), "Menu");
    EXPECT_FALSE(flags->TuAsAcheterEys || flags->TuAsAcheterMusluman || flags->BabyMode ||
                 flags->NormalMode || flags->HardMode);
    EXPECT_EQ(world.timeScale(), 0.0f) << "the menu starts paused; the next game sets it to 1";
}

TEST_F(PauseTest, ResumeWithoutPauseOnlyHidesAndRuns) {
    // A scale that is neither 0 nor 1 shows that Resume sets 1 instead of keeping or restoring a
    // value.
    world.setTimeScale(0.5f);
    pause->Resume();
    EXPECT_FALSE(shown("Interface/PausePanel"));
    EXPECT_EQ(world.timeScale(), 1.0f);
}

TEST_F(PauseTest, EscapeWithAFreePointerPauses) {
    auto& input = world.system<hex::Input>();
    seconds(13);
    key(hex::Key::Tab); // keyboard and mouse: the pointer is captured
    EXPECT_TRUE(input.pointerCaptured());
    key(hex::Key::Escape);
    EXPECT_FALSE(input.pointerCaptured()) << "the first Escape frees the pointer";
    key(hex::Key::Escape);
    EXPECT_EQ(world.timeScale(), 1.0f) << "no pause before the settings button is shown";
    seconds(1.5);
    key(hex::Key::Escape);
    EXPECT_EQ(world.timeScale(), 0.0f);
    EXPECT_TRUE(shown("Interface/PausePanel"));
    // A click on Resume goes on with the pointer taken up again, for looking.
    const hex::Rect r = world.system<hex::Ui>().screenRect(at("Interface/PausePanel/Resume"));
    input.mouseMoveTo({r.x + r.w / 2, r.y + r.h / 2});
    input.mouseButton(hex::MouseButton::Left, true);
    frames(1);
    input.mouseButton(hex::MouseButton::Left, false);
    frames(1);
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_TRUE(input.pointerCaptured());
}

// Whenever the pause panel comes up in the keyboard-and-mouse mode the pointer is let go, so that a click
// works at once; a click beside the panel does not take it; leaving the panel takes it again. Start on a
// game controller pauses and, on the panel, resumes.
TEST_F(PauseTest, PausePanelFreesThePointer) {
    auto& input = world.system<hex::Input>();
    seconds(15);
    key(hex::Key::Tab);
    ASSERT_TRUE(input.pointerCaptured());
    input.gamepadButton(hex::GamepadButton::Start, true);
    frames(1);
    input.gamepadButton(hex::GamepadButton::Start, false);
    frames(1);
    EXPECT_EQ(world.timeScale(), 0.0f);
    EXPECT_FALSE(input.pointerCaptured()) << "the panel came up with the pointer captured";
    input.mouseMoveTo({100, 600});
    input.mouseButton(hex::MouseButton::Left, true);
    frames(1);
    input.mouseButton(hex::MouseButton::Left, false);
    frames(1);
    EXPECT_FALSE(input.pointerCaptured()) << "a click beside the panel leaves the pointer free";
    ASSERT_TRUE(press("Interface/PausePanel/Menu"));
    ASSERT_TRUE(shown("Interface/PausePanel/AreYouSure"));
    EXPECT_FALSE(input.pointerCaptured()) << "the confirmation too";
    ASSERT_TRUE(press("Interface/PausePanel/AreYouSure/No"));
    EXPECT_EQ(world.timeScale(), 1.0f);
    EXPECT_TRUE(input.pointerCaptured()) << "No goes back to the game";
    input.gamepadButton(hex::GamepadButton::Start, true);
    frames(1);
    input.gamepadButton(hex::GamepadButton::Start, false);
    frames(1);
    ASSERT_EQ(world.timeScale(), 0.0f);
    input.gamepadButton(hex::GamepadButton::Start, true);
    frames(1);
    input.gamepadButton(hex::GamepadButton::Start, false);
    frames(1);
    EXPECT_EQ(world.timeScale(), 1.0f) << "Start on the panel resumes";
    EXPECT_FALSE(shown("Interface/PausePanel"));
    EXPECT_TRUE(input.pointerCaptured());
}

} // namespace
} // namespace game_test
