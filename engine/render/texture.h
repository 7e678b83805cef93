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

// The pixels are generated when first asked for (the renderer's upload), so a run that never draws, such
// as a headless one, never pays for them.
class Texture {
  public:
    static constexpr const char* kAssetKind = "texture";
    // A texture by recipe name, shared; nullptr and an error for unknown names.
    static std::shared_ptr<Texture> loadAsset(World& world, const std::string& name, std::string& error);
    static std::shared_ptr<Texture> byName(const std::string& name);
    static const std::vector<std::string>& recipeNames();

    explicit Texture(std::string recipe) : name_(std::move(recipe)) {}
    const std::string& assetName() const { return name_; }

    // RGBA, rows from the bottom up.
    const ImageData& image() const;
    // Some pixels are not fully opaque: drawn with blending.
    bool seeThrough() const;
    // Have the pixels been made?
    bool ready() const { return generated_; }
    // Makes the pixels of several textures at once, side by side on the processor's cores (the renderer
    // does so for those a picture is about to need, rather than one after the other as each is drawn).
    static void prepare(const std::vector<const Texture*>& textures);

  private:
    void generate() const;
    std::string name_;
    mutable ImageData image_;
    mutable bool generated_ = false;
    mutable bool seeThrough_ = false;
};

// Runs a recipe at a given size (a power of two, so the picture tiles); an empty image for unknown names.
ImageData generateTexture(const std::string& recipe, int size = 256);

} // namespace hex
