#pragma once
// The older first-person controller: it starts in the keyboard-and-mouse mode, has no walking or looking
// gates, crouches by squashing the body, and plays footsteps on wooden floors ("Wood") all the time.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/widgets.h"
#include "game/player/InputBoss.h"

class ScriptPlayerMove : public hex::Behaviour {
    HEX_CLASS(ScriptPlayerMove)
  public:
    ControllerMode ModePcAndMobile = ControllerMode::PC;
    float GravityPlayer = 20;
    hex::Ref<hex::Slider> slider;
    float sensitivty = 0;
    hex::Ref<hex::Transform> CameraHolder;
    float Speed = 2.5f;
    float CrouchSpeed = 1;
    std::shared_ptr<hex::AudioClip> CrouchSound;
    std::shared_ptr<hex::AudioClip> ReleverSound;
    std::vector<std::shared_ptr<hex::AudioClip>> woodFootstepSounds;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void Shift();

  private:
    hex::Sequence PlayFootstepSounds(std::vector<std::shared_ptr<hex::AudioClip>> clips, float pause);

    float MinLookCamera = -70;
    float MaxLookCamera = 80;
    float DimensionScreenTouchForCamera = 0.4f;
    hex::Ref<hex::CharacterController> CharacterrController;
    hex::Vec2 Move{0};
    hex::Vec2 Look{0};
    bool isCrouching = false;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<hex::AudioSource> footstepAudioSource;
};
