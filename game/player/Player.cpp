/*
 * Reads input in Update and applies it in LateUpdate: the view turns first, then the body moves,
 * then the pace and the footstep delay are worked out. Move and Look link the two halves, while
 * CanWalk, CanLook and isCrouching gate or slow the result. Footsteps run as a sequence beside the
 * frame calls, started and stopped by Moving and timed by Delay.
 */
#include "game/player/Player.h"

#include "game/player/first_person.h"

HEX_DESCRIBE(Player) {
    c.field("ModePcAndMobile", &Player::ModePcAndMobile);
    c.field("GravityPlayer", &Player::GravityPlayer);
    c.field("MinLookCamera", &Player::MinLookCamera);
    c.field("MaxLookCamera", &Player::MaxLookCamera);
    c.field("slider", &Player::slider).required();
    c.field("sensitivity", &Player::sensitivity);
    c.field("CameraHolder", &Player::CameraHolder).required();
    c.field("DimensionScreenTouchForCamera", &Player::DimensionScreenTouchForCamera);
    c.field("Move", &Player::Move);
    c.field("Look", &Player::Look);
    c.field("Speed", &Player::Speed);
    c.field("isCrouching", &Player::isCrouching);
    c.field("CanWalk", &Player::CanWalk);
    c.field("CanLook", &Player::CanLook);
    c.field("CrouchSound", &Player::CrouchSound).required();
    c.field("woodFootstepSounds", &Player::woodFootstepSounds).atLeast(1);
    c.field("concreteFootstepSounds", &Player::concreteFootstepSounds).atLeast(1);
    c.field("Delay", &Player::Delay);
    c.field("walkDelay", &Player::walkDelay);
    c.field("runDelay", &Player::runDelay);
    c.field("normalHeight", &Player::normalHeight);
    c.field("crouchHeight", &Player::crouchHeight);
    c.field("imageToChange", &Player::imageToChange).required();
    c.field("spriteCrouch", &Player::spriteCrouch).required();
    c.field("spriteIdle", &Player::spriteIdle).required();
    c.op("Shift", &Player::Shift);
}

void Player::Start() {
    // Update copies the slider into sensitivity every frame, so the starting value goes into the
    // slider; one written to sensitivity would be overwritten.
    if (auto* s = need(slider)) s->setValue(10);
    MaxLookCamera = 80;
    GravityPlayer = 20;
    MinLookCamera = -60;
    characterController = hex::Ref<hex::CharacterController>(object().get<hex::CharacterController>());
    // This replaces whatever mode the field was given, so a mode kept from earlier has to be
    // applied afterwards, as DesktopControls does in its Update.
    ModePcAndMobile = ControllerMode::Android;
    audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
    footstepAudioSource = audioSource;
}

void Player::Update() {
    if (auto* s = need(slider)) sensitivity = s->value;
    GameInput();
}

void Player::LateUpdate() {
    Looking();
    Moving();
    Transition();
}

void Player::GameInput() {
    first_person::inputStep(world(), ModePcAndMobile,
                            {Move, Look, Speed, sensitivity, DimensionScreenTouchForCamera});
}

void Player::Looking() {
    if (!CanLook) return;
    first_person::lookingStep(transform(), CameraHolder.get(), Look, MinLookCamera, MaxLookCamera);
}

// The isSet test keeps one footstep sequence going through a walk of many frames; without it a new
// loop would start every frame.
void Player::Moving() {
    first_person::movingStep(world(), transform(), need(characterController, "characterController"), Move,
                             Speed, GravityPlayer);
    // The steps stop only while the body is not moved: a straight walk (one component 0, as with W alone
    // or a stick held on an axis) makes them too.
    if (Move.x == 0 && Move.y == 0)
        StopFootstepSounds();
    else if (!footstepSequence.isSet())
        footstepSequence = PlayFootstepSounds();
}

void Player::Transition() {
    Speed = !CanWalk ? 0.0f : (isCrouching ? 1.0f : 2.5f);
    if (Move.x > 1.5f || Move.y < -1.5f || Move.x < -1.5f || Move.y > 1.5f)
        Delay = runDelay;
    else if ((Move.x < 0 && Move.y >= 0) || (Move.x >= 0 && Move.y < 0))
        Delay = walkDelay;
}

// Loops until stopped from outside. The floor is looked up again for each step, so crossing from
// wood to concrete changes the sound at the next one; on other floors the loop goes on silently.
hex::Sequence Player::PlayFootstepSounds() {
    for (;;) {
        const std::string_view floor = first_person::floorTagBelow(world(), transform().position(), 6);
        hex::AudioSource* source = footstepAudioSource.get();
        if (source && !source->isPlaying()) {
            const auto* list = floor == "PlancherWood" ? &woodFootstepSounds
                               : floor == "Concrete"   ? &concreteFootstepSounds
                                                       : nullptr;
            if (list) {
                if (auto clip = first_person::randomClip(world(), *list)) {
                    source->clip = clip;
                    source->Play();
                }
            }
        }
        co_await hex::wait(Delay); // read now: a change of pace applies from the next step
    }
}

void Player::StopFootstepSounds() {
    if (!footstepSequence.isSet()) return;
    // Clearing after the stop makes isSet false, which lets Moving start a fresh sequence on the
    // next walk.
    footstepSequence.stop();
    footstepSequence.clear();
}

void Player::Shift() {
    isCrouching = !isCrouching;
    const float h = isCrouching ? crouchHeight : normalHeight;
    if (auto* image = need(imageToChange)) image->sprite = isCrouching ? spriteCrouch : spriteIdle;
    if (auto* mover = need(characterController, "characterController")) {
        // A centre at half the height keeps the bottom of the shape at the body's origin: 1.4
        // gives 0.7, and 0.5 gives 0.25.
        mover->height = h;
        mover->center = hex::Vec3(0, h * 0.5f, 0);
        mover->syncShape();
    }
    if (auto* holder = need(CameraHolder)) holder->setPosition(transform().position() + hex::Vec3(0, h, 0));
    world().log().write("Le joueur rampe");
    // Footsteps share this source, so the crouch sound is left out while a step is playing.
    if (auto* source = need(audioSource))
        if (!source->isPlaying() && CrouchSound) source->PlayOneShot(CrouchSound);
}
