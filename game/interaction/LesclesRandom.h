#pragma once
// The key sets: the house holds four prepared sets of which one, drawn when the house starts, is shown
// for the whole game; the three others are switched off.
#include <vector>

#include "engine/core/world.h"

class LesclesRandom : public hex::Behaviour {
    HEX_CLASS(LesclesRandom)
  public:
    hex::Ref<hex::SceneObject> LesCles1;
    hex::Ref<hex::SceneObject> LesCles2;
    hex::Ref<hex::SceneObject> LesCles3;
    hex::Ref<hex::SceneObject> LesCles4;

    void Start() override;

  private:
    std::vector<hex::Ref<hex::SceneObject>> lesCles;
};
