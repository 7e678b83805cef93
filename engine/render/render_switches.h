#pragma once
// The renderer's switches that a windowed run takes from its environment, read in one place by the game
// and by the windowed benchmarks: HEXHOUSE_ANTIALIAS=0 switches the smoothing of edges off,
// HEXHOUSE_SHADOWS=0 the lamps' shadows (both on otherwise).
#include <cstdlib>
#include <string_view>

#include "engine/render/renderer.h"

namespace hex {

inline void applyRenderSwitches(Renderer& renderer) {
    auto off = [](const char* name) {
        const char* env = std::getenv(name);
        return env && std::string_view(env) == "0";
    };
    if (off("HEXHOUSE_ANTIALIAS")) renderer.setAntialiasing(false);
    if (off("HEXHOUSE_SHADOWS")) renderer.setShadows(false);
}

} // namespace hex
