/*
 * Runs the hiding places as a two-state switch on IsHolding: the trigger events show the button,
 * and Hold swaps the player for the place's camera or back. The base class does the common work
 * and then calls hid, left or freed, which the box overrides to move its lid and add sounds.
 * forgetPlayer clears the state from outside without the steps of a normal exit. The aim point by
 * the box is separate and only moves one object between two marks.
 */
#include "game/witch/HidingPlaces.h"

#include <string_view>

#include "game/common/objects.h"
#include "game/days/LesDaysPourPlayer.h"

HEX_DESCRIBE(LitPrison) {
    HidingPlace::describe(c);
}
HEX_DESCRIBE(LitDeuxPlaceBitNoum) {
    HidingPlace::describe(c);
}
// For this class describe also makes audioSource required, because Start does not look one up on
// its object.
HEX_DESCRIBE(litchmbreblood) {
    HidingPlace::describe(c);
}
HEX_DESCRIBE(BoxOnePourHold) {
    HidingPlace::describe(c);
    c.field("hold", &BoxOnePourHold::hold).required();
    c.field("NoHold", &BoxOnePourHold::NoHold).required();
    c.field("ANIM", &BoxOnePourHold::ANIM).required();
}
HEX_DESCRIBE(BOXdeplacePointRaycast) {
    c.field("PointEys", &BOXdeplacePointRaycast::PointEys).required();
    c.field("TransformTete", &BOXdeplacePointRaycast::TransformTete).required();
    c.field("Transformpids", &BOXdeplacePointRaycast::Transformpids).required();
}

// ---------------------------------------------------------------- a hiding place

void HidingPlace::Start() {
    LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(world().findFirst<LesDaysPourPlayer>());
    // Without ownSource_ the reference keeps the value it was given through the registered field.
    if (ownSource_) audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
    game::setShown(*this, ButtonHold, false);
    game::setShown(*this, CameraSousLeLit, false);
}

void HidingPlace::Update() {
    // While a catch in the open is shown, the button stays off even if he stands in the zone.
    const LesDaysPourPlayer* days = LesDaysPourPlayerr.get();
    if (days && days->ok) game::setShown(*this, ButtonHold, false);
}

// Repeats while he stays in the zone, so a button that Update turned off comes back once ok is
// false, without his having to leave and return.
void HidingPlace::OnTriggerStay(hex::Collider& other) {
    if (game::isPlayer(other)) game::setShown(*this, ButtonHold, true);
}

void HidingPlace::OnTriggerExit(hex::Collider& other) {
    if (game::isPlayer(other)) game::setShown(*this, ButtonHold, false);
}

// The first press hides him and the next brings him out. Each hook runs last, after Effectsound,
// with IsHolding already at its new value.
void HidingPlace::Hold() {
    if (!IsHolding) {
        game::setShown(*this, player, false);
        game::setShown(*this, CameraSousLeLit, true);
        IsHolding = true;
        play(Effectsound);
        game::setShown(*this, butonjeter, false);
        game::setShown(*this, controleur, false);
        game::setShown(*this, butonShift, false);
        hid();
        return;
    }
    // If NewPosition is missing he is still shown again and gets his controls back, but stays
    // where his object was.
    game::setShown(*this, CameraSousLeLit, false);
    game::setShown(*this, player, true);
    // Only his position: he comes out facing the way he went in.
    if (hex::SceneObject* p = player.get())
        if (const hex::Transform* to = need(NewPosition)) p->transform().setPosition(to->position());
    IsHolding = false;
    play(Effectsound);
    game::setShown(*this, butonjeter, true);
    game::setShown(*this, butonShift, true);
    game::setShown(*this, controleur, true);
    left();
}

// Leaves the player's object, his position and his three controls as they are, and plays nothing.
// It calls freed, not left, so the box shuts its lid without the NoHold sound.
void HidingPlace::forgetPlayer() {
    IsHolding = false;
    game::setShown(*this, ButtonHold, false);
    game::setShown(*this, CameraSousLeLit, false);
    freed();
}

void HidingPlace::play(const std::shared_ptr<hex::AudioClip>& clip) {
    if (hex::AudioSource* source = need(audioSource))
        if (clip) source->PlayOneShot(clip);
}

// ---------------------------------------------------------------- the box

void BoxOnePourHold::hid() {
    setOpen(true);
    play(hold);
}

void BoxOnePourHold::left() {
    play(NoHold);
    setOpen(false);
}

void BoxOnePourHold::freed() {
    setOpen(false);
}

void BoxOnePourHold::setOpen(bool open) {
    if (hex::Animator* anim = need(ANIM)) anim->SetBool("openbox", open);
}

// ---------------------------------------------------------------- the witch's aim point by the box

void BOXdeplacePointRaycast::OnTriggerEnter(hex::Collider& other) {
    if (game::isPlayer(other)) moveTo(Transformpids);
}

void BOXdeplacePointRaycast::OnTriggerExit(hex::Collider& other) {
    if (game::isPlayer(other)) moveTo(TransformTete);
}

void BOXdeplacePointRaycast::forgetPlayer() {
    moveTo(TransformTete);
}

// Takes the mark's position at the moment of the call. If the point or the mark is missing, the
// point stays where it is.
void BOXdeplacePointRaycast::moveTo(const hex::Ref<hex::Transform>& to) {
    hex::SceneObject* point = need(PointEys);
    const hex::Transform* place = need(to);
    if (point && place) point->transform().setPosition(place->position());
}
