/*
 * Publishes the last InputBoss to wake through a static reference, and accepts a touch strictly
 * right of the limit and off the controls.
 */
#include "game/player/InputBoss.h"

#include "engine/ui/ui.h"

hex::Ref<InputBoss> InputBoss::instance;

HEX_DESCRIBE(InputBoss) {
    c.field("joystickMobile", &InputBoss::joystickMobile).required();
}

void InputBoss::Awake() {
    instance = hex::Ref<InputBoss>(this);
}

bool InputBoss::verifiedTouch(const hex::Touch& t, float whereScreen) const {
    if (t.position.x <= whereScreen) return false;
    return !world().system<hex::Ui>().isTouchOverControl(t);
}
