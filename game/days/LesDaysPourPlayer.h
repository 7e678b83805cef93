#pragma once
// The days routine: the count of days, the catch and the wake-up. For now it holds only the flag that
// others read: `ok` is true while a catch is under way (the camera turns toward the witch).
#include "engine/core/world.h"

class LesDaysPourPlayer : public hex::Behaviour {
    HEX_CLASS(LesDaysPourPlayer)
public:
    bool ok = false;
};
