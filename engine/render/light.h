#pragma once
// Lights: point lights shine all around up to their range; spot lights shine along the object's
// forward direction within a cone; directional lights (moonlight) light everything from one direction.
// A point or spot light with `shadows` on casts the shadows of the shadow casters (a few things, such as
// the witch, marked with a ShadowCaster): the two such lights that light the casters most do, each frame.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace hex {

enum class LightType { Point, Spot, Directional };
// How a point or spot light weakens with distance: `inverseSquare`, a bulb's (half its strength one unit
// away, nothing at its range); `even`, about the same strength until near its range (a glow round
// something, the little a player makes out round himself in the dark).
enum class LightFalloff { InverseSquare, Even };

class Light : public Component {
    HEX_CLASS(Light)
  public:
    LightType type = LightType::Point;
    Color color{1, 0.92f, 0.8f, 1};
    float intensity = 1;
    float range = 10;     // world units; nothing is lit beyond it (point and spot)
    float spotAngle = 30; // full cone angle in degrees (spot)
    LightFalloff falloff = LightFalloff::InverseSquare;
    bool shadows = false; // casts the shadow casters' shadows (point and spot)

    void onEnable() override;
    void onDisable() override;
};

// The meshes of this object and of everything under it cast shadows from the lights with `shadows` on.
// Meant for a few moving things (each is drawn again from each shadowing lamp); the walls cast none.
class ShadowCaster : public Component {
    HEX_CLASS(ShadowCaster)
  public:
    void onEnable() override;
    void onDisable() override;
};

} // namespace hex

HEX_ENUM_NAMES(hex::LightType, {hex::LightType::Point, "point"}, {hex::LightType::Spot, "spot"},
               {hex::LightType::Directional, "directional"})
HEX_ENUM_NAMES(hex::LightFalloff, {hex::LightFalloff::InverseSquare, "inverseSquare"},
               {hex::LightFalloff::Even, "even"})
