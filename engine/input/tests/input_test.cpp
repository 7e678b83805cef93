/*
 * Feeds raw pointer, finger, key and gamepad events to the input system of a small world and
 * checks what it reports back. The usual shape of a test is to queue events, call frame() and then
 * read touches, keys or axes, because a queued event shows only once a frame has started. A frame
 * lasts 0.1 s here, so a ramp of 3 units per second moves an axis by 0.3 a frame.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"

using namespace hex;

namespace {

// GoogleTest builds a new fixture for each test, so no held key or finger carries over. `world`
// has to stay declared before `input`: members are initialized in that order, and the reference is
// fetched from the world.
struct InputTest : ::testing::Test {
    World world{WorldOptions{.echoLog = false}};
    Input& input = world.system<Input>();
    void SetUp() override { world.setFixedFrameTime(0.1); } // 10 frames per second keeps the ramps readable
    void frame() { world.advanceFrames(1); }
};

TEST_F(InputTest, MouseActsAsOneFingerThroughItsPhases) {
    input.mouseMoveTo({100, 200});
    // The button event is given no position, so the touch begins where the pointer was last moved,
    // (100, 200).
    input.mouseButton(MouseButton::Left, true);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].fingerId, Input::kMouseFingerId);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, Vec2(100, 200));

    input.mouseMoveTo({130, 190});
    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
    // The delta is measured from the previous frame: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(input.touches()[0].deltaPosition, Vec2(30, -10));

    frame();
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[0].deltaPosition, Vec2(0, 0));

    input.mouseButton(MouseButton::Left, false);
    frame();
    // The assertion has to stop the test here, since touches()[0] on an empty list would be read
    // out of bounds.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended); // reported for one frame
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, MouseIsNoFingerWhereATouchScreenExists) {
    input.setTouchScreenPresent(true);
    input.mouseButton(MouseButton::Left, true);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    // Only the emulated finger is suppressed; the button itself still reads as held.
    EXPECT_TRUE(input.getMouseButton(MouseButton::Left));
}

TEST_F(InputTest, MovingWithoutTheButtonIsNoTouch) {
    input.mouseMoveTo({10, 10});
    frame();
    input.mouseMoveTo({50, 10});
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ATapBetweenTwoFramesBeginsThenEnds) {
    input.touchDown(3, {5, 5});
    // Both events are queued before a frame runs. The lift is held back to the second frame, so
    // code that looks once a frame still sees the finger begin.
    input.touchUp(3, {5, 5});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
}

TEST_F(InputTest, SeveralFingersKeepTheirOrderAndIds) {
    input.touchDown(1, {10, 10});
    input.touchDown(2, {900, 300});
    frame();
    // Only the second finger moves, so the first must stay at index 0 as Stationary. The delta is
    // 950 - 900 = 50 by 320 - 300 = 20.
    input.touchMove(2, {950, 320});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].fingerId, 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(input.findTouch(2)->deltaPosition, Vec2(50, 20));
}

TEST_F(InputTest, KeysAreDownForOneFrameHeldThenUp) {
    input.keyDown(Key::Space);
    input.keyUp(Key::Space); // released before the frame ran: still seen down once
    frame();
    EXPECT_TRUE(input.getKeyDown(Key::Space));
    EXPECT_TRUE(input.getKey(Key::Space));
    // The release that was queued early takes effect here, one frame after the press.
    frame();
    EXPECT_FALSE(input.getKeyDown(Key::Space));
    EXPECT_TRUE(input.getKeyUp(Key::Space));
    EXPECT_FALSE(input.getKey(Key::Space));
}

TEST_F(InputTest, KeyboardAxesRampAtThreeUnitsPerSecond) {
    input.keyDown(Key::D);
    frame();
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.3f, 1e-5);
    frame();
    frame();
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.9f, 1e-5);
    // A fourth step of 0.3 would reach 1.2.
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f); // capped at the target
    input.keyUp(Key::D);
    frame();
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.7f, 1e-5); // back toward 0 at the same speed
}

TEST_F(InputTest, ReversingAnAxisSnapsItThroughZero) {
    input.keyDown(Key::W);
    // Five frames are enough to reach the cap (5 x 0.3 = 1.5), so the reversal starts from a full
    // 1.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 1.0f);
    input.keyUp(Key::W);
    input.keyDown(Key::Down); // the arrow keys drive the same axis
    // The axis drops from 1 to 0 at once and then takes one step the other way: 0 - 0.3. Without
    // the snap it would read 0.7.
    frame();
    EXPECT_NEAR(input.getAxis("Vertical"), -0.3f, 1e-5);
}

TEST_F(InputTest, AxesFollowRealTimeWhenTheGameIsPaused) {
    // With a time scale of 0 the scaled frame time is 0, so the axis can only reach -0.3 by using
    // the unscaled 0.1 s.
    world.setTimeScale(0);
    input.keyDown(Key::A);
    frame();
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.3f, 1e-5);
}

TEST_F(InputTest, MouseAxesFollowPointerMovement) {
    constexpr float k = Input::kMouseAxisPerPixel;
    // This frame settles the starting position, so that the next one measures from (100, 100). The
    // two moves after it count together: 130 - 100 = 30 and 95 - 100 = -5.
    input.mouseMoveTo({100, 100});
    frame();
    input.mouseMoveTo({120, 90});
    input.mouseMoveTo({130, 95});
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 30 * k);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -5 * k);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), 0.0f);

    input.mouseMoveBy({-40, 20}); // the captured pointer: motion without a new position
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), -40 * k);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), 20 * k);
}

TEST_F(InputTest, GamepadSticksDriveTheAxes) {
    input.gamepadAxis(GamepadAxis::LeftX, -0.8f);
    input.gamepadAxis(GamepadAxis::LeftY, 0.1f); // inside the dead zone
    input.gamepadAxis(GamepadAxis::RightX, 1.0f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -0.8f);
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.0f);
    // The right stick is a speed, so a frame gets its 0.1 s share of it, whereas the left stick's
    // value is passed through as it is.
    EXPECT_NEAR(input.getAxis("Mouse X"), Input::kStickLookRate * 0.1f, 1e-5);
}

TEST_F(InputTest, InjectedAxisValuesHoldUntilReleased) {
    input.setAxis("Vertical", 0.5f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.5f);
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.5f);
    // A ramp would leave 0.2 after one frame (0.5 - 0.3); a released axis is at 0 straight away.
    input.releaseAxis("Vertical");
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, AxesFromOutsideStayInTheirRange) {
    // A script's or a recording's value, however large: a stick's range for walking, the largest pointer
    // movement's for looking; never one that would carry a camera to infinity.
    const float look = Input::kMostPointerMotion * Input::kMouseAxisPerPixel;
    // 3e38 is close to the largest finite float. The cases of 0.25 and 40 lie within their ranges
    // and must come back unchanged.
    const struct {
        const char* axis;
        float set, read;
    } cases[] = {
        {"Horizontal", 3e38f, 1}, {"Vertical", -3e38f, -1},   {"Horizontal", 0.25f, 0.25f},
        {"Mouse X", 3e38f, look}, {"Mouse Y", -3e38f, -look}, {"Mouse X", 40, 40},
    };
    for (const auto& c : cases) {
        input.setAxis(c.axis, c.set);
        frame();
        EXPECT_FLOAT_EQ(input.getAxis(c.axis), c.read) << c.axis << " set to " << c.set;
        // A set value holds until released, so leaving it in place would mask the pointer movement
        // checked after the loop.
        input.releaseAxis(c.axis);
    }
    // The pointer's own movements add up to at most the largest.
    for (int i = 0; i < 3; ++i)
        input.mouseMoveBy({3e38f, -3e38f});
    frame();
    EXPECT_FLOAT_EQ(input.getAxis("Mouse X"), look);
    EXPECT_FLOAT_EQ(input.getAxis("Mouse Y"), -look);
}

TEST_F(InputTest, FingersPastWhatAScreenTracksAreIgnored) {
    // Far more fingers down in one frame than any screen tracks (a crafted recording): the first ones
    // count, the others, their moves and their lifting are not seen.
    const int many = int(Input::kMostTouches) + 200;
    // Ids count from 1, so the last finger that finds a place has the id kMostTouches.
    for (int id = 1; id <= many; ++id)
        input.touchDown(id, {float(id), 10});
    frame();
    ASSERT_EQ(input.touchCount(), int(Input::kMostTouches));
    EXPECT_EQ(input.touches().back().fingerId, int(Input::kMostTouches));
    EXPECT_EQ(input.findTouch(many), nullptr);
    // A move of an untracked finger must not bring it into the list.
    input.touchMove(many, {5, 5});
    input.touchUp(1, {1, 10});
    frame();
    EXPECT_EQ(input.findTouch(1)->phase, TouchPhase::Ended);
    // Finger 1 was still listed as Ended in the frame before; this frame drops it and so frees its
    // place.
    frame();
    // A place is free again: the next finger down counts.
    input.touchDown(many, {7, 7});
    frame();
    ASSERT_NE(input.findTouch(many), nullptr);
    EXPECT_EQ(input.findTouch(many)->phase, TouchPhase::Began);
}

TEST_F(InputTest, AnUnknownAxisReadsZeroAndIsLoggedOnce) {
    EXPECT_EQ(input.getAxis("Jump"), 0.0f);
    EXPECT_EQ(input.getAxis("Jump"), 0.0f);
    int lines = 0;
    // Counts log lines holding the quoted name: two reads of the unknown axis may leave only one.
    for (const auto& l : world.log().lines())
        lines += l.find("\"Jump\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(InputTest, HiddenCursorMeansThePointerIsCaptured) {
    EXPECT_FALSE(input.pointerCaptured());
    input.setCursorVisible(false);
    EXPECT_TRUE(input.pointerCaptured());
}

TEST(KeyNames, RoundTrip) {
    for (Key k : {Key::W, Key::Num7, Key::Left, Key::Backquote, Key::F11})
        EXPECT_EQ(keyFromName(keyName(k)), k);
    EXPECT_EQ(keyFromName("NoSuchKey"), Key::Unknown);
}

} // namespace
