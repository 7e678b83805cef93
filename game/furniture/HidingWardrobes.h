#pragma once
// The six wardrobes the player can hide in. Each is a swinging leaf (SwingingLeaf: turned each frame, tilt
// -90, speed 6, a 0.6 s moving phase with its collider off) with a presence flag set while the player
// stands in the zone inside it (the zone is its own object and reaches the leaf through a ZoneRelay).
//
// The members differ only in their row of sounds and in their state flag: members 1 and 2 read isOpen,
// false in their start state (their CloseDoor leaves it, with closeAngle as the open pose), members 3 to 6
// read isClose, set true before the first frame. The start state is the shut leaf; the witch's search
// calls the operation that leaves it (leaveStartState) and searches only a leaf in it (inStartState).
//
//   member  flag     A (leaves the start)  sound at A             sound at B               end of the phase
//   1, 2    isOpen   CloseDoor             closeSound, always     none                     openSound, if
//   silent 3       isClose  OpenDoor              openSound, if silent   closeSound, if silent    none 4
//   isClose  OpenDoor              closeSound, always     none                     openSound, if silent 5, 6
//   isClose  OpenDoor              openSound, if silent   none                     closeSound, if silent
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "game/furniture/SwingingLeaf.h"

namespace furniture {

constexpr Cue cue(Clip clip, SoundRule rule) {
    return Cue{clip, rule};
}
inline constexpr Cue kSilence{};

// A wardrobe's row: its sounds at OpenDoor, at CloseDoor and at the end of each moving phase.
constexpr LeafRow wardrobeRow(Cue atOpenDoor, Cue atCloseDoor, Cue atEndOfWait) {
    return LeafRow{Turning::EachFrame, -90, 6, 0.6, atOpenDoor, atCloseDoor, atEndOfWait};
}

class HidingWardrobe : public SwingingLeaf {
  public:
    // The leaf is shut, as it rests after set-up.
    bool inStartState() { return stateFlag() == startFlag_; }
    // The operation that leaves the start state: the witch's search swings the leaf open with it.
    void leaveStartState() { startFlag_ ? OpenDoor() : CloseDoor(); }
    bool playerInside() { return presenceFlag(); }
    // The player was put elsewhere while his object was off (no leave event comes then).
    void forgetPlayer() { presenceFlag() = false; }

    void OnTriggerEnter(hex::Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(hex::Collider& other) override;
    void OnTriggerExit(hex::Collider& other) override;

  protected:
    HidingWardrobe(const LeafRow& row, bool startFlag) : SwingingLeaf(row), startFlag_(startFlag) {}
    virtual bool& presenceFlag() = 0;

  public:
    // Registers the fields this mechanism keeps; each named class's registration calls it.
    template <class T, class Flag, class Presence>
    static void describe(hex::ClassBuilder<T>& c, const char* flagName, Flag flag, const char* presenceName,
                         Presence presence) {
        SwingingLeaf::describe(c, flagName, flag);
        c.field(presenceName, presence);
    }

  private:
    const bool startFlag_;
};

// Members 3 to 6: shut while isClose, which set-up sets.
class ShutWardrobe : public HidingWardrobe {
  public:
    bool isClose = true;

  protected:
    explicit ShutWardrobe(const LeafRow& row) : HidingWardrobe(row, true) {}
    bool& stateFlag() override { return isClose; }
    void atSetUp() override { isClose = true; }
};

// Members 1 and 2: shut while isOpen is false; set-up leaves the flag as it is.
class InvertedWardrobe : public HidingWardrobe {
  public:
    bool isOpen = false;

  protected:
    explicit InvertedWardrobe(const LeafRow& row) : HidingWardrobe(row, false) {}
    bool& stateFlag() override { return isOpen; }
};

} // namespace furniture

// The wardrobe in the living room.
class DoorCachette1 : public furniture::InvertedWardrobe {
    HEX_CLASS(DoorCachette1)
  public:
    static constexpr furniture::LeafRow kRow = furniture::wardrobeRow(
        furniture::kSilence, furniture::cue(furniture::Clip::Close, furniture::SoundRule::Always),
        furniture::cue(furniture::Clip::Open, furniture::SoundRule::IfSilentAndSet));
    bool PlayerDansBoite1 = false;
    DoorCachette1() : InvertedWardrobe(kRow) {}

  protected:
    bool& presenceFlag() override { return PlayerDansBoite1; }
};

// The wardrobe in the kitchen.
class DoorCachette2 : public furniture::InvertedWardrobe {
    HEX_CLASS(DoorCachette2)
  public:
    static constexpr furniture::LeafRow kRow = DoorCachette1::kRow;
    bool PlayerDansBoite2 = false;
    DoorCachette2() : InvertedWardrobe(kRow) {}

  protected:
    bool& presenceFlag() override { return PlayerDansBoite2; }
};

// The wardrobe in the bedroom.
class DoorCachette3 : public furniture::ShutWardrobe {
    HEX_CLASS(DoorCachette3)
  public:
    static constexpr furniture::LeafRow kRow = furniture::wardrobeRow(
        furniture::cue(furniture::Clip::Open, furniture::SoundRule::IfSilentAndSet),
        furniture::cue(furniture::Clip::Close, furniture::SoundRule::IfSilentAndSet), furniture::kSilence);
    bool PlayerDansBoite3 = false;
    DoorCachette3() : ShutWardrobe(kRow) {}

  protected:
    bool& presenceFlag() override { return PlayerDansBoite3; }
};

// The wardrobe in the library.
class DoorCachette4 : public furniture::ShutWardrobe {
    HEX_CLASS(DoorCachette4)
  public:
    static constexpr furniture::LeafRow kRow = furniture::wardrobeRow(
        furniture::cue(furniture::Clip::Close, furniture::SoundRule::Always), furniture::kSilence,
        furniture::cue(furniture::Clip::Open, furniture::SoundRule::IfSilentAndSet));
    bool PlayerDansBoite4 = false;
    DoorCachette4() : ShutWardrobe(kRow) {}

  protected:
    bool& presenceFlag() override { return PlayerDansBoite4; }
};

// The wardrobe in the bedroom's south-east corner.
class DoorCachette5 : public furniture::ShutWardrobe {
    HEX_CLASS(DoorCachette5)
  public:
    static constexpr furniture::LeafRow kRow = furniture::wardrobeRow(
        furniture::cue(furniture::Clip::Open, furniture::SoundRule::IfSilentAndSet), furniture::kSilence,
        furniture::cue(furniture::Clip::Close, furniture::SoundRule::IfSilentAndSet));
    bool PlayerDansBoite5 = false;
    DoorCachette5() : ShutWardrobe(kRow) {}

  protected:
    bool& presenceFlag() override { return PlayerDansBoite5; }
};

// The wardrobe in the electric room.
class DoorCachette6 : public furniture::ShutWardrobe {
    HEX_CLASS(DoorCachette6)
  public:
    static constexpr furniture::LeafRow kRow = DoorCachette5::kRow;
    bool PlayerDansBoite6 = false;
    DoorCachette6() : ShutWardrobe(kRow) {}

  protected:
    bool& presenceFlag() override { return PlayerDansBoite6; }
};
