#pragma once
// Lights: point lights shine all around up to their range; spot lights shine along the object's
// forward direction within a cone; directional lights (moonlight) light everything from one direction.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace hex {

enum class LightType { Point, Spot, Directional };

class Light : public Component {
    HEX_CLASS(Light)
public:
    LightType type = LightType::Point;
    Color color{1, 0.92f, 0.8f, 1};
    float intensity = 1;
    float range = 10;      // world units; nothing is lit beyond it (point and spot)
    float spotAngle = 30;  // full cone angle in degrees (spot)

    void onEnable() override;
    void onDisable() override;
};

} // namespace hex

HEX_ENUM_NAMES(hex::LightType, {hex::LightType::Point, "point"}, {hex::LightType::Spot, "spot"},
               {hex::LightType::Directional, "directional"})
