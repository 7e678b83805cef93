#pragma once
// The padlocks of the balcony door. For now it holds only the flag that the balcony door reads: true once
// the padlocks are gone. The padlocks' own steps come with the puzzles.
#include "engine/core/world.h"

class LesCadna : public hex::Behaviour {
    HEX_CLASS(LesCadna)
public:
    bool YesYouCan = false; // the padlocks are gone: the balcony door may open
};
