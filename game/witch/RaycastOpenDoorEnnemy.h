#pragma once
// The witch opens the room doors in her way. Each frame a ray 1 unit long runs from PointRyacast (a point
// on her, its -up axis ahead of her); when it touches one of the nine doors she may open while that door
// is shut (the prison door only once the player has unlocked it), she opens it, and 1.5 s later every
// door she opened and that is still open is shut again. A door the player opened is open when her ray
// meets it: she neither opens nor shuts it.
//
// Which door a collider is comes from its tag alone; the door acted on is the one found at set-up.
#include "engine/core/world.h"
#include "game/furniture/SwingingDoors.h"

class RaycastOpenDoorEnnemy : public hex::Behaviour {
    HEX_CLASS(RaycastOpenDoorEnnemy)
  public:
    void Start() override;
    void Update() override;

  private:
    struct Row;
    static const Row kRows[];
    hex::Sequence wait();

    hex::Ref<hex::SceneObject> PointRyacast;
    hex::Ref<PorteBitNoum> PorteBitNoumm;
    hex::Ref<PorteElectrice> PorteElectricee;
    hex::Ref<Porte2> Porte22;
    hex::Ref<Porte1> Porte11;
    hex::Ref<PorteCuisine> PorteCuisinee;
    hex::Ref<PorteToilette> PorteToilettee;
    hex::Ref<PorteBloodAndLit> PorteBloodAndLitt;
    hex::Ref<PortePrison> PortePrisonn;
    hex::Ref<DoorGargeMetaliqueScript> DoorGargeMetaliqueScriptt;
    bool porteBitNoumIsOpen = false;
    bool porteElectriceIsOpen = false;
    bool porte2IsOpen = false;
    bool porte1IsOpen = false;
    bool porteCuisineIsOpen = false;
    bool porteToiletteIsOpen = false;
    bool porteBloodAndLitIsOpen = false;
    bool portePrisonIsOpen = false;
    bool doorGargeIsOpen = false;
};
