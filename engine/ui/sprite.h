#pragma once
// Sprites: pictures for the interface, by name. The game's icons are drawn here in code (white on
// transparent, so an Image's colour tints them); scene files name them: "sprite": "hand".
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/draw_list.h"

namespace hex {

class World;

// A sprite of the game's icons draws its pixels when first asked for them (the first time it is drawn),
// so a run that shows no interface never pays for them.
class Sprite {
  public:
    static constexpr const char* kAssetKind = "sprite";

    Sprite(std::string name, std::shared_ptr<const ImageData> image)
        : name_(std::move(name)), image_(std::move(image)) {}
    // One of the game's icons by name, drawn when first needed.
    explicit Sprite(std::string iconName) : name_(std::move(iconName)), drawLater_(true) {}

    // A sprite by name (one shared copy each); nullptr for an unknown name.
    static std::shared_ptr<Sprite> named(const std::string& name);
    // The names that exist: "hand", "drop", "crouch", "stand", ...
    static const std::vector<std::string>& names();
    // For scene files: the sprite, or nullptr with an error naming the known sprites.
    static std::shared_ptr<Sprite> loadAsset(World& world, const std::string& name, std::string& error);

    const std::string& assetName() const { return name_; }
    const std::shared_ptr<const ImageData>& image() const;
    float aspect() const {
        const auto& i = image();
        return i && i->height > 0 ? float(i->width) / float(i->height) : 1.0f;
    }

  private:
    std::string name_;
    mutable std::shared_ptr<const ImageData> image_;
    mutable bool drawLater_ = false;
};

// Draws an icon by name at a size (pixels, square); nullptr for an unknown name.
std::shared_ptr<ImageData> drawIcon(const std::string& name, int size = 128);

} // namespace hex
