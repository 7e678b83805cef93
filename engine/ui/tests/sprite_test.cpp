/*
 * Checks the built-in icons by their pixels: that the needed names exist, look different and have
 * smooth edges. Sprites are fetched by name and share one copy, and loading an unknown name gives
 * null and an error that lists known ones.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/sprite.h"

using namespace hex;

namespace {

// The share of an icon's pixels that it covers.
float coverage(const ImageData& image) {
    double sum = 0;
    // Pixels are four bytes with the opacity last, so starting at 3 and stepping by 4 reads the
    // opacity alone. A half-clear pixel counts as half covered.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        sum += image.rgba[i];
    return float(sum / (255.0 * double(image.width * image.height)));
}

TEST(Sprites, TheGameIconsExistAndAreDistinct) {
    const std::vector<std::string> needed = {"hand", "drop", "crouch", "stand",        "pause",
                                             "eye",  "fire", "hide",   "home",         "advert",
                                             "play", "coin", "circle", "joystick_base"};
    std::vector<std::vector<std::uint8_t>> seen;
    for (const auto& name : needed) {
        auto sprite = Sprite::named(name);
        ASSERT_NE(sprite, nullptr) << name;
        const ImageData& image = *sprite->image();
        EXPECT_EQ(image.width, 128);
        EXPECT_EQ(image.rgba.size(), 128u * 128u * 4u);
        // Drawn, but not a filled square: a readable shape on a clear ground.
        EXPECT_GT(coverage(image), 0.05f) << name;
        EXPECT_LT(coverage(image), 0.8f) << name;
        // Comparing with the icons already seen covers every pair once.
        for (const auto& other : seen)
            EXPECT_NE(other, image.rgba) << name;
        seen.push_back(image.rgba);
    }
}

TEST(Sprites, OneSharedCopyPerName) {
    // Compares the pointers, not the pixels, so two equal copies would not pass.
    EXPECT_EQ(Sprite::named("eye"), Sprite::named("eye"));
}

TEST(Sprites, AnUnknownNameSaysWhichExist) {
    World world{WorldOptions{.echoLog = false}};
    std::string error;
    EXPECT_EQ(Sprite::loadAsset(world, "hammer", error), nullptr);
    EXPECT_NE(error.find("no sprite named \"hammer\""), std::string::npos);
    EXPECT_NE(error.find("crouch"), std::string::npos);
}

TEST(Sprites, EdgesAreSmooth) {
    // A disc has pixels between clear and solid along its edge.
    const ImageData& disc = *Sprite::named("circle")->image();
    int partial = 0;
    // Bytes strictly between 0 and 255 are edge pixels; a hard-edged disc would have none.
    for (std::size_t i = 3; i < disc.rgba.size(); i += 4)
        partial += disc.rgba[i] > 0 && disc.rgba[i] < 255;
    EXPECT_GT(partial, 100);
}

} // namespace
