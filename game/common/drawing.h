#pragma once
// Switching the drawing of a figure on and off (its mesh renderers and billboards, on its object and on
// everything below it), as the witch does when she is put out of sight and brought back.
#include <vector>

#include "engine/core/world.h"

namespace game {

// The renderers of `root` and of every object below it (hidden ones too when asked).
std::vector<hex::Ref<hex::Component>> renderersBelow(hex::SceneObject& root, bool includeInactive = true);
// Switches every renderer of the list on or off.
void setDrawing(const std::vector<hex::Ref<hex::Component>>& renderers, bool on);

} // namespace game
