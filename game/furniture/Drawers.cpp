/*
 * Gives each drawer class its registration and runs the toggle they share. A call that fits the
 * state turns isClose first, then sets the animation flag, starts the collider's pause and plays
 * the sound.
 */
#include "game/furniture/Drawers.h"

#include "game/furniture/shared.h"

HEX_DESCRIBE(PorteTeroireCercle1) {
    furniture::Drawer::describe(c);
}
HEX_DESCRIBE(PorteTeroireCercle2) {
    furniture::Drawer::describe(c);
}
HEX_DESCRIBE(PorteteroireCercleSalon) {
    furniture::Drawer::describe(c);
}
HEX_DESCRIBE(TeroireBizzareDroit) {
    furniture::Drawer::describe(c);
}
HEX_DESCRIBE(TeroireBizzareGauche) {
    furniture::Drawer::describe(c);
}
HEX_DESCRIBE(TeroireColoireOne) {
    furniture::Drawer::describe(c);
}
HEX_DESCRIBE(TeroireColoireTwo) {
    furniture::Drawer::describe(c);
}
HEX_DESCRIBE(TeroireColoireThere) {
    furniture::Drawer::describe(c);
}
HEX_DESCRIBE(Gjar) {
    furniture::Drawer::describe(c);
}

namespace furniture {

void Drawer::Start() {
    audioSource = own<hex::AudioSource>(*this);
    boxcolider = own<hex::BoxCollider>(*this);
    isClose = true;
    anim = own<hex::Animator>(*this);
}

void Drawer::OpenDoor() {
    if (!isClose) return;
    // Turned before the motion begins, so a second call during it returns at the guard above.
    isClose = false;
    move(true, openSound);
}

void Drawer::CloseDoor() {
    if (isClose) return;
    isClose = true;
    move(false, closeSound);
}

void Drawer::move(bool open, const std::shared_ptr<hex::AudioClip>& sound) {
    if (hex::Animator* a = need(anim)) a->SetBool(flag_, open);
    // Started and not awaited: the sound below does not wait for the 0.6 s to pass.
    wait();
    if (hex::AudioSource* source = need(audioSource)) playOnce(*source, sound, SoundRule::IfSilentAndSet);
}

hex::Sequence Drawer::wait() {
    if (hex::BoxCollider* c = need(boxcolider)) c->setEnabled(false);
    co_await hex::wait(0.6);
    // Looked up again, since the collider may have gone during the pause.
    if (hex::BoxCollider* c = need(boxcolider)) c->setEnabled(true);
}

bool Drawer::colliderOn() const {
    return takesPart(boxcolider);
}

} // namespace furniture
