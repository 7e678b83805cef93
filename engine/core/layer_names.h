#pragma once
// The names of the collision layers, read from assets/layers.json, and which pairs of them never touch.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hex {

// Layer names (at most 32), read from assets/layers.json; layer 2 is "Ignore Raycast".
class LayerNames {
  public:
    static LayerNames& instance();
    void load(const std::filesystem::path& file);
    int find(const std::string& name) const; // -1 when unknown
    const std::string& name(int layer) const;
    int count() const { return int(names_.size()); }
    // Whether solid colliders of two layers touch: false for the pairs of the file's "ignoreCollisions"
    // list (bodies pass through each other, the character mover is not blocked). Rays and trigger zones
    // are not affected.
    bool collide(int a, int b) const {
        return a < 0 || a >= 32 || b < 0 || b >= 32 || !((ignored_[std::size_t(a)] >> b) & 1u);
    }

  private:
    LayerNames();
    std::vector<std::string> names_;
    std::array<std::uint32_t, 32> ignored_{}; // bit b of entry a: layers a and b never touch
};

} // namespace hex
