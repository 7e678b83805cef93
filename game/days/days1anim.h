#pragma once
// The intro: the house's opening camera runs while the player's object is off; the day's first
// announcement hands over to the player, and the intro's own object goes a second later.
#include <vector>

#include "engine/core/world.h"

class days1anim : public hex::Behaviour {
    HEX_CLASS(days1anim)
  public:
    void Start() override;
    void PlayerActive();

  private:
    hex::Ref<hex::SceneObject> ccamera;
    hex::Ref<hex::SceneObject> player;
    std::vector<hex::Ref<hex::SceneObject>> DesactiveObject; // entries 1 to 3 are hidden during the intro
};
