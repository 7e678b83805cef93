#pragma once
// The 26 swinging doors and leaves of the house. They share the mechanism of SwingingLeaf; each class
// states only its row: turning each frame or each physics step, tilt about X, speed, moving phase, the
// rule of its open sound and the test of its close sound at the end of a moving phase.
#include "engine/core/registry.h"
#include "game/furniture/SwingingLeaf.h"
#include "game/puzzles/LesCadna.h"

namespace furniture {
inline constexpr Turning kFrame = Turning::EachFrame;
inline constexpr Turning kPhysics = Turning::EachPhysicsStep;
inline constexpr SoundRule kAlways = SoundRule::Always;
inline constexpr SoundRule kSilent = SoundRule::IfSilent;
inline constexpr SoundRule kSilentSet = SoundRule::IfSilentAndSet;
} // namespace furniture

// Rows: doorRow(turning, tilt about X, speed, moving phase in seconds, open-sound rule, close-sound test).

// The library door.
class Porte1 : public furniture::SwingingDoor {
    HEX_CLASS(Porte1)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    Porte1() : SwingingDoor(kRow) {}
};

// The bathroom door.
class Porte2 : public furniture::SwingingDoor {
    HEX_CLASS(Porte2)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 4, 0.6, furniture::kSilentSet, furniture::kSilentSet);
    Porte2() : SwingingDoor(kRow) {}
};

// The right leaf of the big wardrobe.
class PorteArmoirGrande1Droit : public furniture::SwingingDoor {
    HEX_CLASS(PorteArmoirGrande1Droit)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteArmoirGrande1Droit() : SwingingDoor(kRow) {}
};

// The left leaf of the big wardrobe.
class PorteArmoirGrande1Gauche : public furniture::SwingingDoor {
    HEX_CLASS(PorteArmoirGrande1Gauche)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteArmoirGrande1Gauche() : SwingingDoor(kRow) {}
};

// The blood room's door.
class PorteBloodAndLit : public furniture::SwingingDoor {
    HEX_CLASS(PorteBloodAndLit)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteBloodAndLit() : SwingingDoor(kRow) {}
};

// The electric box door.
class PorteBoiteEctrique : public furniture::SwingingDoor {
    HEX_CLASS(PorteBoiteEctrique)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 6, 0.6, furniture::kSilentSet, furniture::kSilentSet);
    PorteBoiteEctrique() : SwingingDoor(kRow) {}
};

// The electric room's door.
class PorteElectrice : public furniture::SwingingDoor {
    HEX_CLASS(PorteElectrice)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 4, 0.5, furniture::kSilent, furniture::kSilent);
    PorteElectrice() : SwingingDoor(kRow) {}
};

// The prison door. isOn records that it has been opened once, that is unlocked: it then opens
// without the key, and the witch may open it.
class PortePrison : public furniture::SwingingDoor {
    HEX_CLASS(PortePrison)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    bool isOn = false; // false before the first frame, set by every OpenDoor that acts, never cleared
    PortePrison() : SwingingDoor(kRow) {}

  protected:
    void atSetUp() override;
    void opened() override { isOn = true; }
};

// The camera room's door.
class PortePtiteChambreCamera : public furniture::SwingingDoor {
    HEX_CLASS(PortePtiteChambreCamera)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 6, 0.6, furniture::kSilentSet, furniture::kSilentSet);
    PortePtiteChambreCamera() : SwingingDoor(kRow) {}
};

// The right leaf of the small cabinet in the blood room.
class ptitPorteblooddroit : public furniture::SwingingDoor {
    HEX_CLASS(ptitPorteblooddroit)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    ptitPorteblooddroit() : SwingingDoor(kRow) {}
};

// The left leaf of the small cabinet in the blood room.
class ptitPortebloodGauche : public furniture::SwingingDoor {
    HEX_CLASS(ptitPortebloodGauche)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    ptitPortebloodGauche() : SwingingDoor(kRow) {}
};

// The right leaf of the living-room cabinet (its collider field is spelt boxcolider).
class PorteTeroireDroit1 : public furniture::SwingingDoor {
    HEX_CLASS(PorteTeroireDroit1)
  public:
    static constexpr furniture::LeafRow kRow = furniture::doorRow(
        furniture::kFrame, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet, "boxcolider");
    PorteTeroireDroit1() : SwingingDoor(kRow) {}
};

// The left leaf of the living-room cabinet (its collider field is spelt boxcolider).
class PorteTeroireGauche1 : public furniture::SwingingDoor {
    HEX_CLASS(PorteTeroireGauche1)
  public:
    static constexpr furniture::LeafRow kRow = furniture::doorRow(
        furniture::kFrame, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet, "boxcolider");
    PorteTeroireGauche1() : SwingingDoor(kRow) {}
};

// The closet door.
class BebKzenaBizzart : public furniture::SwingingDoor {
    HEX_CLASS(BebKzenaBizzart)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    BebKzenaBizzart() : SwingingDoor(kRow) {}
};

// The balcony door: it opens only once the padlocks are gone (YesYouCan of its lesCadna).
class PorteBalcon : public furniture::SwingingDoor {
    HEX_CLASS(PorteBalcon)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteBalcon() : SwingingDoor(kRow) {}

  protected:
    bool mayOpen() override;

  private:
    hex::Ref<LesCadna> lesCadna; // the padlocks; never set reads as "not yet", removed as open
};

// The bedroom door.
class PorteBitNoum : public furniture::SwingingDoor {
    HEX_CLASS(PorteBitNoum)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteBitNoum() : SwingingDoor(kRow) {}
};

// The store's door.
class PorteBloodBizart : public furniture::SwingingDoor {
    HEX_CLASS(PorteBloodBizart)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteBloodBizart() : SwingingDoor(kRow) {}
};

// The kitchen door.
class PorteCuisine : public furniture::SwingingDoor {
    HEX_CLASS(PorteCuisine)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteCuisine() : SwingingDoor(kRow) {}
};

// The door of the tall cabinet beside the washbasin.
class PorteDirectLavabo : public furniture::SwingingDoor {
    HEX_CLASS(PorteDirectLavabo)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteDirectLavabo() : SwingingDoor(kRow) {}
};

// The right leaf of the washbasin cabinet.
class PorteDroitLavabo : public furniture::SwingingDoor {
    HEX_CLASS(PorteDroitLavabo)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteDroitLavabo() : SwingingDoor(kRow) {}
};

// The left leaf of the washbasin cabinet.
class PorteGhacheLavabo : public furniture::SwingingDoor {
    HEX_CLASS(PorteGhacheLavabo)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, -90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteGhacheLavabo() : SwingingDoor(kRow) {}
};

// The right leaf of the bedroom chest.
class PorteTeroireBitNoumDroit : public furniture::SwingingDoor {
    HEX_CLASS(PorteTeroireBitNoumDroit)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteTeroireBitNoumDroit() : SwingingDoor(kRow) {}
};

// The left leaf of the bedroom chest.
class PorteTeroireBitNoumGauche : public furniture::SwingingDoor {
    HEX_CLASS(PorteTeroireBitNoumGauche)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteTeroireBitNoumGauche() : SwingingDoor(kRow) {}
};

// The toilet door.
class PorteToilette : public furniture::SwingingDoor {
    HEX_CLASS(PorteToilette)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PorteToilette() : SwingingDoor(kRow) {}
};

// The door of the kitchen's wall cupboard.
class PtitArmoireMini : public furniture::SwingingDoor {
    HEX_CLASS(PtitArmoireMini)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kPhysics, 90, 4, 0.6, furniture::kAlways, furniture::kSilentSet);
    PtitArmoireMini() : SwingingDoor(kRow) {}
};

// The metal garage door (its collider is tagged " DoorGarge").
class DoorGargeMetaliqueScript : public furniture::SwingingDoor {
    HEX_CLASS(DoorGargeMetaliqueScript)
  public:
    static constexpr furniture::LeafRow kRow =
        furniture::doorRow(furniture::kFrame, -90, 4, 0.5, furniture::kSilentSet, furniture::kSilent);
    DoorGargeMetaliqueScript() : SwingingDoor(kRow) {}
};
