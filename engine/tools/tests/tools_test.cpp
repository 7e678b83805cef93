// The scene-dressing props and the designer's flying camera.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/tools/tools.h"

namespace hex {
namespace {

TEST(Props, SpinnerTurnsAboutItsLocalVerticalAtItsSpeed) {
    World w(WorldOptions{.echoLog = false});
    auto& o = w.createObject("Fan");
    o.transform().setEulerAngles({0, 0, 90}); // lying on its side: local up is world -x
    o.add<Spinner>().degreesPerSecond = 90;
    w.setFixedFrameTime(0.1);
    w.advanceFrames(10); // ten frames of 0.1 s (Start comes in the first, before its Update)
    EXPECT_NEAR(math::angle(o.transform().rotation(), math::euler(0, 0, 90) * math::angleAxis(90, math::kUp)),
                0, 0.5);
}

TEST(Props, SweeperFollowsASine) {
    World w(WorldOptions{.echoLog = false});
    auto& o = w.createObject("Lamp");
    o.transform().setEulerAngles({0, 10, 0});
    auto& s = o.add<HeadingSweeper>();
    s.amplitude = 30;
    s.frequency = 0.25f; // a quarter sweep per second: the far side after 1 s
    w.setFixedFrameTime(0.05);
    w.advanceFrames(1); // starts here
    w.advanceSeconds(1);
    EXPECT_NEAR(o.transform().eulerAngles().y, 40, 0.2);
    w.advanceSeconds(2);
    EXPECT_NEAR(o.transform().eulerAngles().y, 340, 0.2); // 10 - 30
}

TEST(FlyCamera, FliesAndTurns) {
    World w(WorldOptions{.echoLog = false});
    auto& input = w.system<Input>();
    auto& cam = w.createObject("Camera");
    cam.add<FlyCamera>().speed = 2;
    w.advanceFrames(1);
    input.setAxis("Vertical", 1);
    w.setFixedFrameTime(0.5);
    w.advanceFrames(1);
    EXPECT_NEAR(cam.transform().position().z, 1, 1e-3);
    input.setAxis("Vertical", 0);
    input.mouseButton(MouseButton::Left, true);
    input.mouseMoveBy({45 / (Input::kMouseAxisPerPixel * 13), 0}); // 45 degrees at its look speed
    w.advanceFrames(1);
    EXPECT_NEAR(cam.transform().eulerAngles().y, 45, 1e-2);
}

} // namespace
} // namespace hex
