/*
 * Tracks whether the player is inside a wardrobe from the trigger events of its zone, and
 * registers each wardrobe under its own field names. The handlers write through presenceFlag, so
 * one pair serves the differently named flags of all six classes.
 */
#include "game/furniture/HidingWardrobes.h"

#include "game/common/objects.h"

#include <string_view>

namespace furniture {

// Set again on each stay event, so a flag cleared by forgetPlayer comes back if he is in fact
// still inside. Other colliders, the witch's included, change nothing.
void HidingWardrobe::OnTriggerStay(hex::Collider& other) {
    if (game::isPlayer(other)) presenceFlag() = true;
}

void HidingWardrobe::OnTriggerExit(hex::Collider& other) {
    if (game::isPlayer(other)) presenceFlag() = false;
}

} // namespace furniture

using furniture::HidingWardrobe;

HEX_DESCRIBE(DoorCachette1) {
    HidingWardrobe::describe(c, "isOpen", &DoorCachette1::isOpen, "PlayerDansBoite1",
                             &DoorCachette1::PlayerDansBoite1);
}
HEX_DESCRIBE(DoorCachette2) {
    HidingWardrobe::describe(c, "isOpen", &DoorCachette2::isOpen, "PlayerDansBoite2",
                             &DoorCachette2::PlayerDansBoite2);
}
HEX_DESCRIBE(DoorCachette3) {
    HidingWardrobe::describe(c, "isClose", &DoorCachette3::isClose, "PlayerDansBoite3",
                             &DoorCachette3::PlayerDansBoite3);
}
HEX_DESCRIBE(DoorCachette4) {
    HidingWardrobe::describe(c, "isClose", &DoorCachette4::isClose, "PlayerDansBoite4",
                             &DoorCachette4::PlayerDansBoite4);
}
HEX_DESCRIBE(DoorCachette5) {
    HidingWardrobe::describe(c, "isClose", &DoorCachette5::isClose, "PlayerDansBoite5",
                             &DoorCachette5::PlayerDansBoite5);
}
HEX_DESCRIBE(DoorCachette6) {
    HidingWardrobe::describe(c, "isClose", &DoorCachette6::isClose, "PlayerDansBoite6",
                             &DoorCachette6::PlayerDansBoite6);
}
