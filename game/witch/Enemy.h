#pragma once
// PLACEHOLDER until the witch lands: only the two public fields the voices read. The witch's own work
// replaces this file whole; nothing here is placed in the house.
#include "engine/core/world.h"

class Enemy : public hex::Behaviour {
    HEX_CLASS(Enemy)
public:
    bool IsDetected = false;      // she has spotted the player
    bool SorciereEstMort = false; // she is dead
};
