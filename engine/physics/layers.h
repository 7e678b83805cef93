#pragma once
// Layer masks for physics queries. Layers are named in assets/layers.json (at most 32); a mask has one
// bit per layer.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace hex {

struct LayerMask {
    std::uint32_t bits = ~0u;

    static constexpr int kIgnoreRaycast = 2;

    // Every layer but "Ignore Raycast": what queries use when they name no mask.
    static LayerMask defaultLayers() { return LayerMask{~(1u << kIgnoreRaycast)}; }
    static LayerMask everything() { return LayerMask{~0u}; }
    // Only the named layers; unknown names are skipped.
    static LayerMask only(std::initializer_list<std::string> names);
    // Every layer but the named ones; unknown names are skipped.
    static LayerMask allBut(std::initializer_list<std::string> names);
    // The number of a layer by name, -1 when the project has no such layer.
    static int layerNumber(const std::string& name);

    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

} // namespace hex
