#pragma once
// Holds the item in the player's hand in front of the camera: it eases after the camera while the player
// stands still and sinks out of view while he walks. Runs every physics step.
#include "engine/core/world.h"
#include "game/player/Player.h"

class AncrageObjet : public hex::Behaviour {
    HEX_CLASS(AncrageObjet)
  public:
    hex::Ref<hex::Transform> cameraTransform;
    hex::Vec3 offset{0};
    hex::Ref<Player> playerScript;

    void Start() override;
    void FixedUpdate() override;

  private:
    float smoothSpeed = 0.4f;
    hex::Quat initialRotation{1, 0, 0, 0};
};
