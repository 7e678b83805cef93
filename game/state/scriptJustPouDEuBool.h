#pragma once
// The cross-scene flags: what the player bought in the menu's shop and which difficulty he chose.
// One object of the menu carries it; that object survives scene loads, and a second copy (the menu is
// loaded again after every game) removes itself at creation, so the flags carry over.
#include "engine/core/world.h"

class scriptJustPouDEuBool : public hex::Behaviour {
    HEX_CLASS(scriptJustPouDEuBool)
  public:
    // The one live instance; a removed or unloaded one reads as gone.
    static hex::Ref<scriptJustPouDEuBool> Instance;

    bool TuAsAcheterEys = false;      // the eye warning was bought
    bool TuAsAcheterMusluman = false; // the special item's easier spot was bought
    bool BabyMode = false;
    bool NormalMode = false;
    bool HardMode = false;

    void Awake() override;
    void Start() override;
};
