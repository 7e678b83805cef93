// Play on a computer: Tab switches the controller's mode for the run, Escape lets go of the pointer, keys
// press the on-screen buttons a tap would press, panels of buttons free the pointer, a game controller's
// sticks and buttons work the same controls, and the hint names the mode that is on.
#include <gtest/gtest.h>

#include "game/player/DesktopControls.h"
#include "game/player/tests/player_rig.h"

// Counts the presses of the buttons that call it.
class PressCounter : public hex::Behaviour {
    HEX_CLASS(PressCounter)
  public:
    int presses = 0;
    void Count() { ++presses; }
};
HEX_DESCRIBE(PressCounter) {
    c.op("Count", &PressCounter::Count);
}

namespace player_test {
namespace {

struct DesktopTest : ::testing::Test {
    World w{WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false}};
    Input& input = w.system<Input>();
    SceneObject& ground = floor(w, "PlancherWood");
    Controls c = controls(w);
    Rig r;
    DesktopControls* desk = nullptr;
    void SetUp() override {
        DesktopControls::modeChosen = false;
        DesktopControls::hintShown = true; // shown by an earlier house; the hint's own test starts afresh
        player(w, c, r);
        desk = &w.createObject("Scripts").add<DesktopControls>();
        desk->player = Ref<Player>(r.player);
        w.advanceFrames(2);
    }
    void TearDown() override {
        DesktopControls::modeChosen = false;
        DesktopControls::hintShown = false;
    }
    void tap(Key k) {
        input.keyDown(k);
        w.advanceFrames(1);
        input.keyUp(k);
        w.advanceFrames(1);
    }
    void click(Vec2 p) {
        input.mouseMoveTo(p);
        input.mouseButton(MouseButton::Left, true);
        w.advanceFrames(1);
        input.mouseButton(MouseButton::Left, false);
        w.advanceFrames(1);
    }
    // A round button on the canvas that counts its presses (right of the screen, at a height).
    Button& button(const std::string& name, float height, PressCounter*& counter) {
        auto& o = w.createObject(name, c.canvas);
        auto& rect = o.add<UiRect>();
        rect.anchorMin = rect.anchorMax = {0.75f, height};
        rect.size = {100, 100};
        o.add<Image>().raycastTarget = true;
        counter = &o.add<PressCounter>();
        auto& b = o.add<Button>();
        b.target = Ref<Component>(counter);
        b.operation = "Count";
        return b;
    }
    // A full-screen panel drawn over everything before it.
    SceneObject& panel(const std::string& name) {
        auto& o = w.createObject(name, c.canvas);
        o.add<Image>().raycastTarget = true;
        o.setActive(false);
        return o;
    }
};

TEST_F(DesktopTest, TabSwitchesModesForTheRestOfTheRun) {
    EXPECT_EQ(r.player->ModePcAndMobile, ControllerMode::Android);
    EXPECT_TRUE(c.joystick->enabled());
    tap(Key::Tab);
    EXPECT_EQ(r.player->ModePcAndMobile, ControllerMode::PC);
    EXPECT_TRUE(input.pointerCaptured()) << "the keyboard-and-mouse mode hides the cursor for looking";
    EXPECT_FALSE(c.joystick->enabled()) << "no touch joystick while the keyboard walks";
    // A new house (a later game in the same run) keeps the choice, even though its player starts in the
    // touch mode after the house's own start.
    Rig again;
    player(w, c, again, {3, 0.05f, 0});
    again.body->setActive(false);
    auto& d2 = w.createObject("Scripts 2").add<DesktopControls>();
    d2.player = Ref<Player>(again.player);
    w.advanceFrames(2);
    again.body->setActive(true); // the intro is over
    w.advanceFrames(2);
    EXPECT_EQ(again.player->ModePcAndMobile, ControllerMode::PC);
    desk->setEnabled(false);
    tap(Key::Tab);
    EXPECT_EQ(again.player->ModePcAndMobile, ControllerMode::Android);
    EXPECT_FALSE(input.pointerCaptured());
    EXPECT_TRUE(c.joystick->enabled());
}

TEST_F(DesktopTest, EscapeFreesThePointer) {
    tap(Key::Tab);
    tap(Key::Escape);
    EXPECT_FALSE(input.pointerCaptured());
    const float heading = r.player->Look.x;
    input.mouseMoveBy({50, 0});
    w.advanceFrames(1);
    EXPECT_EQ(r.player->Look.x, heading) << "a free pointer turns nothing";
    input.mouseButton(MouseButton::Left, true);
    w.advanceFrames(1);
    input.mouseButton(MouseButton::Left, false);
    EXPECT_TRUE(input.pointerCaptured());
    input.mouseMoveBy({100, 0});
    w.advanceFrames(1);
    EXPECT_NEAR(r.player->Look.x - heading, 15, 1e-3) << "0.15 degrees a pixel at the default look speed";
    c.slider->setValue(20);
    input.mouseMoveBy({100, 0});
    w.advanceFrames(2);
    EXPECT_NEAR(r.player->Look.x - heading, 45, 1e-3) << "the look speed scales it";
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

// Each key presses its button as a tap would: in the keyboard-and-mouse mode only, while the button shows,
// and not under a panel.
TEST_F(DesktopTest, KeysPressTheirButtonsLikeATap) {
    PressCounter *use, *drop, *crouch, *special, *bedHold, *boxHold;
    desk->useButton = Ref<Button>(button("Use", 0.2f, use));
    desk->dropButton = Ref<Button>(button("Drop", 0.35f, drop));
    desk->crouchButton = Ref<Button>(button("CrouchKey", 0.5f, crouch));
    desk->specialButton = Ref<Button>(button("Special", 0.65f, special));
    Button& bed = button("HoldBed", 0.8f, bedHold);
    desk->holdButtons = {Ref<Button>(bed), Ref<Button>(button("HoldBox", 0.8f, boxHold))};
    bed.object().setActive(false); // by the box: its button shows, the bed's does not
    SceneObject& cover = panel("Panel");
    struct Case {
        Key key;
        PressCounter*& counter;
    };
    const Case cases[] = {{Key::E, use},     {Key::G, drop},   {Key::C, crouch}, {Key::LeftControl, crouch},
                          {Key::Q, special}, {Key::F, boxHold}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(keyName(k.key)));
        const int before = k.counter->presses;
        tap(k.key);
        EXPECT_EQ(k.counter->presses, before) << "not in the touch mode";
        tap(Key::Tab);
        tap(k.key);
        EXPECT_EQ(k.counter->presses, before + 1);
        cover.setActive(true);
        tap(k.key);
        EXPECT_EQ(k.counter->presses, before + 1) << "not under a panel";
        cover.setActive(false);
        k.counter->object().setActive(false);
        tap(k.key);
        EXPECT_EQ(k.counter->presses, before + 1) << "not while hidden";
        k.counter->object().setActive(true);
        k.counter->object().get<Image>()->setEnabled(false);
        tap(k.key);
        EXPECT_EQ(k.counter->presses, before + 1) << "nor while its picture is off";
        k.counter->object().get<Image>()->setEnabled(true);
        tap(Key::Tab);
    }
    EXPECT_EQ(bedHold->presses, 0);
}

TEST_F(DesktopTest, ClickPressesButtonPointerFree) {
    auto& button = c.crouchImage->object().add<Button>();
    button.target = Ref<Component>(r.player);
    button.operation = "Shift";
    tap(Key::Tab);
    tap(Key::Escape);
    w.advanceFrames(1);
    const Rect at = w.system<Ui>().screenRect(button.object());
    click({at.x + at.w / 2, at.y + at.h / 2});
    EXPECT_TRUE(r.player->isCrouching);
    EXPECT_FALSE(input.pointerCaptured());
    click({10, float(w.screen().height) - 10});
    EXPECT_TRUE(input.pointerCaptured()) << "a click on the picture takes the pointer again";
    EXPECT_TRUE(r.player->isCrouching);
}

// A panel of buttons frees the pointer while it is up, whoever shows it and even while the player is off
// (the end image comes during a wake-up); a click on it or beside it leaves the pointer free; when it
// goes the pointer is captured again.
TEST_F(DesktopTest, PanelsFreeThePointer) {
    SceneObject& end = panel("End");
    desk->panels = {Ref<SceneObject>(end)};
    tap(Key::Tab);
    ASSERT_TRUE(input.pointerCaptured());
    r.body->setActive(false);
    end.setActive(true);
    w.advanceFrames(1);
    EXPECT_FALSE(input.pointerCaptured());
    click({640, 360});
    EXPECT_FALSE(input.pointerCaptured()) << "a click on the panel";
    end.setActive(false);
    w.advanceFrames(1);
    EXPECT_TRUE(input.pointerCaptured()) << "the panel gone, the pointer is taken again";
    r.body->setActive(true);
    end.setActive(true);
    w.advanceFrames(1);
    tap(Key::Tab);
    tap(Key::Tab);
    EXPECT_FALSE(input.pointerCaptured()) << "nor does a change of mode take it while the panel is up";
    end.setActive(false);
    w.advanceFrames(2);
    EXPECT_TRUE(input.pointerCaptured());
    // In the touch mode the pointer is free anyway.
    tap(Key::Tab);
    end.setActive(true);
    w.advanceFrames(2);
    end.setActive(false);
    w.advanceFrames(2);
    EXPECT_FALSE(input.pointerCaptured());
}

// The hint: at the first start of a house in the run, when the player first appears, for 8 s of real
// time, naming the mode that is on; never again in the run.
TEST_F(DesktopTest, HintOnceNamingTheMode) {
    DesktopControls::hintShown = false;
    auto& hint = w.createObject("Hint", c.canvas);
    auto& label = w.createObject("Text", &hint).add<Text>();
    const auto house = [&](const char* name) -> DesktopControls& {
        auto& d = w.createObject(name).add<DesktopControls>();
        d.player = Ref<Player>(r.player);
        d.hint = Ref<SceneObject>(hint);
        d.hintLabel = Ref<Text>(label);
        d.touchHint = "touch keys";
        d.keyboardHint = "keyboard keys";
        return d;
    };
    desk->setEnabled(false);
    r.body->setActive(false); // the intro
    DesktopControls& first = house("First house");
    w.advanceSeconds(3);
    EXPECT_FALSE(hint.activeSelf()) << "not before the player appears";
    r.body->setActive(true);
    w.advanceFrames(1);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(label.text, "touch keys");
    tap(Key::Tab);
    EXPECT_EQ(label.text, "keyboard keys") << "it follows the mode";
    w.setTimeScale(0); // real time, paused or not
    w.advanceSeconds(7.8);
    EXPECT_TRUE(hint.activeSelf());
    w.advanceSeconds(0.3);
    EXPECT_FALSE(hint.activeSelf()) << "8 s after the player appeared";
    w.setTimeScale(1);
    first.setEnabled(false);
    house("Next house");
    w.advanceSeconds(1);
    EXPECT_FALSE(hint.activeSelf()) << "once in a run";
}

} // namespace
} // namespace player_test
