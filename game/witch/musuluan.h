#pragma once
// The special item where it lies in the house: it glows when the player comes near (within 4 units) and
// stops glowing when he is far (beyond 8), and knocks when it lands on stone or wood.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/particles.h"

class musuluan : public hex::Behaviour {
    HEX_CLASS(musuluan)
  public:
    std::shared_ptr<hex::AudioClip> collisionSound;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const hex::Contact& contact) override;

  private:
    hex::Ref<hex::SceneObject> player;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<hex::ParticleSystem> partiqel;
    float distannce = 0;
};
