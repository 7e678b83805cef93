#pragma once
// Rooms that ring: a reverb zone is a box of the world (centred on its object, `size` along the world's
// axes) with the reverb of a kind of room. While the listener stands in a zone, the sounds placed in the
// world (sources with a spatialBlend of 0.5 or more) are heard with that room's reverb; outside every zone
// they are heard dry. Where zones overlap, the listener's zone is kept while he stays inside it, else the
// smallest zone round him is taken (so a doorway between two zones does not flick between them).
//
// The reverb is OpenAL Soft's EFX reverb with the presets of <AL/efx-presets.h>; a device without EFX
// (and a run without a device) plays everything dry, and the zones are still told (Audio::reverbNow()).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace hex {

// The kinds of room, each an EFX reverb preset.
enum class ReverbKind {
    Dry,    // no reverb (the open air)
    Room,   // a small furnished room (ROOM)
    Hall,   // a long hall or a stair well (HALLWAY)
    Tiled,  // a bathroom, a kitchen: hard, bright walls (BATHROOM)
    Stone,  // a cellar of bare concrete or stone (STONEROOM)
    Tunnel, // a narrow tunnel or pipe (SEWERPIPE)
};

class ReverbZone : public Component {
    HEX_CLASS(ReverbZone)
  public:
    Vec3 size{4, 3, 4};
    ReverbKind kind = ReverbKind::Room;

    bool contains(const Vec3& point) const;
    float volume() const { return size.x * size.y * size.z; }

    void onEnable() override;
    void onDisable() override;
};

} // namespace hex

HEX_ENUM_NAMES(hex::ReverbKind, {hex::ReverbKind::Dry, "dry"}, {hex::ReverbKind::Room, "room"},
               {hex::ReverbKind::Hall, "hall"}, {hex::ReverbKind::Tiled, "tiled"},
               {hex::ReverbKind::Stone, "stone"}, {hex::ReverbKind::Tunnel, "tunnel"})
