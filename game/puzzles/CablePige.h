#pragma once
// The trip-wire across the store's alcove. For now it holds only the flag that the small door behind it
// reads: true once the wire has been cut. The trap and the cut come with the puzzles.
#include "engine/core/world.h"

class CablePige : public hex::Behaviour {
    HEX_CLASS(CablePige)
public:
    bool TuAsDejaUtuliseLeMgas = false; // the wire has been cut: the small door behind it may open
};
