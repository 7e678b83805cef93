#pragma once
// The one holder of the on-screen movement joystick, and the filter that decides which touches may turn
// the view. Both first-person controllers read it through `instance`.
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/widgets.h"

// Which input step a controller runs.
enum class ControllerMode { PC = 0, Android = 1 };
HEX_ENUM_NAMES(ControllerMode, {ControllerMode::PC, "PC"}, {ControllerMode::Android, "Android"})

class InputBoss : public hex::Behaviour {
    HEX_CLASS(InputBoss)
  public:
    static hex::Ref<InputBoss> instance;

    hex::Ref<hex::Joystick> joystickMobile;

    void Awake() override;

    // True when the touch is right of `whereScreen` pixels and its finger is not over a control.
    bool verifiedTouch(const hex::Touch& t, float whereScreen) const;
};
