/*
 * Entering and staying share one handler, so the flag is set and the button hidden again on each
 * stay call, until leaving undoes both.
 */
#include "game/witch/NafakEntreSalonEt.h"

HEX_DESCRIBE(NafakEntreSalonEt) {
    c.field("PlayerDansGrote", &NafakEntreSalonEt::PlayerDansGrote);
    c.field("ButtonSift", &NafakEntreSalonEt::ButtonSift).required();
}

namespace {
bool isPlayer(const hex::Collider& c) { return c.object().tag == "Player"; }
} // namespace

void NafakEntreSalonEt::OnTriggerEnter(hex::Collider& other) { OnTriggerStay(other); }

void NafakEntreSalonEt::OnTriggerStay(hex::Collider& other) {
    if (!isPlayer(other)) return;
    if (hex::SceneObject* b = need(ButtonSift, "ButtonSift")) b->setActive(false);
    // Set outside the null test, so a missing button does not keep the flag from changing.
    PlayerDansGrote = true;
}

void NafakEntreSalonEt::OnTriggerExit(hex::Collider& other) {
    if (!isPlayer(other)) return;
    if (hex::SceneObject* b = need(ButtonSift, "ButtonSift")) b->setActive(true);
    PlayerDansGrote = false;
}
