#pragma once
// The things that open once and stay open: four small doors, the bookcase, the washer of the washbasin and
// the blood door of the prison. Each raises one animation flag of its own state machine, which plays the
// opening; nothing lowers it again and there is no closing operation. Most of them also put their own
// collider out of use, so that the look-at probe no longer finds them. Each opening may be asked for any
// number of times.
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/puzzles/CablePige.h"

namespace furniture {

// A small door (a hatch): raises its flag, switches its collider off for good and sounds if its source is
// silent.
class SmallDoor : public hex::Behaviour {
  public:
    std::shared_ptr<hex::AudioClip> openSound;

    void Start() override;
    void OpenDoor();

    const std::string& animationFlag() const { return flag_; }
    bool colliderOn() const;

  protected:
    explicit SmallDoor(std::string_view flag) : flag_(flag) {}
    // It may be held back (the small door behind the trip-wire, until the wire is cut).
    virtual bool mayOpen() { return true; }

  public:
    // Registers the fields this mechanism keeps; each named class's registration calls it.
    template <class T> static void describe(hex::ClassBuilder<T>& c);

  private:
    hex::Ref<hex::BoxCollider> boxColider;
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::AudioSource> audioSource;
    const std::string flag_;
};

template <class T> void SmallDoor::describe(hex::ClassBuilder<T>& c) {
    c.field("boxColider", &SmallDoor::boxColider);
    c.field("anim", &SmallDoor::anim);
    c.field("openSound", &SmallDoor::openSound).required();
    c.field("audioSource", &SmallDoor::audioSource);
    c.property("animationFlag", &SmallDoor::animationFlag);
    c.property("colliderOn", &SmallDoor::colliderOn);
    c.op("OpenDoor", &SmallDoor::OpenDoor);
}

} // namespace furniture

// The small door under the kitchen counter.
class PortePtiteScree1 : public furniture::SmallDoor {
    HEX_CLASS(PortePtiteScree1)
  public:
    PortePtiteScree1() : SmallDoor("OuvrePorte") {}
};

// The hatch at the back of the trip-wire alcove in the store: it opens only once the wire has been cut.
class PortePtiteScree2 : public furniture::SmallDoor {
    HEX_CLASS(PortePtiteScree2)
  public:
    PortePtiteScree2() : SmallDoor("PorteScree2IsOpen") {}

  protected:
    bool mayOpen() override;

  private:
    hex::Ref<CablePige> CablePigee; // the wire; never set reads as "not cut yet", removed as cut
};

// The small door of the knee cupboard in the library.
class PortePtitescree2Etage1 : public furniture::SmallDoor {
    HEX_CLASS(PortePtitescree2Etage1)
  public:
    PortePtitescree2Etage1() : SmallDoor("PortePtitescree2Etage1OOn") {}
};

// The small door of the eaves cupboard in the bedroom (its collider is tagged "PortePtiteScreeETAGE1").
class PortePtiteScreeEtage1 : public furniture::SmallDoor {
    HEX_CLASS(PortePtiteScreeEtage1)
  public:
    PortePtiteScreeEtage1() : SmallDoor("onmateher") {}
};

// The bookcase: it slides aside on "LibraryOn" and keeps its collider, so it can be used again; its sound
// is played at the first use that finds the audio source silent, and never again.
class Library : public hex::Behaviour {
    HEX_CLASS(Library)
  public:
    std::shared_ptr<hex::AudioClip> openSound;

    void Start() override;
    void OpenDoor();

  private:
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::AudioSource> audioSource;
    bool yezi = false; // the opening sound has been played
};

// The washer of the washbasin: it turns ("RondelleGo"), the water runs away ("waterGo" of the water's
// state machine), its own collider goes out of use and the water's collider, which keeps the probe from
// what lies in the bowl, is removed 3 s later.
class RodelleLavabeau : public hex::Behaviour {
    HEX_CLASS(RodelleLavabeau)
  public:
    void Start() override;
    void OpenDoor();

    bool colliderOn() const;

  private:
    hex::Ref<hex::BoxCollider> boxColider;
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::Animator> anim2;           // the water's state machine
    hex::Ref<hex::BoxCollider> BoxCollider2; // the water's collider
    std::shared_ptr<hex::AudioClip> openSound;
    hex::Ref<hex::AudioSource> audioSource;
};

// The blood door between the prison and the blood cell: it swings open ("PortePrisonBloodGo") with its
// sound, whatever the source is doing, and its collider is removed at the end of the frame.
class PortePrisonBlood : public hex::Behaviour {
    HEX_CLASS(PortePrisonBlood)
  public:
    void Start() override;
    void OpenDoorBloodd();

  private:
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::AudioSource> audioSource;
    std::shared_ptr<hex::AudioClip> OpenDoorBlood;
    hex::Ref<hex::BoxCollider> box;
};
