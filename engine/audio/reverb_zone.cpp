/*
 * Ties each enabled reverb zone to its world's Audio system, which holds it from onEnable to
 * onDisable, and tests whether a point lies in its box.
 */
#include "engine/audio/reverb_zone.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/object.h"

namespace hex {

HEX_DESCRIBE(ReverbZone) {
    c.field("size", &ReverbZone::size);
    c.field("kind", &ReverbZone::kind);
}

bool ReverbZone::contains(const Vec3& point) const {
    const Vec3 d = point - transform().position();
    // Faces count as inside: with size.x 4, an offset of exactly 2 passes.
    return std::abs(d.x) <= size.x / 2 && std::abs(d.y) <= size.y / 2 && std::abs(d.z) <= size.z / 2;
}

void ReverbZone::onEnable() {
    world().system<Audio>().addZone(*this);
}

void ReverbZone::onDisable() {
    if (auto* audio = world().findSystem<Audio>()) audio->removeZone(*this);
}

} // namespace hex
