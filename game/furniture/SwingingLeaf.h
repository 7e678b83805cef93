#pragma once
// The swinging leaves of the house: room doors, cupboard and cabinet leaves, the electric box door, the
// metal garage door (and the hiding wardrobes' leaves). A leaf never moves by itself: each step it turns a
// fraction of the remaining way toward the rotation its last operation chose, so it starts fast and slows
// down near the end; for a short moving phase after each operation its collider is off, so nothing finds
// or bumps into it while it swings. Sounds come from its own audio source.
//
// The mechanism is written once. A class states only its row: when it turns (each frame or each physics
// step), its tilt about X (how its model stands in the house, so that the Z angle turns it about the
// vertical hinge), its speed, the length of its moving phase and which of its two sounds it plays when.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/furniture/shared.h"

namespace furniture {

enum class Turning { EachFrame, EachPhysicsStep };

// One sound of a leaf: which of its two clips, by which rule. No clip: nothing sounds.
enum class Clip { None, Open, Close };
struct Cue {
    Clip clip = Clip::None;
    SoundRule rule = SoundRule::Always;
};

struct LeafRow {
    Turning turning = Turning::EachFrame;
    float tilt = -90;         // X Euler angle of both target rotations
    float speed = 4;          // default of animationSpeed: fraction of the remaining turn per second
    double movingPhase = 0.6; // seconds the collider stays off after each operation
    Cue atOpenDoor;           // played by an OpenDoor that acts
    Cue atCloseDoor;          // played by a CloseDoor that acts
    Cue atEndOfWait;          // played when a moving phase ends (after either operation)
    const char* colliderField = "boxColider";
};

// The row of a door: its open sound at OpenDoor by `openRule`, nothing at CloseDoor, its close sound at the
// end of each moving phase by `closeRule`.
constexpr LeafRow doorRow(Turning turning, float tilt, float speed, double movingPhase, SoundRule openRule,
                          SoundRule closeRule, const char* colliderField = "boxColider") {
    return LeafRow{
        turning,      tilt, speed, movingPhase, Cue{Clip::Open, openRule}, Cue{}, Cue{Clip::Close, closeRule},
        colliderField};
}

class SwingingLeaf : public hex::Behaviour {
  public:
    float openAngle = 90; // Z Euler angle of the rotation OpenDoor turns to
    float closeAngle = 0; // Z Euler angle of the rotation CloseDoor turns to
    std::shared_ptr<hex::AudioClip> openSound;
    std::shared_ptr<hex::AudioClip> closeSound;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Each acts only from one state (see stateFlag) and moves the leaf to the other; otherwise nothing
    // changes, nothing starts and nothing sounds.
    void OpenDoor();
    void CloseDoor();

    const LeafRow& row() const { return row_; }
    float speed() const { return animationSpeed; }
    // The leaf's collider takes part now (it is off during the moving phases).
    bool colliderOn() const;

  protected:
    explicit SwingingLeaf(const LeafRow& row) : row_(row), animationSpeed(row.speed) {}
    // The flag the callers read: OpenDoor acts while it is true and clears it, CloseDoor acts while it is
    // false and sets it ("isClose" for doors, the inverted "isOpen" of two wardrobes alike).
    virtual bool& stateFlag() = 0;
    virtual void atSetUp() {}
    // An acting OpenDoor may still be held back (the balcony door, until the padlocks are gone).
    virtual bool mayOpen() { return true; }
    virtual void opened() {}

  public:
    // Registers the fields this mechanism keeps; each named class's registration calls it.
    template <class T, class Flag>
    static void describe(hex::ClassBuilder<T>& c, const char* flagName, Flag flag);

  private:
    void turn();
    void move(float angle, const Cue& cue);
    void play(const Cue& cue);
    hex::Sequence wait();

    const LeafRow row_;
    float animationSpeed;
    hex::Quat targetRotation{1, 0, 0, 0};
    hex::Quat initialRotation{1, 0, 0, 0};
    hex::Ref<hex::BoxCollider> boxColider;
    hex::Ref<hex::AudioSource> audioSource;
};

// A door, closed while isClose: the 26 swinging doors and leaves of the house.
class SwingingDoor : public SwingingLeaf {
  public:
    bool isClose = true; // closed or closing; set true before the first frame

  protected:
    using SwingingLeaf::SwingingLeaf;
    bool& stateFlag() override { return isClose; }
    void atSetUp() override { isClose = true; }

  public:
    // Registers the fields this mechanism keeps; each named class's registration calls it.
    template <class T> static void describe(hex::ClassBuilder<T>& c) {
        SwingingLeaf::describe(c, "isClose", &T::isClose);
    }
};

template <class T, class Flag>
void SwingingLeaf::describe(hex::ClassBuilder<T>& c, const char* flagName, Flag flag) {
    c.field("openAngle", &SwingingLeaf::openAngle);
    c.field("closeAngle", &SwingingLeaf::closeAngle);
    c.field("animationSpeed", &SwingingLeaf::animationSpeed);
    c.field(flagName, flag);
    c.field("targetRotation", &SwingingLeaf::targetRotation);
    c.field("initialRotation", &SwingingLeaf::initialRotation);
    c.field(T::kRow.colliderField, &SwingingLeaf::boxColider);
    c.field("openSound", &SwingingLeaf::openSound).required();
    c.field("closeSound", &SwingingLeaf::closeSound).required();
    c.field("audioSource", &SwingingLeaf::audioSource);
    c.property("colliderOn", &SwingingLeaf::colliderOn);
    c.op("OpenDoor", &SwingingLeaf::OpenDoor);
    c.op("CloseDoor", &SwingingLeaf::CloseDoor);
}

} // namespace furniture
