#pragma once
// PLACEHOLDER until the days routine lands: only the lives counter the advert placements raise. The days
// routine's own work replaces this file whole; nothing here is placed in the house.
#include "engine/core/world.h"

class LesDaysPourPlayer : public hex::Behaviour {
    HEX_CLASS(LesDaysPourPlayer)
public:
    int IlTeResteCombienDeViee = 3; // days left
};
