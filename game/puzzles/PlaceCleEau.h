#pragma once
// The valve of the water system in the pump room. For now it holds only the flag that the look-at
// prompts read: true once the valve has been opened with its key. The valve itself comes with the puzzles.
#include "engine/core/world.h"

class PlaceCleEau : public hex::Behaviour {
    HEX_CLASS(PlaceCleEau)
public:
    bool OuvrirBrasEau = false; // the valve is open
};
