#pragma once
// The crawl tunnel between the living room and the kitchen: a trigger zone in which the witch cannot see
// the player. While he is inside, the crouch button is hidden (he cannot stand up in there).
#include "engine/core/world.h"
#include "engine/physics/collider.h"

class NafakEntreSalonEt : public hex::Behaviour {
    HEX_CLASS(NafakEntreSalonEt)
  public:
    bool PlayerDansGrote = false;

    void OnTriggerEnter(hex::Collider& other) override;
    void OnTriggerStay(hex::Collider& other) override;
    void OnTriggerExit(hex::Collider& other) override;

  private:
    hex::Ref<hex::SceneObject> ButtonSift;
};
