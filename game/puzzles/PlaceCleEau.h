#pragma once
// The valve of the water system in the pump room. With its key in hand the use button puts the key in and
// turns it ("CleEauON"): the key shows in the valve, its piece in the hand is gone and the flag that the
// tap waits for is set.
#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

class PlaceCleEau : public hex::Behaviour {
    HEX_CLASS(PlaceCleEau)
  public:
    bool OuvrirBrasEau = false; // the valve is open

    void Start() override;
    void activePlaceCleEauu();

  private:
    hex::Ref<hex::Animator> anim;
    std::shared_ptr<hex::AudioClip> effect;
    hex::Ref<hex::SceneObject> cleEau;  // the key shown in the valve
    hex::Ref<hex::SceneObject> McleEau; // the key's piece in the hand
    hex::Ref<hex::AudioSource> AudioSourcee;
};
