#pragma once
// A glint that blinks: its sprite switches off and on every blinkInterval seconds and keeps turning toward
// the player, upright, by at most rotationSpeed degrees per second. Carried by the key sets' lamps and by
// the keys, it also clinks when it lands: on concrete or on a wooden floor, while its own source is
// silent, it plays its sound and calls the witch to the spot (Enemy::CheckPlaceSound).
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

class Enemy;

class BlinkingLight : public hex::Behaviour {
    HEX_CLASS(BlinkingLight)
  public:
    float rotationSpeed = 180; // degrees per second
    float blinkInterval = 2;   // seconds between two switches
    std::shared_ptr<hex::AudioClip> collisionZlizSound;
    std::shared_ptr<hex::AudioClip> collisionWoodSound;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const hex::Contact& contact) override;

  private:
    void turnTowardPlayer();
    void clink(const std::shared_ptr<hex::AudioClip>& clip);

    hex::Ref<hex::SceneObject> player;
    double nextBlinkTime = 0;
    bool isLightVisible = true;
    hex::Ref<hex::SceneObject> PngLight;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<Enemy> ennemy;
};
