/*
 * Keeps the carried item as one set flag plus a reference to the piece shown in the hand, and
 * moves items between starting place, hand and thrown copy. One index picks an item's row in the
 * table and its entry in the three object lists, so all of them must keep the same order. Take
 * turns the probe hit's tag into that index and calls Jeter first when something is in hand; Jeter
 * works out what to throw from the flags. The flags are public and can be cleared elsewhere, so
 * Update reads them again each frame. Start fetches its two references before it starts the
 * delayed placement, which reads one of them.
 */
#include "game/interaction/Taking.h"

#include "engine/physics/rigidbody.h"
#include "game/interaction/probe_ray.h"

namespace {

// The items by index: the tag of the item in the house, the name of a thrown copy, its flag.
struct Item {
    std::string_view tag;
    std::string_view copyName;
    bool Taking::*flag;
    const char* flagName;
};

// The row order is the item index: row 0 is the fuse that throwCopy treats apart, and row 7 is
// kSpecialItem. The copy name must equal the name the spawned copy gets, because Take finds the
// copy to remove by it.
constexpr Item kItems[Taking::kItemCount] = {
    {"Fuse", "Fuse (Clone)", &Taking::TakeFuse, "TakeFuse"},
    {"TourneVis ", "TourneVis (Clone)", &Taking::TakeTourneVis, "TakeTourneVis"},
    {"CleEau ", "CleEau (Clone)", &Taking::TakeCleEau, "TakeCleEau"},
    {"CleElectric  ", "CleElectric  (Clone)", &Taking::TakeCleElectric, "TakeCleElectric"},
    {"CleLavaboo ", "CleLavaboo (Clone)", &Taking::TakeCleLavaboo, "TakeCleLavaboo"},
    {"ClePrison ", "ClePrison (Clone)", &Taking::TakeClePrison, "TakeClePrison"},
    {"Hammer ", "Hammer (Clone)", &Taking::TakeHammer, "TakeHammer"},
    {"Musilimun ", "Musilimun (Clone)", &Taking::TakeMusilimun, "TakeMusilimun"},
    {"ObjectCare ", "ObjectCare (Clone)", &Taking::TakeObjectCare, "TakeObjectCare"},
    {"ObjectCercle", "ObjectCercle (Clone)", &Taking::TakeObjectCercle, "TakeObjectCercle"},
    {"ObjectTriangle", "Object Triangle  (Clone)", &Taking::TakeObjectTriangle, "TakeObjectTriangle"},
    {"Mgas", "mi9as(Clone)", &Taking::Takemgas, "Takemgas"},
    {"Sou", "sou(Clone)", &Taking::Takesou, "Takesou"},
};

constexpr hex::Vec3 kSpecialItemTurn{50, 60, 40};
constexpr double kSpecialItemDelay = 4;

} // namespace

HEX_DESCRIBE(Taking) {
    c.field("LesObjectsEnMain", &Taking::LesObjectsEnMain).atLeast(Taking::kItemCount);
    c.field("LesPrefapsRespont", &Taking::LesPrefapsRespont).atLeast(Taking::kItemCount);
    c.field("cam", &Taking::cam).required();
    c.field("jetter", &Taking::jetter).required();
    // Eight entries are enough here because placemuslim needs index 7; Take checks the size before
    // it uses an entry.
    c.field("LesPrefaps", &Taking::LesPrefaps).atLeast(Taking::kSpecialItem + 1);
    c.field("PostionMuslumanDansBlood", &Taking::PostionMuslumanDansBlood).required();
    c.field("PostionMuslumanDansPassment", &Taking::PostionMuslumanDansPassment).required();
    c.field("LesDaysPourPlayerr", &Taking::LesDaysPourPlayerr);
    for (const Item& item : kItems)
        c.field(item.flagName, item.flag);
    c.field("objectInHand", &Taking::objectInHand);
    c.field("scriptJustPouDEuBooll", &Taking::scriptJustPouDEuBooll);
    c.op("Take", &Taking::Take);
    c.op("Jeter", &Taking::Jeter);
    c.op("placemuslim", &Taking::placemuslim);
}

int Taking::itemOfTag(std::string_view tag) {
    for (int i = 0; i < kItemCount; ++i)
        if (kItems[i].tag == tag) return i;
    return -1;
}

// An index outside 0 to 12, such as the -1 from itemOfTag, gives an empty name instead of a read
// past the table.
std::string_view Taking::copyName(int item) {
    return item >= 0 && item < kItemCount ? kItems[item].copyName : std::string_view();
}

int Taking::carriedIndex() const {
    for (int i = 0; i < kItemCount; ++i)
        if (this->*kItems[i].flag) return i;
    return -1;
}

void Taking::Start() {
    LesDaysPourPlayerr = hex::Ref<LesDaysPourPlayer>(world().findFirst<LesDaysPourPlayer>());
    scriptJustPouDEuBooll = hex::Ref<scriptJustPouDEuBool>(world().findFirst<scriptJustPouDEuBool>());
    PlaceSpecialItemLater();
}

hex::Sequence Taking::PlaceSpecialItemLater() {
    co_await hex::wait(kSpecialItemDelay);
    placemuslim();
}

void Taking::Update() {
    hex::SceneObject* button = need(jetter);
    if (!button) return;
    // Tested before the days routine, so empty hands hide the button during a catch too.
    if (carriedIndex() < 0) {
        button->setActive(false);
        return;
    }
    // During a catch the days routine has the screen: the button is left as it is. No days routine
    // in the scene means no catch.
    const LesDaysPourPlayer* days = LesDaysPourPlayerr.get();
    if (!days || !days->ok) button->setActive(true);
}

void Taking::Take() {
    hex::Camera* camera = need(cam);
    if (!camera) return;
    const auto hit = interaction::castProbeRay(*camera);
    if (!hit) return;
    const int i = itemOfTag(hit->tag);
    // Both early returns come before the drop, so looking at a wall or a door leaves the carried
    // item in hand.
    if (i < 0) return;

    // The drop must come before the new flag is set, since Jeter throws the first flagged item:
    // carrying the pail (12) and taking the hammer (6), it would otherwise find 6 and throw the
    // hammer.
    if (objectInHand) Jeter();

    hex::SceneObject* held = nullptr;
    if (std::size_t(i) < LesObjectsEnMain.size())
        held = need(LesObjectsEnMain[std::size_t(i)]);
    else
        reportMissing("LesObjectsEnMain");
    if (held) held->setActive(true);
    this->*kItems[i].flag = true;
    objectInHand = held ? held->ref() : hex::Ref<hex::SceneObject>();

    // Each item exists once: at its starting place, in the hand, or as one thrown copy. The copy goes
    // if there is one, and the item at its starting place if it is still there.
    if (hex::SceneObject* copy = world().findByName(kItems[i].copyName)) world().removeNow(*copy);
    if (std::size_t(i) < LesPrefaps.size())
        if (hex::SceneObject* start = LesPrefaps[std::size_t(i)].get()) world().removeNow(*start);
}

void Taking::Jeter() {
    hex::SceneObject* held = objectInHand.get();
    if (!held) return;
    held->setActive(false);
    const int i = carriedIndex();
    // If a use has already cleared the flag, the index is -1: the piece is hidden and no copy is
    // thrown.
    if (i >= 0) {
        this->*kItems[i].flag = false;
        throwCopy(i);
    }
    objectInHand = {};
}

void Taking::throwCopy(int i) {
    const std::size_t at = std::size_t(i);
    if (at >= LesPrefapsRespont.size() || !LesPrefapsRespont[at]) {
        reportMissing("LesPrefapsRespont");
        return;
    }
    hex::Camera* camera = need(cam);
    if (!camera) return;
    const hex::Transform& view = camera->transform();
    hex::SceneObject* copy = world().spawn(LesPrefapsRespont[at], view.position(), view.rotation());
    if (!copy) return;
    // The fuse flies along the carrier's forward, everything else along the view.
    const hex::Vec3 forward = i == 0 ? transform().forward() : view.forward();
    // An impulse makes the speed depend on mass: 2 on a mass of 0.5 gives 4 units a second.
    if (auto* body = copy->get<hex::Rigidbody>()) body->AddImpulse(forward * kThrowImpulse);
}

void Taking::placemuslim() {
    const scriptJustPouDEuBool* flags = need(scriptJustPouDEuBooll);
    // Without the flags object the item counts as not bought and goes to the passage spot.
    const bool bought = flags && flags->TuAsAcheterMusluman;
    hex::Transform* spot = bought ? need(PostionMuslumanDansBlood) : need(PostionMuslumanDansPassment);
    // wasSet tells an entry that was never filled in, which is reported, from one whose object has
    // since been removed, which ends quietly below.
    if (LesPrefaps.size() <= std::size_t(kSpecialItem) || !LesPrefaps[kSpecialItem].wasSet()) {
        reportMissing("LesPrefaps");
        return;
    }
    // Taken within the first seconds: it is gone and stays so.
    hex::SceneObject* item = LesPrefaps[kSpecialItem].get();
    if (!item || !spot) return;
    item->transform().setPosition(spot->position());
    item->transform().setEulerAngles(kSpecialItemTurn);
}
