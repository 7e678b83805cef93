#pragma once
// The tap in the garage where the pail is filled. For now it holds only the flag that the look-at
// prompts read: true once the pail has been filled. The tap itself comes with the puzzles.
#include "engine/core/world.h"

class sebella : public hex::Behaviour {
    HEX_CLASS(sebella)
public:
    bool IlEsRempli = false; // the pail has been filled
};
