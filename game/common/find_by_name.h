#pragma once
// Scene objects that the house's behaviours find by name ("Player"). A find by name skips hidden objects,
// and the intro keeps the player's object hidden for its first seconds, so whether the object is found
// before the first frame depends on the order of the set-ups. A behaviour that needs it therefore keeps
// the found object in a handle and, while that handle is none, looks again on each later frame and skips
// the step that needs it (one find per frame until found, none afterwards).
//
//   void Update() override {
//       hex::SceneObject* p = game::lookUp(world(), player, "Player");
//       if (!p) return;
//       ...
//   }
#include <string_view>

#include "engine/core/world.h"

namespace game {

// The object held in `found`, or else the first active object named `name` (kept in `found`), or nullptr.
inline hex::SceneObject* lookUp(hex::World& world, hex::Ref<hex::SceneObject>& found, std::string_view name) {
    if (hex::SceneObject* o = found.get()) return o;
    hex::SceneObject* o = world.findByName(name);
    if (o) found = o->ref();
    return o;
}

inline constexpr std::string_view kPlayerName = "Player";

} // namespace game
