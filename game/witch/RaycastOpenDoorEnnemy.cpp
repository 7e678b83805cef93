/*
 * Opens doors for the witch by means of one table, kRows, which ties a collider tag to a door and
 * to the flag recording that she opened it. Start finds the doors, Update casts the ray and looks
 * up the tag of what it hit, and each opening starts a wait that later goes through the same table
 * to shut what the flags mark. The flags are the only link between the two halves: a door opened
 * without its flag set is left open by wait.
 */
#include "game/witch/RaycastOpenDoorEnnemy.h"

#include <string_view>

#include "engine/physics/physics.h"

HEX_DESCRIBE(RaycastOpenDoorEnnemy) {
    c.field("PointRyacast", &RaycastOpenDoorEnnemy::PointRyacast).required();
    c.field("PorteBitNoumm", &RaycastOpenDoorEnnemy::PorteBitNoumm);
    c.field("PorteElectricee", &RaycastOpenDoorEnnemy::PorteElectricee);
    c.field("Porte22", &RaycastOpenDoorEnnemy::Porte22);
    c.field("Porte11", &RaycastOpenDoorEnnemy::Porte11);
    c.field("PorteCuisinee", &RaycastOpenDoorEnnemy::PorteCuisinee);
    c.field("PorteToilettee", &RaycastOpenDoorEnnemy::PorteToilettee);
    c.field("PorteBloodAndLitt", &RaycastOpenDoorEnnemy::PorteBloodAndLitt);
    c.field("PortePrisonn", &RaycastOpenDoorEnnemy::PortePrisonn);
    c.field("DoorGargeMetaliqueScriptt", &RaycastOpenDoorEnnemy::DoorGargeMetaliqueScriptt);
    c.field("porteBitNoumIsOpen", &RaycastOpenDoorEnnemy::porteBitNoumIsOpen);
    c.field("porteElectriceIsOpen", &RaycastOpenDoorEnnemy::porteElectriceIsOpen);
    c.field("porte2IsOpen", &RaycastOpenDoorEnnemy::porte2IsOpen);
    c.field("porte1IsOpen", &RaycastOpenDoorEnnemy::porte1IsOpen);
    c.field("porteCuisineIsOpen", &RaycastOpenDoorEnnemy::porteCuisineIsOpen);
    c.field("porteToiletteIsOpen", &RaycastOpenDoorEnnemy::porteToiletteIsOpen);
    c.field("porteBloodAndLitIsOpen", &RaycastOpenDoorEnnemy::porteBloodAndLitIsOpen);
    c.field("portePrisonIsOpen", &RaycastOpenDoorEnnemy::portePrisonIsOpen);
    c.field("doorGargeIsOpen", &RaycastOpenDoorEnnemy::doorGargeIsOpen);
}

// A door she may open: the tag of its collider, the door, and her record that she opened it.
struct RaycastOpenDoorEnnemy::Row {
    std::string_view tag;
    // The nine references have different types, so each row holds a function that returns its door
    // as the common SwingingDoor base, or null if there is none.
    furniture::SwingingDoor* (*door)(const RaycastOpenDoorEnnemy&);
    // A pointer to member, not to a value: the table is shared by all instances, while the flag
    // belongs to the one it is applied to.
    bool RaycastOpenDoorEnnemy::*opened;
};

namespace {
// Instantiated once for each door field, giving the rows plain functions of one signature.
template <auto Field> furniture::SwingingDoor* doorOf(const RaycastOpenDoorEnnemy& r) {
    return (r.*Field).get();
}
} // namespace

// clang-format off
const RaycastOpenDoorEnnemy::Row RaycastOpenDoorEnnemy::kRows[] = {
    {"PorteBitNoum",     doorOf<&RaycastOpenDoorEnnemy::PorteBitNoumm>,             &RaycastOpenDoorEnnemy::porteBitNoumIsOpen},
    {"PorteElectrice",   doorOf<&RaycastOpenDoorEnnemy::PorteElectricee>,           &RaycastOpenDoorEnnemy::porteElectriceIsOpen},
    {"Porte2",           doorOf<&RaycastOpenDoorEnnemy::Porte22>,                   &RaycastOpenDoorEnnemy::porte2IsOpen},
    {"Porte1",           doorOf<&RaycastOpenDoorEnnemy::Porte11>,                   &RaycastOpenDoorEnnemy::porte1IsOpen},
    {"PorteCuisine",     doorOf<&RaycastOpenDoorEnnemy::PorteCuisinee>,             &RaycastOpenDoorEnnemy::porteCuisineIsOpen},
    {"PorteToilette",    doorOf<&RaycastOpenDoorEnnemy::PorteToilettee>,            &RaycastOpenDoorEnnemy::porteToiletteIsOpen},
    {"PorteBloodAndLit", doorOf<&RaycastOpenDoorEnnemy::PorteBloodAndLitt>,         &RaycastOpenDoorEnnemy::porteBloodAndLitIsOpen},
    {"PortePrison",      doorOf<&RaycastOpenDoorEnnemy::PortePrisonn>,              &RaycastOpenDoorEnnemy::portePrisonIsOpen},
    {" DoorGarge",       doorOf<&RaycastOpenDoorEnnemy::DoorGargeMetaliqueScriptt>, &RaycastOpenDoorEnnemy::doorGargeIsOpen},
};
// clang-format on

void RaycastOpenDoorEnnemy::Start() {
    // Each lookup takes the first door of its type and replaces whatever the registered field held
    // before.
    PorteBitNoumm = hex::Ref<PorteBitNoum>(world().findFirst<PorteBitNoum>());
    PorteElectricee = hex::Ref<PorteElectrice>(world().findFirst<PorteElectrice>());
    Porte22 = hex::Ref<Porte2>(world().findFirst<Porte2>());
    Porte11 = hex::Ref<Porte1>(world().findFirst<Porte1>());
    PorteCuisinee = hex::Ref<PorteCuisine>(world().findFirst<PorteCuisine>());
    PorteToilettee = hex::Ref<PorteToilette>(world().findFirst<PorteToilette>());
    PorteBloodAndLitt = hex::Ref<PorteBloodAndLit>(world().findFirst<PorteBloodAndLit>());
    PortePrisonn = hex::Ref<PortePrison>(world().findFirst<PortePrison>());
    DoorGargeMetaliqueScriptt =
        hex::Ref<DoorGargeMetaliqueScript>(world().findFirst<DoorGargeMetaliqueScript>());
}

void RaycastOpenDoorEnnemy::Update() {
    const hex::SceneObject* point = need(PointRyacast);
    if (!point) return;
    const hex::Transform& t = point->transform();
    // Her own body is passed through: the point lies inside it.
    const auto hit = hex::Physics::of(world()).raycast(
        t.position(), -t.up(), 1.0f, hex::LayerMask::defaultLayers(), hex::TriggerHits::Ignore, &object());
    if (!hit) return;
    const std::string_view tag = hit->tag;
    for (const Row& row : kRows) {
        // An exact comparison, spaces included: the last row's tag begins with a space, and a
        // collider tagged without it would not match.
        if (tag != row.tag) continue;
        furniture::SwingingDoor* door = row.door(*this);
        // A door that is already open is passed over before its flag is touched, so one the player
        // opened is not recorded as hers.
        if (!door || !door->isClose) continue;
        // The prison row is recognised by its flag. PortePrisonn can be used directly here because
        // row.door returned that same reference and null was skipped just above; keep this test
        // after that one.
        if (row.opened == &RaycastOpenDoorEnnemy::portePrisonIsOpen && !PortePrisonn->isOn) continue;
        this->*row.opened = true;
        door->OpenDoor();
        wait();
    }
}

// Goes through every row, not just the door that started it. If she opens one door at 0 s and
// another at 1 s, the first wait ends at 1.5 s and shuts both if they are open, the second after
// only 0.5 s. The wait ending at 2.5 s then finds both flags cleared.
hex::Sequence RaycastOpenDoorEnnemy::wait() {
    co_await hex::wait(1.5);
    for (const Row& row : kRows) {
        furniture::SwingingDoor* door = row.door(*this);
        if (!door || door->isClose || !(this->*row.opened)) continue;
        // Cleared as the door is shut, so that a later wait does not shut it again after someone
        // else has opened it.
        this->*row.opened = false;
        door->CloseDoor();
    }
}
