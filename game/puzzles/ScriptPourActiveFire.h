#pragma once
// The fire's flames and crackle: they play while the player is within 7 units of the fire and stop when he
// is farther. The player's object is looked for by name until it is found (the intro hides it at first).
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/particles.h"

class ScriptPourActiveFire : public hex::Behaviour {
    HEX_CLASS(ScriptPourActiveFire)
  public:
    static constexpr float kHeard = 7; // nearer than this the fire burns and sounds

    std::shared_ptr<hex::AudioClip> SoundFire;

    void Start() override;
    void Update() override;

  private:
    hex::Ref<hex::SceneObject> player;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<hex::ParticleSystem> partiqel;
    float distannce = 0;
};
