#pragma once
// The trip-wire across the store's alcove. Walking into it fires a shot: blood covers the screen, the
// death camera moves, the on-screen controls go and the days routine takes a day as at a catch; each
// entry costs a day, except one while a wake-up runs, which is let go as a catch then is. With the scissors
// the use button cuts it: the wire is gone 3 s later and the flag that the hatch behind it waits for is set.
#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

class LesDaysPourPlayer;

class CablePige : public hex::Behaviour {
    HEX_CLASS(CablePige)
  public:
    bool TuAsDejaUtuliseLeMgas = false; // the wire has been cut: the small door behind it may open

    // Whether the wire a reference names has been cut: what every reader of the flag asks. The wire is
    // removed from the house a few seconds after it is cut, so a reference that was set and whose wire is
    // gone reads as cut; a reference never set reads as not cut yet.
    static bool isCut(const hex::Ref<CablePige>& wire) {
        if (const CablePige* w = wire.get()) return w->TuAsDejaUtuliseLeMgas;
        return wire.wasSet();
    }

    void Start() override;
    void OnTriggerEnter(hex::Collider& other) override;
    void onDisable() override;
    void CutCable();

  private:
    hex::Sequence BloodFades();

    std::shared_ptr<hex::AudioClip> EffectShoot, EffectCut;
    hex::Ref<hex::AudioSource> audioSource;
    hex::Ref<hex::SceneObject> ImageBlood;
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::SceneObject> Cameraa;
    hex::Ref<hex::SceneObject> audiosourcedesactivesonpas;
    hex::Ref<hex::Animator> AnimCam;
    hex::Ref<hex::SceneObject> player;
    hex::Ref<hex::SceneObject> butonShift, butonjeter, controleur;
    hex::Ref<LesDaysPourPlayer> LesDaysPourPlayerr;
    hex::Sequence blood_;
};
