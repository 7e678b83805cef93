#pragma once
// The water pump in the pump room. For now it holds only the flag that the look-at prompts read:
// true once the pump runs. Fitting its switch comes with the puzzles.
#include "engine/core/world.h"

class WaterPlacescript : public hex::Behaviour {
    HEX_CLASS(WaterPlacescript)
public:
    bool PompeEauFoctione = false; // the pump works
};
