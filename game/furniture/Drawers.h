#pragma once
// The drawers of the house (and two other furniture parts moved the same way): an animation moves them,
// the behaviour only raises or lowers one animation flag of the drawer's own state machine. Each is a
// two-state toggle like the doors: OpenDoor while isClose, CloseDoor otherwise. For 0.6 s after each move
// the collider is off, so the drawer cannot be found and toggled again through it meanwhile.
//
// The mechanism is written once; each class names its animation flag.
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace furniture {

class Drawer : public hex::Behaviour {
  public:
    bool isClose = true; // closed or closing; set true before the first frame
    std::shared_ptr<hex::AudioClip> openSound;
    std::shared_ptr<hex::AudioClip> closeSound;

    void Start() override;
    void OpenDoor();  // opens a closed drawer; otherwise nothing
    void CloseDoor(); // closes an open drawer; otherwise nothing

    const std::string& animationFlag() const { return flag_; }
    bool colliderOn() const;

  protected:
    explicit Drawer(std::string_view flag) : flag_(flag) {}

  public:
    // Registers the fields this mechanism keeps; each named class's registration calls it.
    template <class T> static void describe(hex::ClassBuilder<T>& c);

  private:
    void move(bool open, const std::shared_ptr<hex::AudioClip>& sound);
    hex::Sequence wait();

    hex::Ref<hex::BoxCollider> boxcolider;
    hex::Ref<hex::Animator> anim;
    hex::Ref<hex::AudioSource> audioSource;
    const std::string flag_;
};

template <class T> void Drawer::describe(hex::ClassBuilder<T>& c) {
    c.field("isClose", &Drawer::isClose);
    c.field("boxcolider", &Drawer::boxcolider);
    c.field("anim", &Drawer::anim);
    c.field("openSound", &Drawer::openSound).required();
    c.field("closeSound", &Drawer::closeSound).required();
    c.field("audioSource", &Drawer::audioSource);
    c.property("animationFlag", &Drawer::animationFlag);
    c.property("colliderOn", &Drawer::colliderOn);
    c.op("OpenDoor", &Drawer::OpenDoor);
    c.op("CloseDoor", &Drawer::CloseDoor);
}

} // namespace furniture

// The drawers of the two bedside tables in the bedroom.
class PorteTeroireCercle1 : public furniture::Drawer {
    HEX_CLASS(PorteTeroireCercle1)
  public:
    PorteTeroireCercle1() : Drawer("OpenTeroireCercle1") {}
};
class PorteTeroireCercle2 : public furniture::Drawer {
    HEX_CLASS(PorteTeroireCercle2)
  public:
    PorteTeroireCercle2() : Drawer("OpenTeroireCercle2") {}
};

// The drawer of the side table in the living room.
class PorteteroireCercleSalon : public furniture::Drawer {
    HEX_CLASS(PorteteroireCercleSalon)
  public:
    PorteteroireCercleSalon() : Drawer("PorteteroireCercleSalonONN") {}
};

// The two drawers of the bizarre dresser in the blood room.
class TeroireBizzareDroit : public furniture::Drawer {
    HEX_CLASS(TeroireBizzareDroit)
  public:
    TeroireBizzareDroit() : Drawer("TeroireBizzareDroiOOnn") {}
};
class TeroireBizzareGauche : public furniture::Drawer {
    HEX_CLASS(TeroireBizzareGauche)
  public:
    TeroireBizzareGauche() : Drawer("TeroireBizzareGaucheOnn") {}
};

// The three drawers of the coloured chest in the library. Two and There have flags that look alike, each
// on its own state machine.
class TeroireColoireOne : public furniture::Drawer {
    HEX_CLASS(TeroireColoireOne)
  public:
    TeroireColoireOne() : Drawer("yallaoneOpen") {}
};
class TeroireColoireTwo : public furniture::Drawer {
    HEX_CLASS(TeroireColoireTwo)
  public:
    TeroireColoireTwo() : Drawer("TeroireColoireThereOnn") {}
};
class TeroireColoireThere : public furniture::Drawer {
    HEX_CLASS(TeroireColoireThere)
  public:
    TeroireColoireThere() : Drawer("TeroireColoireThereOnnnn") {}
};

// The drawer of the kitchen counter.
class Gjar : public furniture::Drawer {
    HEX_CLASS(Gjar)
  public:
    Gjar() : Drawer("GjarOn") {}
};
