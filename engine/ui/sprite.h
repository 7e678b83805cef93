#pragma once
// Sprites: pictures for the interface, by name. The game's icons are drawn here in code (white on
// transparent, so an Image's colour tints them); scene files name them: "sprite": "hand".
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/draw_list.h"

namespace hex {

class World;

class Sprite {
public:
    static constexpr const char* kAssetKind = "sprite";

    Sprite(std::string name, std::shared_ptr<const ImageData> image) : name_(std::move(name)), image_(std::move(image)) {}

    // A sprite by name (one shared copy each); nullptr for an unknown name.
    static std::shared_ptr<Sprite> named(const std::string& name);
    // The names that exist: "hand", "drop", "crouch", "stand", ...
    static const std::vector<std::string>& names();
    // For scene files: the sprite, or nullptr with an error naming the known sprites.
    static std::shared_ptr<Sprite> loadAsset(World& world, const std::string& name, std::string& error);

    const std::string& assetName() const { return name_; }
    const std::shared_ptr<const ImageData>& image() const { return image_; }
    float aspect() const { return image_ && image_->height > 0 ? float(image_->width) / float(image_->height) : 1.0f; }

private:
    std::string name_;
    std::shared_ptr<const ImageData> image_;
};

// Draws an icon by name at a size (pixels, square); nullptr for an unknown name.
std::shared_ptr<ImageData> drawIcon(const std::string& name, int size = 128);

} // namespace hex
