#pragma once
// Things that fall. The falling picture (tableau1) comes off the wall when the player walks into its zone
// and, landing on a wooden or concrete floor while its sound is not still playing, calls the witch to the
// spot (Enemy::CheckPlaceSound) and is gone 20 s later. dropwood and EffectDrop only knock on landing: the
// witch does not hear them. Floors are told apart by their tags, "PlancherWood" and "Concrete".
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

class Enemy;

namespace noises {
inline constexpr std::string_view kWood = "PlancherWood";
inline constexpr std::string_view kConcrete = "Concrete";
} // namespace noises

class tableau1 : public hex::Behaviour {
    HEX_CLASS(tableau1)
  public:
    std::shared_ptr<hex::AudioClip> EffectTobleTableau; // heard as it comes off and as it lands

    void Start() override;
    void OnTriggerEnter(hex::Collider& other) override;
    void OnCollisionEnter(const hex::Contact& contact) override;

  private:
    // Heard: the witch comes, and the picture goes 20 s later.
    void heard();

    hex::Ref<hex::Rigidbody> rb;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<Enemy> ennemy;
};

// The hammer's and the pail's knock on concrete.
class dropwood : public hex::Behaviour {
    HEX_CLASS(dropwood)
  public:
    std::shared_ptr<hex::AudioClip> DropSound;
    void Start() override;
    void OnCollisionEnter(const hex::Contact& contact) override;

  private:
    hex::Ref<hex::AudioSource> audioSource;
};

// The knock of the fuse, the screwdriver, the stones and the scissors on concrete and on wood.
class EffectDrop : public hex::Behaviour {
    HEX_CLASS(EffectDrop)
  public:
    std::shared_ptr<hex::AudioClip> collisionSound;
    void Start() override;
    void OnCollisionEnter(const hex::Contact& contact) override;

  private:
    hex::Ref<hex::AudioSource> audioSource;
};
