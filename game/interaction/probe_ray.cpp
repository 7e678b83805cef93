#include "game/interaction/probe_ray.h"

#include "engine/core/world.h"

namespace interaction {

hex::Ray probeRay(const hex::Camera& cam) {
    const hex::Screen& screen = cam.world().screen();
    // Whole pixels: an odd width or height puts the point half a pixel off the exact middle.
    const hex::Vec2 centre(float(screen.width / 2), float(screen.height / 2));
    return cam.screenPointToRay(centre);
}

std::optional<hex::RaycastHit> castProbeRay(const hex::Camera& cam) {
    return hex::Physics::of(cam.world())
        .raycast(probeRay(cam), kProbeReach, hex::LayerMask::allBut({"IngoreDetect"}));
}

} // namespace interaction
