#pragma once
// The player's first-person controller: the joystick (or keyboard) walks the body, a drag on the right of
// the screen (or the mouse) turns the view, the crouch button toggles crouching, and footsteps sound by
// the floor underfoot. Other behaviours steer it only through its public fields.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/sprite.h"
#include "engine/ui/widgets.h"
#include "game/player/InputBoss.h"

class Player : public hex::Behaviour {
    HEX_CLASS(Player)
  public:
    ControllerMode ModePcAndMobile = ControllerMode::Android;
    float GravityPlayer = 20;
    float sensitivity = 0;
    hex::Ref<hex::Transform> CameraHolder;
    hex::Vec2 Move{0};
    hex::Vec2 Look{0};
    bool isCrouching = false;
    bool CanWalk = true;
    bool CanLook = true;
    hex::Ref<hex::Image> imageToChange;
    std::shared_ptr<hex::Sprite> spriteCrouch;
    std::shared_ptr<hex::Sprite> spriteIdle;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Toggles crouching: the crouch button's operation.
    void Shift();

  private:
    void GameInput();
    void Looking();
    void Moving();
    void Transition();
    hex::Sequence PlayFootstepSounds();
    void StopFootstepSounds();

    float MinLookCamera = -60;
    float MaxLookCamera = 80;
    hex::Ref<hex::Slider> slider;
    float DimensionScreenTouchForCamera = 0.35f;
    hex::Ref<hex::CharacterController> characterController;
    float Speed = 0;
    std::shared_ptr<hex::AudioClip> CrouchSound;
    hex::Ref<hex::AudioSource> audioSource;
    std::vector<std::shared_ptr<hex::AudioClip>> woodFootstepSounds;
    std::vector<std::shared_ptr<hex::AudioClip>> concreteFootstepSounds;
    hex::Ref<hex::AudioSource> footstepAudioSource;
    hex::Sequence footstepSequence;
    float Delay = 0;
    float walkDelay = 0.6f;
    float runDelay = 0.4f;
    float normalHeight = 1.4f;
    float crouchHeight = 0.5f;
};
