#pragma once
// The fire that fills the basement corridor's doorway. With the pail, once it was filled at the tap, the
// use button throws the water: the water hisses, the fire is gone at once (and with it whatever blocks the
// way), and so is the pail's piece in the hand; this behaviour's own object, which carries the hiss, goes
// a second later.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

class sebella;

class DesactiveFire : public hex::Behaviour {
    HEX_CLASS(DesactiveFire)
  public:
    hex::Ref<sebella> sebela; // the tap, which records the fill

    void Start() override;
    void DesactiveFiree();

  private:
    hex::Ref<hex::SceneObject> fire;
    hex::Ref<hex::SceneObject> sou; // the pail's piece in the hand
    hex::Ref<hex::AudioSource> AudioSourcee;
    std::shared_ptr<hex::AudioClip> EffectEauDisactive;
};
