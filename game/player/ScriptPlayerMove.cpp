/*
 * Drives the body with the same input, looking and moving steps as Player, but works out its pace
 * and footsteps differently. Update runs the input step, and LateUpdate turns the view, moves the
 * body and then resets Speed. Shift flips isCrouching, which LateUpdate reads to choose the pace.
 * The footstep loop looks at the floor tag alone, not at Move.
 */
#include "game/player/ScriptPlayerMove.h"

#include "game/player/first_person.h"

HEX_DESCRIBE(ScriptPlayerMove) {
    c.field("ModePcAndMobile", &ScriptPlayerMove::ModePcAndMobile);
    c.field("GravityPlayer", &ScriptPlayerMove::GravityPlayer);
    c.field("MinLookCamera", &ScriptPlayerMove::MinLookCamera);
    c.field("MaxLookCamera", &ScriptPlayerMove::MaxLookCamera);
    c.field("slider", &ScriptPlayerMove::slider).required();
    c.field("sensitivty", &ScriptPlayerMove::sensitivty);
    c.field("CameraHolder", &ScriptPlayerMove::CameraHolder).required();
    c.field("DimensionScreenTouchForCamera", &ScriptPlayerMove::DimensionScreenTouchForCamera);
    c.field("Move", &ScriptPlayerMove::Move);
    c.field("Look", &ScriptPlayerMove::Look);
    c.field("Speed", &ScriptPlayerMove::Speed);
    c.field("CrouchSpeed", &ScriptPlayerMove::CrouchSpeed);
    c.field("isCrouching", &ScriptPlayerMove::isCrouching);
    c.field("CrouchSound", &ScriptPlayerMove::CrouchSound).required();
    c.field("ReleverSound", &ScriptPlayerMove::ReleverSound).required();
    c.field("woodFootstepSounds", &ScriptPlayerMove::woodFootstepSounds).atLeast(1);
    c.op("Shift", &ScriptPlayerMove::Shift);
}

void ScriptPlayerMove::Start() {
    // These assignments replace values set through the described fields, so a change to the look
    // limits or the gravity has to be made here.
    DimensionScreenTouchForCamera = 0.4f;
    GravityPlayer = 20;
    MinLookCamera = -70;
    MaxLookCamera = 80;
    CharacterrController = hex::Ref<hex::CharacterController>(object().get<hex::CharacterController>());
    ModePcAndMobile = ControllerMode::PC;
    audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
    // Footsteps get a source of their own, so they never cut the crouch sounds.
    footstepAudioSource = hex::Ref<hex::AudioSource>(&object().add<hex::AudioSource>());
    PlayFootstepSounds(woodFootstepSounds, 0.5f);
}

void ScriptPlayerMove::Update() {
    if (auto* s = need(slider)) sensitivty = s->value;
    first_person::inputStep(world(), ModePcAndMobile,
                            {Move, Look, Speed, sensitivty, DimensionScreenTouchForCamera});
}

void ScriptPlayerMove::LateUpdate() {
    first_person::lookingStep(transform(), CameraHolder.get(), Look, MinLookCamera, MaxLookCamera);
    // The crouch pace is picked by isCrouching, not read from Speed, because Speed goes back to
    // 2.5 after every frame's move and would undo what Shift wrote.
    first_person::movingStep(world(), transform(), need(CharacterrController, "CharacterrController"), Move,
                             isCrouching ? CrouchSpeed : Speed, GravityPlayer);
    Speed = 2.5f;
}

// The flag flips first, so the branches test the new stance: a call while standing finds true and
// squashes the body. The scales are absolute, so repeated calls do not add up.
void ScriptPlayerMove::Shift() {
    isCrouching = !isCrouching;
    std::shared_ptr<hex::AudioClip> sound;
    if (!isCrouching) {
        transform().setLocalScale({1, 1, 1});
        Speed = 2.5f;
        world().log().write("Le joueur se relève");
        sound = ReleverSound;
    } else {
        transform().setLocalScale({0.8f, 0.3f, 0.3f});
        Speed = CrouchSpeed;
        world().log().write("Le joueur rampe");
        sound = CrouchSound;
    }
    // A call made while this source is still playing changes the stance without a sound.
    if (auto* source = need(audioSource))
        if (!source->isPlaying() && sound) source->PlayOneShot(sound);
}

// The clips come by value so that the coroutine holds its own copy across the waits; later changes
// to woodFootstepSounds do not reach a running loop.
hex::Sequence ScriptPlayerMove::PlayFootstepSounds(std::vector<std::shared_ptr<hex::AudioClip>> clips,
                                                   float pause) {
    for (;;) {
        const std::string_view floor = first_person::floorTagBelow(world(), transform().position(), 6);
        if (floor == "Wood") {
            if (auto* source = footstepAudioSource.get()) {
                if (auto clip = first_person::randomClip(world(), clips)) {
                    source->clip = clip; // a step still sounding is cut off
                    source->Play();
                }
            }
            co_await hex::wait(pause);
            world().log().write("Walking on wood");
            // This branch has already waited; falling through to the wait below would make the gap
            // 1 s instead of 0.5 s.
            continue;
        }
        if (floor == "Zliz") world().log().write("Walking on marble");
        co_await hex::wait(pause);
    }
}
