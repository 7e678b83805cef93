// Procedural textures and primitive meshes.
#include <set>

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

using namespace hex;

namespace {
// Sums in byte units (0..255) and scales to 0..1 at the end; alpha is left out. The image must
// have pixels, as an empty one would divide zero by zero.
Color averageColour(const ImageData& img) {
    Vec3 sum{0};
    for (std::size_t i = 0; i < img.rgba.size(); i += 4)
        sum += Vec3(img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]);
    const Vec3 mean = sum / float(img.rgba.size() / 4) / 255.0f;
    return Color{mean.x, mean.y, mean.z, 1};
}
} // namespace

// The set holds whole pixel buffers, so an insert that adds nothing means two recipes gave
// identical pictures.
TEST(TextureTest, RecipesAreRepeatableAndDistinct) {
    std::set<std::vector<std::uint8_t>> seen;
    for (const std::string& name : Texture::recipeNames()) {
        const ImageData a = generateTexture(name, 64), b = generateTexture(name, 64);
        ASSERT_EQ(a.rgba.size(), 64u * 64u * 4u) << name;
        EXPECT_EQ(a.rgba, b.rgba) << name << " differs between runs";
        EXPECT_TRUE(seen.insert(a.rgba).second) << name << " looks like another recipe";
    }
    EXPECT_TRUE(generateTexture("marble").rgba.empty());
}

TEST(TextureTest, RecipesLookLikeWhatTheyAreNamed) {
    const Color wood = averageColour(generateTexture("wood", 64));
    EXPECT_GT(wood.r, wood.b); // brown
    const Color plaster = averageColour(generateTexture("plaster", 64));
    EXPECT_GT(plaster.g, 0.6f);                          // pale
    // Asking for seeThrough() makes the pixels, here at the default size rather than 64.
    EXPECT_TRUE(Texture::byName("blood")->seeThrough()); // splashes over a clear ground
    EXPECT_FALSE(Texture::byName("concrete")->seeThrough());
}

TEST(MeshTest, PrimitivesAreUnitSizedAroundTheirOrigin) {
    struct Case {
        const char* name;
        Vec3 halfExtent;
    };
    // Half extents: the plane is 10 by 10 and flat in y, and the cylinder and capsule are 2 tall.
    for (const Case& c : {Case{"box", {0.5f, 0.5f, 0.5f}}, Case{"plane", {5, 0, 5}},
                          Case{"quad", {0.5f, 0.5f, 0}}, Case{"sphere", {0.5f, 0.5f, 0.5f}},
                          Case{"cylinder", {0.5f, 1, 0.5f}}, Case{"capsule", {0.5f, 1, 0.5f}}}) {
        auto m = Mesh::primitive(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        // The bounds start inside out, so the first vertex replaces both.
        Vec3 lo{1e9f}, hi{-1e9f};
        for (const Vertex& v : m->vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-3) << c.name;
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(hi[i], c.halfExtent[i], 1e-4) << c.name << " axis " << i;
            EXPECT_NEAR(lo[i], -c.halfExtent[i], 1e-4) << c.name << " axis " << i;
        }
        // An index past the vertices would read outside the buffer when drawn, so the first bad
        // one ends the test.
        for (unsigned index : m->indices)
            ASSERT_LT(index, m->vertices.size()) << c.name;
        EXPECT_EQ(m->indices.size() % 3, 0u);
    }
    // Six faces of two triangles each.
    EXPECT_EQ(Mesh::primitive("box")->triangleCount(), 12u);
    EXPECT_EQ(Mesh::primitive("teapot"), nullptr);
}

TEST(FontTest, MeasuresAndLaysOutTextWithoutAWindow) {
    std::string error;
    const FontAtlas* font = FontAtlas::shared(&error);
    ASSERT_NE(font, nullptr) << error;
    const Vec2 small = font->measure("You need a Fuse", 20), large = font->measure("You need a Fuse", 40);
    EXPECT_NEAR(large.x, small.x * 2, 1);
    // The line break has to add height: one line alone would measure the same as small.
    EXPECT_GT(font->measure("3 am\n2 am", 20).y, small.y * 1.5f);
    // Centred in a box, right-aligned ends at its edge; accents and unknown characters still draw.
    const Rect box{100, 100, 400, 50};
    const auto centred = font->layout("Le joueur se relève", 24, box, TextAlign::Center);
    ASSERT_FALSE(centred.empty());
    // The outer edges of the first and last glyphs give the line's real extent. Their middle
    // should be the box's, 100 + 400 / 2 = 300; right-aligned text should end at 100 + 400 = 500.
    const float left = centred.front().screen.x, right = centred.back().screen.x + centred.back().screen.w;
    EXPECT_NEAR((left + right) / 2, 300, 3);
    const auto rightAligned = font->layout("end", 24, box, TextAlign::Right);
    EXPECT_NEAR(rightAligned.back().screen.x + rightAligned.back().screen.w, 500, 3);
    // Three bytes form one code point, so one glyph is expected, not three.
    EXPECT_EQ(font->layout("\xE2\x98\x83", 24, box, TextAlign::Left).size(), 1u); // a snowman reads as '?'
}

TEST(FontTest, Utf8DecodingSurvivesBrokenInput) {
    // The bytes C3 A9 carry the bits 3 and 0x29: 3 * 64 + 0x29 = 0xe9.
    EXPECT_EQ(decodeUtf8("é"), (std::vector<unsigned>{0xe9}));
    EXPECT_EQ(decodeUtf8("a\xC3"), (std::vector<unsigned>{'a', '?'}));       // cut short
    // The broken lead byte gives one '?' and uses up only itself, so the '(' after it is kept.
    EXPECT_EQ(decodeUtf8("\xC3(x"), (std::vector<unsigned>{'?', '(', 'x'})); // bad continuation
}
