#pragma once
// The probe ray: what the player looks at, close enough to act on. Taking an item, the look-at probe and
// the use actions all cast this one ray: the camera's ray through the centre pixel of the screen (half
// the width and half the height in pixels, each rounded down), at most 1.7 units long, through
// everything on the layer "IngoreDetect" (zones, trims, the item in hand).
#include <optional>

#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace interaction {

inline constexpr float kProbeReach = 1.7f;

// The ray itself, from the camera's near plane.
hex::Ray probeRay(const hex::Camera& cam);

// The collider the ray hits first, if any within reach.
std::optional<hex::RaycastHit> castProbeRay(const hex::Camera& cam);

} // namespace interaction
