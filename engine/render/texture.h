#pragma once
// Textures generated in code from fixed recipes, so every run (and every machine) gets the same
// pixels: "wood", "plaster", "tiles", "concrete", "blood", "metal", "fabric", "wallpaper", "brick",
// and "particle" (a soft round spot for particles and glows).
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/draw_list.h"

namespace hex {

class World;

class Texture {
public:
    static constexpr const char* kAssetKind = "texture";
    // A texture by recipe name, generated once and shared; nullptr and an error for unknown names.
    static std::shared_ptr<Texture> loadAsset(World& world, const std::string& name, std::string& error);
    static std::shared_ptr<Texture> byName(const std::string& name);
    static const std::vector<std::string>& recipeNames();

    const std::string& assetName() const { return image.name; }

    ImageData image;          // RGBA, rows from the bottom up
    bool seeThrough = false;  // some pixels are not fully opaque: drawn with blending
};

// Runs a recipe at a given size (a power of two, so the picture tiles); an empty image for unknown names.
ImageData generateTexture(const std::string& recipe, int size = 256);

} // namespace hex
