#include "game/witch/HidingPlaces.h"

#include <string_view>

#include "game/days/LesDaysPourPlayer.h"

HEX_DESCRIBE(LitPrison) { HidingPlace::describe(c); }
HEX_DESCRIBE(LitDeuxPlaceBitNoum) { HidingPlace::describe(c); }
HEX_DESCRIBE(litchmbreblood) { HidingPlace::describe(c); }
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

namespace {
bool isPlayer(const hex::Collider& c) { return std::string_view(c.object().tag) == "Player"; }
} // namespace

// ---------------------------------------------------------------- a hiding place

void HidingPlace::Start() {
    LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(world().findFirst<LesDaysPourPlayer>());
    if (ownSource_) audioSource = hex::Ref<hex::AudioSource>(object().get<hex::AudioSource>());
    setShown(ButtonHold, false, "ButtonHold");
    setShown(CameraSousLeLit, false, "CameraSousLeLit");
}

void HidingPlace::Update() {
    // While a catch in the open is shown, the button stays off even if he stands in the zone.
    const LesDaysPourPlayer* days = LesDaysPourPlayerr.get();
    if (days && days->ok) setShown(ButtonHold, false, "ButtonHold");
}

void HidingPlace::OnTriggerStay(hex::Collider& other) {
    if (isPlayer(other)) setShown(ButtonHold, true, "ButtonHold");
}

void HidingPlace::OnTriggerExit(hex::Collider& other) {
    if (isPlayer(other)) setShown(ButtonHold, false, "ButtonHold");
}

void HidingPlace::Hold() {
    if (!IsHolding) {
        setShown(player, false, "player");
        setShown(CameraSousLeLit, true, "CameraSousLeLit");
        IsHolding = true;
        play(Effectsound);
        setShown(butonjeter, false, "butonjeter");
        setShown(controleur, false, "controleur");
        setShown(butonShift, false, "butonShift");
        hid();
        return;
    }
    setShown(CameraSousLeLit, false, "CameraSousLeLit");
    setShown(player, true, "player");
    // Only his position: he comes out facing the way he went in.
    if (hex::SceneObject* p = player.get())
        if (const hex::Transform* to = need(NewPosition, "NewPosition")) p->transform().setPosition(to->position());
    IsHolding = false;
    play(Effectsound);
    setShown(butonjeter, true, "butonjeter");
    setShown(butonShift, true, "butonShift");
    setShown(controleur, true, "controleur");
    left();
}

void HidingPlace::forgetPlayer() {
    IsHolding = false;
    setShown(ButtonHold, false, "ButtonHold");
    setShown(CameraSousLeLit, false, "CameraSousLeLit");
    freed();
}

void HidingPlace::play(const std::shared_ptr<hex::AudioClip>& clip) {
    if (hex::AudioSource* source = need(audioSource, "audioSource"))
        if (clip) source->PlayOneShot(clip);
}

void HidingPlace::setShown(const hex::Ref<hex::SceneObject>& o, bool shown, std::string_view field) {
    if (hex::SceneObject* p = need(o, field)) p->setActive(shown);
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

void BoxOnePourHold::freed() { setOpen(false); }

void BoxOnePourHold::setOpen(bool open) {
    if (hex::Animator* anim = need(ANIM, "ANIM")) anim->SetBool("openbox", open);
}

// ---------------------------------------------------------------- the witch's aim point by the box

void BOXdeplacePointRaycast::OnTriggerEnter(hex::Collider& other) {
    if (isPlayer(other)) moveTo(Transformpids, "Transformpids");
}

void BOXdeplacePointRaycast::OnTriggerExit(hex::Collider& other) {
    if (isPlayer(other)) moveTo(TransformTete, "TransformTete");
}

void BOXdeplacePointRaycast::forgetPlayer() { moveTo(TransformTete, "TransformTete"); }

void BOXdeplacePointRaycast::moveTo(const hex::Ref<hex::Transform>& to, std::string_view field) {
    hex::SceneObject* point = need(PointEys, "PointEys");
    const hex::Transform* place = need(to, field);
    if (point && place) point->transform().setPosition(place->position());
}
