/*
 * Moves scene objects a step each frame: a camera flown by axes, keys, mouse and an on-screen
 * joystick, a prop that spins and a prop that swings. The camera and the swing record their angles
 * in Start, and Update works from that record, so Start must run first. The spinner keeps no
 * record and turns whatever rotation it finds.
 */
#include "engine/tools/tools.h"

#include <cmath>

#include "engine/input/input.h"

namespace hex {

HEX_DESCRIBE(FlyCamera) {
    c.field("speed", &FlyCamera::speed);
    c.field("fastFactor", &FlyCamera::fastFactor);
    c.field("lookSpeed", &FlyCamera::lookSpeed);
    c.field("joystick", &FlyCamera::joystick);
}

HEX_DESCRIBE(Spinner) {
    c.field("degreesPerSecond", &Spinner::degreesPerSecond);
}

HEX_DESCRIBE(HeadingSweeper) {
    c.field("amplitude", &HeadingSweeper::amplitude);
    c.field("frequency", &HeadingSweeper::frequency);
}

void FlyCamera::Start() {
    const Vec3 e = transform().eulerAngles();
    // Pitch is kept signed for the clamp in Update: 350 becomes -10, where an unconverted 350
    // would be clamped to 89.
    look_ = {e.y, e.x > 180 ? e.x - 360 : e.x};
}

void FlyCamera::Update() {
    Input& input = world().system<Input>();
    // The cursor is touched only when the capture changes, so a game behaviour that hides it is not undone.
    const bool was = captured_;
    if (input.getMouseButtonDown(MouseButton::Right)) captured_ = true;
    // Tested after the right click, so Escape wins when both come in one frame.
    if (input.getKeyDown(Key::Escape)) captured_ = false;
    if (captured_ != was) input.setCursorVisible(!captured_);
    // Real time: the designer flies while the game is paused too.
    const float dt = world().clock().unscaledDeltaTime;
    if (captured_ || input.getMouseButton(MouseButton::Left)) {
        look_.x += input.getAxis("Mouse X") * lookSpeed;
        look_.y -= input.getAxis("Mouse Y") * lookSpeed;
        look_.y = std::clamp(look_.y, -89.0f, 89.0f);
        transform().setEulerAngles({look_.y, look_.x, 0});
    }
    Vec2 axes(input.getAxis("Horizontal"), input.getAxis("Vertical"));
    if (const Joystick* stick = joystick.get()) axes += stick->Direction();
    Vec3 move = transform().forward() * axes.y + transform().right() * axes.x;
    if (input.getKey(Key::E)) move.y += 1;
    if (input.getKey(Key::Q)) move.y -= 1;
    const bool fast = input.getKey(Key::LeftShift) || input.getKey(Key::RightShift);
    transform().setPosition(transform().position() + move * speed * (fast ? fastFactor : 1.0f) * dt);
}

void Spinner::Update() {
    const Quat turn = math::angleAxis(degreesPerSecond * world().deltaTime(), math::kUp);
    // Multiplied on the right, the turn is about the object's own axis; on the left it would be
    // the parent's.
    transform().setLocalRotation(transform().localRotation() * turn);
}

void HeadingSweeper::Start() {
    startTime_ = world().time();
    startEuler_ = transform().localEulerAngles();
}

void HeadingSweeper::Update() {
    const double t = world().time() - startTime_;
    // With a start heading of 10, amplitude 30 and frequency 0.25, one second gives 10 + 30 ×
    // sin(π/2) = 40.
    const float heading = startEuler_.y + amplitude * float(std::sin(t * frequency * 2 * 3.14159265358979));
    transform().setLocalEulerAngles({startEuler_.x, heading, startEuler_.z});
}

} // namespace hex
