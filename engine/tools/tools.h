#pragma once
// Small engine components for level designers and scene dressing: a free-flying camera for looking
// around a scene, and two props that move on their own.
#include "engine/core/world.h"
#include "engine/ui/widgets.h"

namespace hex {

// A camera (or any object) that flies: the movement axes ("Horizontal", "Vertical") move it along its
// view, Q and E move it down and up, Shift makes it fast; the mouse turns it while the left button is held
// (or always, once the pointer is captured with a right click; Escape releases it); an on-screen joystick,
// when given, moves it too.
class FlyCamera : public Behaviour {
    HEX_CLASS(FlyCamera)
  public:
    float speed = 3;        // units per second
    float fastFactor = 4;   // with Shift held
    float lookSpeed = 13;   // degrees per "Mouse X"/"Mouse Y" unit: about 0.2 degrees a pixel
    Ref<Joystick> joystick; // an on-screen joystick that flies it too (touch screens)
    void Start() override;
    void Update() override;

  private:
    Vec2 look_{0};
    bool captured_ = false;
};

// Turns about its local vertical axis at a set speed (a fan, a ceiling lamp).
class Spinner : public Behaviour {
    HEX_CLASS(Spinner)
  public:
    float degreesPerSecond = 45;
    void Update() override;
};

// Sweeps its heading back and forth with the sine of the time since it started (a swinging lamp, a
// watching camera): heading = start heading + amplitude × sin(time × frequency × 2π).
class HeadingSweeper : public Behaviour {
    HEX_CLASS(HeadingSweeper)
  public:
    float amplitude = 30;   // degrees either side
    float frequency = 0.2f; // sweeps per second
    void Start() override;
    void Update() override;

  private:
    double startTime_ = 0;
    Vec3 startEuler_{0};
};

} // namespace hex
