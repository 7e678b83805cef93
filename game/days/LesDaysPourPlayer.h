#pragma once
// PLACEHOLDER until the days routine lands: only the public fields that others read or raise: `ok` (true
// while a catch is under way: the camera turns toward the witch) and the lives counter that the advert
// placements raise. The days routine's own work replaces this file whole.
#include "engine/core/world.h"

class LesDaysPourPlayer : public hex::Behaviour {
    HEX_CLASS(LesDaysPourPlayer)
public:
    bool ok = false;
    int IlTeResteCombienDeViee = 3; // days left
};
