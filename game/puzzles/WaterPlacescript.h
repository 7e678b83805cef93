#pragma once
// The water pump in the pump room. Its switch, fitted with the use button once the fuse is in its box,
// shows on the pump, its lever turns ("CleOnElectric"), the pump starts (a second later its start sound,
// a second after that its running sound, looped for the rest of the game) and the flag that the tap waits
// for is set. Before the fuse is in, the switch stays in hand and nothing happens.
#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

class PlaceFuse;
class Taking;

class WaterPlacescript : public hex::Behaviour {
    HEX_CLASS(WaterPlacescript)
  public:
    bool PompeEauFoctione = false;             // the pump works
    std::shared_ptr<hex::AudioClip> openSound; // the pump starting
    std::shared_ptr<hex::AudioClip> Sound;     // the pump running (looped)

    void Start() override;
    void cleCleEau();

  private:
    hex::Sequence PumpStarts();

    hex::Ref<hex::SceneObject> brasWater; // the fitted switch lever on the pump
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<hex::SceneObject> Mobject; // the switch's piece in the hand
    hex::Ref<Taking> take;
    hex::Ref<PlaceFuse> PlaceFuuse;
};
