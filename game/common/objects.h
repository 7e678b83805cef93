#pragma once
// Small operations on the scene objects the house's behaviours reference, shared by all of them: showing
// and hiding them, and knowing the player's object by its tag.
//
//   game::hide(*this, JumpScare);            // a field of this behaviour
//   game::show(*this, LesChosePourArrete[7]); // an entry of one of its lists
//   if (game::isPlayer(other)) ...           // in a trigger zone's events
#include <string_view>

#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

// The tag of the player's object, by which zones and sight rays know him.
inline constexpr std::string_view kPlayerTag = "Player";

inline bool isPlayer(const hex::Collider& c) {
    return c.object().tag == kPlayerTag;
}

// Shows or hides the object that a reference of `self` holds. A reference the scene left empty is told
// once, by the field's name, and the step skipped; one whose object has been removed since is skipped
// without a word (a puzzle's piece that is gone).
inline void setShown(const hex::Behaviour& self, const hex::Ref<hex::SceneObject>& o, bool shown) {
    if (hex::SceneObject* p = o.get())
        p->setActive(shown);
    else if (!o.wasSet())
        self.reportMissing(self.fieldName(&o));
}
inline void show(const hex::Behaviour& self, const hex::Ref<hex::SceneObject>& o) {
    setShown(self, o, true);
}
inline void hide(const hex::Behaviour& self, const hex::Ref<hex::SceneObject>& o) {
    setShown(self, o, false);
}

} // namespace game
