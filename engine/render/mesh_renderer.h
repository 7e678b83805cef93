#pragma once
// Drawn things. A MeshRenderer draws a mesh with its object's transform and its own material settings:
// colour (with opacity: below 1 it is blended over what is behind), an optional texture repeated
// `tiling` times, and an emission colour added on top of the lighting for things that glow.
// A Billboard is a flat picture that always faces the camera (glints, halos).
// Both keep their settings without any window; switching `enabled` off hides them.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace hex {

class MeshRenderer : public Component {
    HEX_CLASS(MeshRenderer)
  public:
    std::shared_ptr<Mesh> mesh; // "box", "plane", "quad", "sphere", "cylinder", "capsule"
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture; // a texture recipe: "wood", "plaster", ...
    Vec2 tiling{1, 1};
    Color emission{0, 0, 0, 1}; // added on top of the lighting (glowing things); fog still covers it
    bool unlit = false;         // colour and texture as they are, ignoring lights

    // Drawn after the solid things, blended over what is behind.
    bool transparent() const { return color.a < 0.999f || (texture && texture->seeThrough()); }

    void onEnable() override;
    void onDisable() override;
};

class Billboard : public Component {
    HEX_CLASS(Billboard)
  public:
    Vec2 size{1, 1}; // world units, scaled by the object's scale
    Color color{1, 1, 1, 1};
    std::shared_ptr<Texture> texture; // default: the soft round "particle" spot
    bool additive = true;             // light added to what is behind (glows), else blended

    void onEnable() override;
    void onDisable() override;
};

} // namespace hex
