/*
 * Keeps the flag and the button in step with the player's presence; enter forwards to stay, and
 * stay sets both again each time, so repeated events change nothing more and exit undoes both.
 */
#include "game/witch/NafakEntreSalonEt.h"

#include "game/common/objects.h"

HEX_DESCRIBE(NafakEntreSalonEt) {
    c.field("PlayerDansGrote", &NafakEntreSalonEt::PlayerDansGrote);
    c.field("ButtonSift", &NafakEntreSalonEt::ButtonSift).required();
}

void NafakEntreSalonEt::OnTriggerEnter(hex::Collider& other) {
    OnTriggerStay(other);
}

void NafakEntreSalonEt::OnTriggerStay(hex::Collider& other) {
    if (!game::isPlayer(other)) return;
    game::hide(*this, ButtonSift);
    PlayerDansGrote = true;
}

void NafakEntreSalonEt::OnTriggerExit(hex::Collider& other) {
    if (!game::isPlayer(other)) return;
    game::show(*this, ButtonSift);
    PlayerDansGrote = false;
}
