#pragma once
// The four planks nailed across the hearth. With the hammer the use button pries one off: it falls (its
// body is let go), sounds unless another plank still sounds, and is gone a second later. The hammer stays
// in hand.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

class Lesquatrebois : public hex::Behaviour {
    HEX_CLASS(Lesquatrebois)
  public:
    void Start() override;
    void bois0();
    void bois1();
    void bois2();
    void bois3();

  private:
    void plank(std::size_t n);

    std::vector<hex::Ref<hex::Rigidbody>> rb;     // one per plank
    std::vector<hex::Ref<hex::SceneObject>> bois; // one per plank, removed a second after it is pried
    std::shared_ptr<hex::AudioClip> EffectEleverBois;
    hex::Ref<hex::AudioSource> audioSource;
};
