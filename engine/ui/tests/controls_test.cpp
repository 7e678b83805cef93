/*
 * Checks how buttons, sliders and joysticks answer touches, the mouse and a game controller, and
 * how they shield what lies behind them. A test builds elements with UiFixture or loads a small
 * scene file, feeds Input, and runs a frame so that Ui passes the input to the widgets. It then
 * reads the control's state, the draw list or the counts in UiTestCounter, the target that the
 * buttons call.
 */
#include <fstream>

#include "engine/ui/tests/ui_fixture.h"

using namespace hex;
using hex::testing::UiFixture;

namespace {

// Add and AddTen raise the same count by different amounts, so a total tells what ran: 11 is one
// of each. SetTo takes an argument, so a button logs an error instead of calling it.
class UiTestCounter : public Behaviour {
  public:
    int presses = 0;
    int lastValue = 0;
    void Add() { ++presses; }
    void AddTen() { presses += 10; }
    void SetTo(int v) { lastValue = v; }
};

} // namespace

HEX_DESCRIBE(UiTestCounter) {
    c.field("presses", &UiTestCounter::presses);
    // A button finds an operation by the string given here, so the "Add" and "AddTen" in the tests
    // depend on this spelling.
    c.op("Add", &UiTestCounter::Add);
    c.op("AddTen", &UiTestCounter::AddTen);
    c.op("SetTo", &UiTestCounter::SetTo);
}

namespace {

bool logHas(World& w, std::string_view part) {
    for (const auto& l : w.log().lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// ---------------------------------------------------------------- buttons

struct ButtonTest : UiFixture {
    // The base is built first, so world is ready here; object must stay above button, which is
    // added to it. box makes it 200 by 100, so it spans x 540 to 740 and y 310 to 410.
    UiTestCounter& counter = world.createObject("Counter").add<UiTestCounter>();
    SceneObject& object = box("Use", 640, 360);
    Button& button = object.add<Button>();
    ButtonTest() {
        button.target = Ref<Component>(counter);
        button.operation = "Add";
    }
};

TEST_F(ButtonTest, ATapOnItCallsTheOperation) {
    tap({650, 370});
    EXPECT_EQ(counter.presses, 1);
}

TEST_F(ButtonTest, MouseClickPressesItLikeAFinger) {
    input.mouseMoveTo({640, 360});
    input.mouseButton(MouseButton::Left, true);
    frame();
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(counter.presses, 0); // only when the finger lifts
    input.mouseButton(MouseButton::Left, false);
    frame();
    EXPECT_EQ(counter.presses, 1);
    EXPECT_FALSE(button.pressed());
}

struct SlideCase {
    const char* what;
    Vec2 from, to;
    int presses;
};

class ButtonSlide : public ButtonTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(ButtonSlide, PressesOnlyIfBegunAndEndedOn) {
    // Down, move and up get a frame each, so Ui sees the finger begin, drag and end. (700, 390) is
    // still on the button, (900, 360) is past its right edge at 740. A finger that begins off the
    // button is not tied to it, so lifting it there presses nothing.
    input.touchDown(2, GetParam().from);
    frame();
    input.touchMove(2, GetParam().to);
    frame();
    input.touchUp(2, GetParam().to);
    frame();
    EXPECT_EQ(counter.presses, GetParam().presses) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonSlide,
                         ::testing::Values(SlideCase{"on, then on", {600, 340}, {700, 390}, 1},
                                           SlideCase{"on, then off", {640, 360}, {900, 360}, 0},
                                           SlideCase{"off, then on", {900, 360}, {640, 360}, 0}));

// The tint of an object's widgets is gathered before anything is drawn and then handed down, so it
// reaches a picture added after the button as well as the child's icon.
TEST_F(ButtonTest, ThePressedLookDarkensWhatItHolds) {
    auto& picture = object.add<Image>();
    picture.circle = true;
    auto& icon = world.createObject("Icon", &object).add<Image>();
    icon.sprite = Sprite::named("hand");
    input.touchDown(1, {640, 360});
    frame();
    ASSERT_EQ(ui.drawList().commands.size(), 2u);
    EXPECT_EQ(ui.drawList().commands[0].color, button.pressedColor);
    EXPECT_EQ(ui.drawList().commands[1].color, button.pressedColor);
    EXPECT_FLOAT_EQ(ui.drawList().commands[0].cornerRadius, 50); // round: half the smaller side
}

// The two cases differ in what happens behind the button: with interactable off it still takes the
// touch, while with its picture off it takes no input and the touch falls through.
TEST_F(ButtonTest, NothingHappensWhenItCannotBePressed) {
    button.interactable = false;
    tap({640, 360});
    EXPECT_EQ(counter.presses, 0);
    EXPECT_TRUE(ui.isPointerOverControl({640, 360})); // it still stops the touch

    button.interactable = true;
    auto& picture = object.add<Image>();
    picture.setEnabled(false); // the button's picture is switched off: no button to press
    tap({640, 360});
    EXPECT_EQ(counter.presses, 0);
    EXPECT_FALSE(ui.isPointerOverControl({640, 360}));
}

// Hiding runs onDisable, which cancels the press and makes Ui forget the finger. The button is
// shown again before the finger lifts on it, so a press still remembered would be counted.
TEST_F(ButtonTest, HidingItWhileHeldLetsTheFingerGo) {
    input.touchDown(1, {640, 360});
    frame();
    object.setActive(false);
    frame();
    object.setActive(true);
    input.touchUp(1, {640, 360});
    frame();
    EXPECT_EQ(counter.presses, 0);
}

// thenTargets and thenOperations pair up by index and follow the main call. The counter gets Add
// and one AddTen, 1 + 10 = 11, and second gets the other AddTen.
TEST_F(ButtonTest, FurtherCallsRunInOrder) {
    auto& second = world.createObject("Second").add<UiTestCounter>();
    button.thenTargets = {Ref<Component>(second), Ref<Component>(counter)};
    button.thenOperations = {"AddTen", "AddTen"};
    button.Press();
    EXPECT_EQ(counter.presses, 11);
    EXPECT_EQ(second.presses, 10);
}

// The target refers to the Image, which has no Add, so the button has to look through the other
// components of the same object.
TEST_F(ButtonTest, FindsTheOperationOnTheTarget) {
    SceneObject& holder = world.createObject("Holder");
    auto& first = holder.add<Image>(); // a component without the operation
    auto& counter2 = holder.add<UiTestCounter>();
    button.target = Ref<Component>(first);
    button.Press();
    EXPECT_EQ(counter2.presses, 1);
}

// A button set up wrongly, and the part of the log line that should tell of it. With removeTarget
// the target's object leaves the world before the press.
struct BadCall {
    const char* what;
    std::string operation;
    bool removeTarget;
    const char* logged;
};

class ButtonMisconfigured : public ButtonTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(ButtonMisconfigured, LogsInsteadOfFailing) {
    button.operation = GetParam().operation;
    if (GetParam().removeTarget) world.removeNow(counter.object());
    button.Press();
    EXPECT_TRUE(logHas(world, GetParam().logged)) << GetParam().what;
    EXPECT_TRUE(logHas(world, "Button @Canvas/Use")) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonMisconfigured,
    ::testing::Values(BadCall{"unknown operation", "Fly", false, "@Counter has no operation \"Fly\""},
                      BadCall{"needs an argument", "SetTo", false, "needs an argument"},
                      BadCall{"no operation named", "", false, "no operation is named"},
                      BadCall{"target removed", "Add", true, "the target of \"Add\" is gone"}));

TEST_F(UiFixture, AButtonFromASceneFileCallsItsOperation) {
    const std::filesystem::path file = std::filesystem::path(HEX_TEST_DATA) / "button_scene.json";
    ASSERT_TRUE(world.loadSceneFile(file, "ButtonScene").empty());
    auto* counter = world.findFirst<UiTestCounter>();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(world.findPath("UI/Use"), nullptr);
    EXPECT_EQ(world.findPath("UI/Use/Icon")->get<Image>()->sprite->assetName(), "hand");
    tap({1280 - 110, 110}); // the centre of the round button in the bottom-right corner
    EXPECT_EQ(counter->presses, 1);
}

// Between two frames (a console command, a program that plays) the hit tests and the picture follow what
// is shown now: an element shown, hidden or gone with its scene is never read from the last layout.
TEST_F(UiFixture, HitTestsFollowWhatIsShownBetweenFrames) {
    const std::filesystem::path file = std::filesystem::path(HEX_TEST_DATA) / "button_scene.json";
    ASSERT_TRUE(world.loadSceneFile(file, "ButtonScene").empty());
    const Vec2 use{1280 - 110, 110};
    frame();
    SceneObject* button = world.findPath("UI/Use");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(ui.controlAt(use), button->get<Button>());
    EXPECT_FALSE(ui.drawList().commands.empty());
    // No frame runs from here to the end, so the frame number by which Ui keeps its layout stays
    // the same. The answers below are right only because switching a widget off or on drops that
    // layout.
    button->setActive(false);
    EXPECT_EQ(ui.controlAt(use), nullptr) << "hidden since the last layout";
    button->setActive(true);
    EXPECT_EQ(ui.controlAt(use), button->get<Button>()) << "shown again";
    // The scene goes (its widgets are freed) in the same frame: nothing of it is read again.
    ASSERT_TRUE(
        world.loadSceneFile(std::filesystem::path(HEX_TEST_DATA) / "empty_scene.json", "Empty").empty());
    EXPECT_EQ(ui.controlAt(use), nullptr);
    EXPECT_TRUE(ui.drawList().commands.empty());
}

TEST_F(UiFixture, AnUnknownSpriteInASceneFileIsAClearError) {
    const std::filesystem::path file = std::filesystem::path(HEX_TEST_DATA) / "bad_sprite_scene.json";
    const auto errors = world.loadSceneFile(file, "BadSprite");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("no sprite named \"handd\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("sprite"), std::string::npos);
}

// ---------------------------------------------------------------- slider

struct SliderTest : UiFixture {
    // 400 pixels wide from x = 100, 60 high around y = 300.
    Slider& slider =
        element("Sensitivity", {0, 0}, {0, 0}, {400, 60}, {100, 300}, nullptr, {0, 0.5f}).add<Slider>();
    // The limits come before the value because setValue keeps to them. The range is 20 wide over
    // 400 pixels, so 20 pixels move the value by 1.
    SliderTest() {
        slider.minValue = 1;
        slider.maxValue = 21;
        slider.setValue(10);
    }
};

// The finger's share of the width is laid over the range: (200 - 100) / 400 = 0.25, and 1 + 0.25 *
// 20 = 6. Once begun, the drag also follows a finger outside the rect, held to the ends of the
// range.
TEST_F(SliderTest, FollowsTheFingerWithinItsRange) {
    input.touchDown(1, {200, 300}); // a quarter along
    frame();
    EXPECT_FLOAT_EQ(slider.value, 6);
    input.touchMove(1, {900, 500}); // dragged past the end, and off it
    frame();
    EXPECT_FLOAT_EQ(slider.value, 21);
    input.touchMove(1, {0, 300});
    frame();
    EXPECT_FLOAT_EQ(slider.value, 1);
}

// 99 is cut to the maximum. With wholeNumbers on, 7.6 rounds to 8, and (8 - 1) / 20 = 0.35.
TEST_F(SliderTest, SetValueKeepsTheRangeAndWholeNumbers) {
    slider.setValue(99);
    EXPECT_FLOAT_EQ(slider.value, 21);
    slider.wholeNumbers = true;
    slider.setValue(7.6f);
    EXPECT_FLOAT_EQ(slider.value, 8);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.35f);
}

// ---------------------------------------------------------------- joystick

struct JoystickTest : UiFixture {
    // The left 35 % of the screen wakes the joystick.
    Joystick& stick = element("Joystick", {0, 0}, {0.35f, 1}, {0, 0}, {0, 0}).add<Joystick>();
    // A frame runs after the landing so that the joystick takes its centre from there before the
    // push. The finger stays down, so a test that pushes twice must lift it in between.
    void push(Vec2 from, Vec2 by) {
        input.touchDown(1, from);
        frame();
        input.touchMove(1, from + by);
        frame();
    }
};

TEST_F(JoystickTest, AppearsUnderTheFingerAndReadsThePush) {
    stick.radius = 100;
    // The push is sqrt(50 * 50 + 100 * 100) = 111.8 long, over the radius, so it is divided by its
    // length: 50 / 111.8 = 0.4472 and -100 / 111.8 = -0.8944. Negative is down, as y grows
    // upwards.
    push({200, 200}, {50, -100});
    EXPECT_TRUE(stick.held());
    EXPECT_NEAR(stick.Horizontal(), 0.4472f, 1e-3f); // beyond the radius: kept at length 1
    EXPECT_NEAR(stick.Vertical(), -0.8944f, 1e-3f);
    input.touchUp(1);
    frame();
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
}

TEST_F(JoystickTest, KnobFollowsWithinItsRadius) {
    stick.radius = 100;
    // The finger ends 300 pixels from where it landed, but the knob stops at the radius: 300 + 100
    // = 400.
    push({300, 300}, {300, 0});
    frame();
    ASSERT_EQ(ui.drawList().commands.size(), 3u); // shadow disc, ring, knob
    const Rect knob = ui.drawList().commands[2].rect;
    EXPECT_NEAR(knob.x + knob.w * 0.5f, 400, 0.01f);
    EXPECT_NEAR(knob.y + knob.h * 0.5f, 300, 0.01f);
}

TEST_F(JoystickTest, ItsRadiusGrowsWithTheWindow) {
    // Twice the width and height gives scale 2, so a radius of 100 units covers 200 pixels and a
    // push of 100 pixels reads 0.5.
    resize(2560, 1440);
    stick.radius = 100;
    push({300, 300}, {100, 0});
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, DoesNotWakeOutsideItsArea) {
    push({900, 300}, {50, 0});
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.Horizontal(), 0);
}

// The cases fit sectors 45 degrees wide around the eight ways, counted counter-clockwise: 10 is
// still right, 30 is already the diagonal, 80 is straight up. A diagonal reads 1 on both axes, not
// 0.707.
struct SnapCase {
    float degreesFromRight; // direction of the push
    float horizontal, vertical;
};

class JoystickSnapping : public JoystickTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(JoystickSnapping, SnapsToEightWays) {
    stick.snapX = stick.snapY = true;
    const float a = GetParam().degreesFromRight * math::kDeg2Rad;
    push({200, 360}, Vec2(std::cos(a), std::sin(a)) * 60.0f);
    EXPECT_FLOAT_EQ(stick.Horizontal(), GetParam().horizontal);
    EXPECT_FLOAT_EQ(stick.Vertical(), GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(Directions, JoystickSnapping,
                         ::testing::Values(SnapCase{0, 1, 0}, SnapCase{10, 1, 0}, SnapCase{30, 1, 1},
                                           SnapCase{80, 0, 1}, SnapCase{135, -1, 1}, SnapCase{185, -1, 0},
                                           SnapCase{260, 0, -1}, SnapCase{300, 1, -1}));

TEST_F(JoystickTest, AxisOptionsAndDeadZone) {
    stick.radius = 100;
    stick.axisOptions = JoystickAxes::Horizontal;
    // The push is 85 long, inside the radius, so it is not shortened: 30 / 100 = 0.3 across, and
    // the vertical part is dropped.
    push({200, 200}, {30, 80});
    EXPECT_FLOAT_EQ(stick.Horizontal(), 0.3f);
    EXPECT_FLOAT_EQ(stick.Vertical(), 0);
    input.touchUp(1);
    frame();

    stick.axisOptions = JoystickAxes::Both;
    stick.deadZone = 0.2f;
    // This push is 14.1 long, 0.14 of the radius and so inside the dead zone of 0.2.
    push({200, 200}, {10, 10});
    EXPECT_EQ(stick.Direction(), Vec2(0, 0));
}

TEST_F(JoystickTest, HidingItLetsGoAndReadsZero) {
    push({200, 200}, {60, 0});
    stick.object().setActive(false);
    // Read without a frame in between: onDisable cancels the push as soon as the object is
    // switched off.
    EXPECT_EQ(stick.Horizontal(), 0);
    EXPECT_FALSE(stick.held());
}

// ---------------------------------------------------------------- over a control

TEST_F(UiFixture, OverAControlForEveryInput) {
    // The elements lie apart, so a probe meets one of them at most. The joystick covers x 0 to 448
    // and y 360 to 720: (200, 600) is on it, while the label at (150, 300) is below it.
    box("Button", 150, 100).add<Button>();
    box("Panel", 450, 100).add<Panel>();
    box("Blocking image", 750, 100).add<Image>().raycastTarget = true;
    box("Plain image", 1050, 100).add<Image>();
    box("Label", 150, 300).add<Text>().text = "Hammer";
    element("Joystick", {0, 0.5f}, {0.35f, 1}, {0, 0}, {0, 0}).add<Joystick>();
    SceneObject& hidden = box("Hidden button", 750, 300);
    hidden.add<Button>();
    hidden.setActive(false);

    struct Probe {
        Vec2 at;
        bool over;
    };
    for (const Probe& p : {Probe{{150, 100}, true}, Probe{{450, 100}, true}, Probe{{750, 100}, true},
                           Probe{{1050, 100}, false}, Probe{{150, 300}, false}, Probe{{200, 600}, true},
                           Probe{{750, 300}, false}, Probe{{1100, 600}, false}})
        EXPECT_EQ(ui.isPointerOverControl(p.at), p.over) << p.at.x << ", " << p.at.y;
}

TEST_F(JoystickTest, SteeringFingerIsOverAControl) {
    push({200, 200}, {800, 0}); // the thumb wanders to the right part of the screen
    ASSERT_NE(input.findTouch(1), nullptr);
    // By position nothing is there, since the joystick's area ends at x = 448. By finger id the
    // touch still counts, because the joystick has held finger 1 since it landed.
    EXPECT_FALSE(ui.isPointerOverControl({1000, 200}));
    EXPECT_TRUE(ui.isTouchOverControl(1));
    input.touchDown(2, {1000, 200}); // another finger there is free to look around
    frame();
    EXPECT_FALSE(ui.isTouchOverControl(2));
}

TEST_F(UiFixture, TopControlTakesTheTouch) {
    auto& counter = world.createObject("Counter").add<UiTestCounter>();
    SceneObject& under = box("Under", 640, 360);
    auto& button = under.add<Button>();
    button.target = Ref<Component>(counter);
    button.operation = "Add";
    box("Cover", 640, 360).add<Panel>(); // later in the scene: drawn on top
    tap({640, 360});
    EXPECT_EQ(counter.presses, 0);
}

// A game controller button presses the on-screen button bound to it as a tap on its middle would: only
// the topmost one that a tap reaches, never one under a panel, hidden or switched off.
TEST_F(UiFixture, ControllerButtonPressesLikeATap) {
    auto& pause = world.createObject("Pause counter").add<UiTestCounter>();
    auto& resume = world.createObject("Resume counter").add<UiTestCounter>();
    // The picture is there to be switched off at the end of the test: a button whose picture is
    // off takes no input.
    const auto bound = [&](const char* name, float x, UiTestCounter& counter) -> Button& {
        SceneObject& o = box(name, x, 360);
        o.add<Image>().raycastTarget = true;
        auto& b = o.add<Button>();
        b.target = Ref<Component>(counter);
        b.operation = "Add";
        b.gamepadButton = "Start";
        return b;
    };
    Button& pauseButton = bound("Pause", 300, pause);
    SceneObject& panel = world.createObject("Panel", &canvas); // no rect: the whole screen
    panel.add<Panel>();
    panel.setActive(false);
    Button& resumeButton = bound("Resume", 900, resume);
    // The panel fills the screen, so the button keeps its place when moved under it, and it is now
    // shown and hidden with the panel.
    resumeButton.object().setParent(&panel);
    const auto start = [&] {
        input.gamepadButton(GamepadButton::Start, true);
        frame();
        input.gamepadButton(GamepadButton::Start, false);
        frame();
    };
    start();
    EXPECT_EQ(pause.presses, 1);
    panel.setActive(true);
    start();
    EXPECT_EQ(resume.presses, 1) << "the panel's button, on top";
    EXPECT_EQ(pause.presses, 1) << "one button per press, and the other lies under the panel";
    // Start now does nothing at all: Resume refuses the press, and the panel still covers the
    // middle of Pause.
    resumeButton.interactable = false;
    start();
    EXPECT_EQ(pause.presses + resume.presses, 2) << "nothing a tap would not press";
    panel.setActive(false);
    pauseButton.object().get<Image>()->setEnabled(false);
    start();
    EXPECT_EQ(pause.presses, 1) << "nor a button whose picture is off";
}

} // namespace
