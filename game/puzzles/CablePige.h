#pragma once
// The trip-wire across the store's alcove. For now it holds only the flag that the small door behind it
// and the look-at prompts read: true once the wire has been cut. The trap and the cut come with the puzzles.
#include "engine/core/ref.h"
#include "engine/core/world.h"

class CablePige : public hex::Behaviour {
    HEX_CLASS(CablePige)
public:
    bool TuAsDejaUtuliseLeMgas = false; // the wire has been cut: the small door behind it may open

    // Whether the wire a reference names has been cut: what every reader of the flag asks. The wire is
    // removed from the house a few seconds after it is cut, so a reference that was set and whose wire is
    // gone reads as cut; a reference never set reads as not cut yet.
    static bool isCut(const hex::Ref<CablePige>& wire) {
        if (const CablePige* w = wire.get()) return w->TuAsDejaUtuliseLeMgas;
        return wire.wasSet();
    }
};
