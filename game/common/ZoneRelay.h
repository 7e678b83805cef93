#pragma once
// A trigger zone whose events belong to a behaviour on another object. A leaf, a bed or a falling picture
// carries a solid collider of its own (an object keeps one collider of each class), so its zone is an
// object of its own: the zone's object carries a ZoneRelay naming the object of the behaviour, and every
// enter, stay and leave of the zone reaches the behaviours there as if the zone were theirs.
//
//   {"name": "DoorCachette1 zone", "template": "Trigger Zone", "components": [
//       {"class": "BoxCollider", "size": [0.9, 2.0, 0.65]},
//       {"class": "ZoneRelay", "receiver": "@House/Ground floor/Living room/DoorCachette1"}]}
//
// A behaviour that is itself a zone (the safe tunnel, the trip-wire) sits on the zone's object and needs no
// relay. Only active, enabled behaviours of an active receiver hear the events, as on their own object.
#include "engine/core/world.h"
#include "engine/physics/collider.h"

class ZoneRelay : public hex::Behaviour {
    HEX_CLASS(ZoneRelay)
  public:
    hex::Ref<hex::SceneObject> receiver;

    void OnTriggerEnter(hex::Collider& other) override;
    void OnTriggerStay(hex::Collider& other) override;
    void OnTriggerExit(hex::Collider& other) override;

  private:
    template <class Call> void pass(Call&& call);
};
