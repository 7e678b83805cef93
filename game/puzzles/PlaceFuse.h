#pragma once
// The fuse box in the electric room. For now it holds only the flag that the look-at prompts read:
// true once the fuse is in the box. Putting the fuse in comes with the puzzles.
#include "engine/core/world.h"

class PlaceFuse : public hex::Behaviour {
    HEX_CLASS(PlaceFuse)
public:
    bool FuseAaSaPlace = false; // the fuse is in the box
};
