#pragma once
// The places under the three beds and in the box where the player hides from the witch. Standing in the
// place's zone shows its hold button; pressing it hides the player (his object off, the place's camera on,
// his crouch, drop and movement controls off) and pressing it again brings him out at the place's return
// point. The witch who saw him within her latch searches the place (Enemy::AttendrePourSousLit).
//
// The zone is an object of its own beside the bed or in front of the box and reaches the place through a
// ZoneRelay. Only the box has more: its lid opens a little on "openbox" while he is inside, with a sound
// of its own at each way.
//
// BOXdeplacePointRaycast, the zone round the box, moves the witch's aim point (the player's eye point) to
// his feet while he stands there, so that the box hides a player standing behind it.
#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

class LesDaysPourPlayer;

class HidingPlace : public hex::Behaviour {
  public:
    bool IsHolding = false; // the player hides here

    void Start() override;
    void Update() override;
    void OnTriggerEnter(hex::Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(hex::Collider& other) override;
    void OnTriggerExit(hex::Collider& other) override;

    // The hold button: hides the player here, or brings him out at NewPosition.
    void Hold();
    // The wake-up put the player elsewhere: the place is free, its button and its camera off.
    void forgetPlayer();

  protected:
    // `ownSource`: the audio source is the one of its own object (the blood bed's is scene-set).
    explicit HidingPlace(bool ownSource) : ownSource_(ownSource) {}
    virtual void hid() {}
    virtual void left() {}
    virtual void freed() {}
    void play(const std::shared_ptr<hex::AudioClip>& clip);

  public:
    // Registers the fields every place keeps; each named class's registration calls it.
    template <class T> static void describe(hex::ClassBuilder<T>& c);

  private:
    const bool ownSource_;
    hex::Ref<hex::SceneObject> ButtonHold;
    hex::Ref<hex::SceneObject> player;
    hex::Ref<hex::Transform> NewPosition;
    hex::Ref<hex::SceneObject> CameraSousLeLit;
    hex::Ref<hex::AudioSource> audioSource;
    std::shared_ptr<hex::AudioClip> Effectsound;
    hex::Ref<hex::SceneObject> butonShift;
    hex::Ref<hex::SceneObject> butonjeter;
    hex::Ref<hex::SceneObject> controleur;
    hex::Ref<LesDaysPourPlayer> LesDaysPourPlayerr;
};

// Under the prison bed, in the basement.
class LitPrison : public HidingPlace {
    HEX_CLASS(LitPrison)
  public:
    LitPrison() : HidingPlace(true) {}
};

// Under the double bed, in the bedroom.
class LitDeuxPlaceBitNoum : public HidingPlace {
    HEX_CLASS(LitDeuxPlaceBitNoum)
  public:
    LitDeuxPlaceBitNoum() : HidingPlace(true) {}
};

// Under the blood bed, in the blood room (its audio source is set in the scene).
class litchmbreblood : public HidingPlace {
    HEX_CLASS(litchmbreblood)
  public:
    litchmbreblood() : HidingPlace(false) {}
};

// In the box, in the garage.
class BoxOnePourHold : public HidingPlace {
    HEX_CLASS(BoxOnePourHold)
  public:
    std::shared_ptr<hex::AudioClip> hold;   // heard when he gets in
    std::shared_ptr<hex::AudioClip> NoHold; // heard when he gets out
    BoxOnePourHold() : HidingPlace(true) {}

  protected:
    void hid() override;
    void left() override;
    void freed() override;

  private:
    void setOpen(bool open);
    hex::Ref<hex::Animator> ANIM;
};

class BOXdeplacePointRaycast : public hex::Behaviour {
    HEX_CLASS(BOXdeplacePointRaycast)
  public:
    void OnTriggerEnter(hex::Collider& other) override;
    void OnTriggerExit(hex::Collider& other) override;
    // The wake-up put the player elsewhere while his object was off (hidden in the box, searched there):
    // the zone never saw him leave, so the aim point goes back to his eyes here.
    void forgetPlayer();

  private:
    void moveTo(const hex::Ref<hex::Transform>& to);
    hex::Ref<hex::SceneObject> PointEys;
    hex::Ref<hex::Transform> TransformTete;
    hex::Ref<hex::Transform> Transformpids;
};

template <class T> void HidingPlace::describe(hex::ClassBuilder<T>& c) {
    c.field("ButtonHold", &HidingPlace::ButtonHold).required();
    c.field("IsHolding", &HidingPlace::IsHolding);
    c.field("player", &HidingPlace::player).required();
    c.field("NewPosition", &HidingPlace::NewPosition).required();
    c.field("CameraSousLeLit", &HidingPlace::CameraSousLeLit).required();
    auto& source = c.field("audioSource", &HidingPlace::audioSource);
    if constexpr (std::is_same_v<T, litchmbreblood>) source.required();
    c.field("Effectsound", &HidingPlace::Effectsound).required();
    c.field("butonShift", &HidingPlace::butonShift).required();
    c.field("butonjeter", &HidingPlace::butonjeter).required();
    c.field("controleur", &HidingPlace::controleur).required();
    c.field("LesDaysPourPlayerr", &HidingPlace::LesDaysPourPlayerr);
    c.op("Hold", &HidingPlace::Hold);
}
