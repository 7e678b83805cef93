/*
 * Builds layer masks from names, looking up each layer's number in LayerNames.
 */
#include "engine/physics/layers.h"

#include "engine/core/layer_names.h"

namespace hex {

int LayerMask::layerNumber(const std::string& name) {
    return LayerNames::instance().find(name);
}

LayerMask LayerMask::only(std::initializer_list<std::string> names) {
    LayerMask m{0};
    for (const auto& n : names)
        if (int l = layerNumber(n); l >= 0) m.bits |= 1u << l;
    return m;
}

LayerMask LayerMask::allBut(std::initializer_list<std::string> names) {
    // If no name is known, only() gives zero bits and the result holds every layer.
    return LayerMask{~only(names).bits};
}

} // namespace hex
