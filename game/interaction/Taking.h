#pragma once
// The one carried item. Thirteen flags, one per item in a fixed order, say what the player carries; at
// most one is set. Taking an item shows its piece in the hand and removes it from the house (from its
// starting place, or the copy that was thrown); dropping it throws a fresh copy forward from the camera.
// The drop button shows while something is carried. Shortly after the house loads, the special item is
// put at its spot (the easier one when it was bought in the menu).
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/days/LesDaysPourPlayer.h"
#include "game/state/scriptJustPouDEuBool.h"

class Taking : public hex::Behaviour {
    HEX_CLASS(Taking)
  public:
    static constexpr int kItemCount = 13;
    static constexpr int kSpecialItem = 7;
    static constexpr float kThrowImpulse = 2;

    // The carried-item flags, by item index.
    bool TakeFuse = false;
    bool TakeTourneVis = false;
    bool TakeCleEau = false;
    bool TakeCleElectric = false;
    bool TakeCleLavaboo = false;
    bool TakeClePrison = false;
    bool TakeHammer = false;
    bool TakeMusilimun = false;
    bool TakeObjectCare = false;
    bool TakeObjectCercle = false;
    bool TakeObjectTriangle = false;
    bool Takemgas = false;
    bool Takesou = false;

    void Start() override;
    void Update() override;

    // Takes the item the probe ray meets, dropping the carried one first.
    void Take();
    // Drops the carried item: hides it in the hand and throws a copy from the camera.
    void Jeter();
    // Puts the special item at its spot, turned to (50, 60, 40).
    void placemuslim();

    // The first set flag in item order, -1 when nothing is carried.
    int carriedIndex() const;
    // The item whose tag this is (matched exactly, blanks included), -1 for any other tag.
    static int itemOfTag(std::string_view tag);
    // The name a thrown copy of the item carries.
    static std::string_view copyName(int item);

  private:
    hex::Sequence PlaceSpecialItemLater();
    void throwCopy(int item);

    std::vector<hex::Ref<hex::SceneObject>> LesObjectsEnMain;
    std::vector<hex::Template> LesPrefapsRespont;
    hex::Ref<hex::Camera> cam;
    hex::Ref<hex::SceneObject> jetter;
    std::vector<hex::Ref<hex::SceneObject>> LesPrefaps;
    hex::Ref<hex::Transform> PostionMuslumanDansBlood;
    hex::Ref<hex::Transform> PostionMuslumanDansPassment;
    hex::Ref<LesDaysPourPlayer> LesDaysPourPlayerr;
    hex::Ref<hex::SceneObject> objectInHand;
    hex::Ref<scriptJustPouDEuBool> scriptJustPouDEuBooll;
};
