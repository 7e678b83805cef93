/*
 * Computes pictures as functions of texture coordinates: a recipe turns a u, v pair into a colour
 * and an opacity, with hashed noise on fixed seeds for variation. generateTexture looks the recipe
 * up by name, runs it for each pixel and rounds the result to RGBA bytes. Texture puts a lazy
 * cache over that: byName hands out one shared object per name, and whichever of image(),
 * seeThrough() or prepare() first needs the pixels has generate() make them. prepare() can do this
 * on several threads because the recipes keep no state and share just a constant table.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <thread>

#include "engine/core/math.h"

namespace hex {

namespace {

// Value noise that tiles over `period` cells: a hashed lattice smoothly interpolated.
float hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, where int would be undefined, so the pattern is the
    // same on each machine.
    std::uint32_t h =
        std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, as many as a float holds exactly; the result runs from 0 to 1, both included.
    return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

// Flat at 0 and 1, so neighbouring noise cells meet without a visible crease; 0.25 gives 0.156.
float smooth(float t) {
    return t * t * (3 - 2 * t);
}

float valueNoise(float x, float y, int period, int seed) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = smooth(x - float(x0)), fy = smooth(y - float(y0));
    auto at = [&](int i, int j) {
        // Wraps lattice points into 0..period-1, negatives too: with period 4, 4 becomes 0 and -1
        // becomes 3. The last cell thus blends back into the first, which makes the noise tile.
        // The period must not be zero.
        return hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Fractal noise in 0..1 at texture coordinates u, v in 0..1 (tiles at the edges).
float fractalNoise(float u, float v, int baseCells, int octaves, int seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has its own seed, so the layers don't repeat one lattice at different
        // scales.
        sum += amplitude * valueNoise(u * float(cells), v * float(cells), cells, seed + o);
        total += amplitude;
        amplitude *= 0.5f;
        // Doubling keeps a whole number of cells across the texture, which the tiling needs.
        cells *= 2;
    }
    // Dividing by the summed weights restores 0..1: three octaves add up to 0.5 + 0.25 + 0.125 =
    // 0.875.
    return sum / total;
}

Vec3 mix(Vec3 a, Vec3 b, float t) {
    // The clamp lets recipes pass a t outside 0..1, as the stains do: below their threshold t is
    // negative and the colour stays a.
    return a + (b - a) * math::clamp01(t);
}

// One recipe: colour (rgb 0..1) and opacity at texture coordinates u, v.
struct Texel {
    Vec3 rgb;
    float alpha = 1;
};
using Recipe = std::function<Texel(float u, float v)>;

Texel wood(float u, float v) {
    // Planks along u, each with its own shade; rings bent by noise.
    const float plank = std::floor(v * 4);
    // Four planks: v = 0.6 gives 2.4, so plank 2 at 0.4 of its width.
    const float inPlank = v * 4 - plank;
    const float warp = fractalNoise(u, v, 4, 3, 11) * 6;
    // The factors of 2 cancel, leaving a half turn per unit: 10 units make five rings per plank.
    // The plank number shifts the phase, so rings don't line up across a gap.
    const float rings = 0.5f + 0.5f * math::sin((inPlank * 10 + warp + plank * 3.1f) * 2 * math::kPi / 2);
    // Scaling v by 8 squeezes the noise across the planks, leaving streaks along u. A whole factor
    // keeps the edges matching.
    const float grain = fractalNoise(u * 1, v * 8, 16, 2, 12);
    Vec3 c = mix(Vec3(0.33f, 0.19f, 0.09f), Vec3(0.55f, 0.35f, 0.18f), rings * 0.6f + grain * 0.4f);
    c *= 0.85f + 0.3f * hash(int(plank), 0, 13);
    if (inPlank < 0.03f || inPlank > 0.97f) c *= 0.45f; // gaps between planks
    return {c};
}

Texel plaster(float u, float v) {
    const float n = fractalNoise(u, v, 8, 5, 21);
    const float stain = fractalNoise(u, v, 2, 3, 22);
    Vec3 c = mix(Vec3(0.72f, 0.69f, 0.62f), Vec3(0.86f, 0.84f, 0.78f), n);
    // Stains begin where the noise passes 0.6 and reach at most (1 - 0.6) * 2 = 0.8 of the stain
    // colour.
    c = mix(c, Vec3(0.55f, 0.5f, 0.4f), (stain - 0.6f) * 2);
    return {c};
}

Texel tiles(float u, float v) {
    const float cells = 4;
    const float fu = u * cells - std::floor(u * cells), fv = v * cells - std::floor(v * cells);
    const bool grout = fu < 0.04f || fu > 0.96f || fv < 0.04f || fv > 0.96f;
    if (grout) return {Vec3(0.45f, 0.44f, 0.42f) * (0.8f + 0.2f * fractalNoise(u, v, 32, 1, 31))};
    // Hashing the tile's column and row gives one tone to the whole tile.
    const float tone = hash(int(u * cells), int(v * cells), 32);
    Vec3 c = mix(Vec3(0.78f, 0.80f, 0.80f), Vec3(0.9f, 0.92f, 0.9f), tone);
    return {c * (0.95f + 0.05f * fractalNoise(u, v, 16, 2, 33))};
}

Texel concrete(float u, float v) {
    const float n = fractalNoise(u, v, 8, 6, 41);
    // About 1.5% of the cells in a 256 by 256 grid become pits, darkened to 60%.
    const float pits = hash(int(u * 256), int(v * 256), 42) > 0.985f ? 0.6f : 1.0f;
    return {mix(Vec3(0.38f, 0.38f, 0.37f), Vec3(0.58f, 0.57f, 0.55f), n) * pits};
}

Texel blood(float u, float v) {
    // Dark red splashes on a clear ground: use it over other surfaces with blending.
    const float n = fractalNoise(u, v, 4, 5, 51);
    const float drip = fractalNoise(u * 0.5f, v * 4, 8, 2, 52);
    // Clear up to a sum of 0.55 and opaque from 0.75, with a short soft edge between.
    const float amount = math::clamp01((n + drip * 0.3f - 0.55f) * 5);
    return {mix(Vec3(0.35f, 0.0f, 0.0f), Vec3(0.55f, 0.02f, 0.02f), n), amount};
}

Texel metal(float u, float v) {
    const float brushed = fractalNoise(u * 1, v * 16, 32, 2, 61);
    const float rust = math::clamp01((fractalNoise(u, v, 4, 4, 62) - 0.62f) * 4);
    return {mix(Vec3(0.52f, 0.53f, 0.55f) * (0.85f + 0.25f * brushed), Vec3(0.42f, 0.2f, 0.08f), rust)};
}

Texel fabric(float u, float v) {
    const float threadsU = 0.5f + 0.5f * math::sin(u * 2 * math::kPi * 64);
    const float threadsV = 0.5f + 0.5f * math::sin(v * 2 * math::kPi * 64);
    // A checkerboard of 64 by 64 cells alternates the two thread directions, giving the
    // over-and-under look.
    const float weave = (int(u * 64) + int(v * 64)) % 2 ? threadsU : threadsV;
    const float n = fractalNoise(u, v, 4, 3, 71);
    return {mix(Vec3(0.25f, 0.12f, 0.12f), Vec3(0.45f, 0.22f, 0.2f), weave * 0.5f + n * 0.5f)};
}

Texel wallpaper(float u, float v) {
    // Vertical stripes with a small diamond pattern, faded and stained.
    const float stripe = std::fmod(u * 8, 1.0f) < 0.5f ? 1.0f : 0.9f;
    // Distances from the middle of a cell, eight cells each way; bounding their sum, not each
    // alone, makes the shape a diamond.
    const float du = std::fabs(std::fmod(u * 8, 1.0f) - 0.5f), dv = std::fabs(std::fmod(v * 8, 1.0f) - 0.5f);
    const float diamond = du + dv < 0.18f ? 0.8f : 1.0f;
    const float stain = fractalNoise(u, v, 2, 4, 81);
    Vec3 c = Vec3(0.55f, 0.52f, 0.38f) * stripe * diamond;
    return {mix(c, Vec3(0.35f, 0.3f, 0.2f), (stain - 0.55f) * 2)};
}

Texel brick(float u, float v) {
    const float rows = 8, cols = 4;
    const float row = std::floor(v * rows);
    // Odd rows move by half a brick.
    const float shifted = u * cols + (int(row) % 2 ? 0.5f : 0.0f);
    const float fu = shifted - std::floor(shifted), fv = v * rows - row;
    // Mortar is drawn on just two sides of a brick; its neighbours' mortar closes the other two.
    if (fu < 0.04f || fv < 0.08f)
        return {Vec3(0.6f, 0.58f, 0.55f) * (0.8f + 0.2f * fractalNoise(u, v, 32, 1, 91))};
    // The modulo joins a brick cut by the texture's edge: in an odd row, u near 1 falls in brick
    // 4, which becomes 0, the brick at u = 0, so both halves share a tone.
    const float tone = hash(int(std::floor(shifted)) % int(cols), int(row), 92);
    return {mix(Vec3(0.45f, 0.16f, 0.1f), Vec3(0.62f, 0.28f, 0.18f),
                tone * 0.7f + fractalNoise(u, v, 16, 3, 93) * 0.3f)};
}

Texel particle(float u, float v) {
    const float d = glm::length(Vec2(u - 0.5f, v - 0.5f)) * 2;
    // Opacity reaches zero at the edge midpoints, and the clamp keeps the corners clear. Squaring
    // softens the rim: halfway out it is 0.25.
    const float a = math::clamp01(1 - d);
    return {Vec3(1), a * a};
}

const std::map<std::string, Recipe>& recipes() {
    // Built once on first use and only read afterwards, so worker threads can look recipes up
    // without a lock. The map's order also makes recipeNames() alphabetical.
    static const std::map<std::string, Recipe> all{
        {"wood", wood},   {"plaster", plaster},   {"tiles", tiles},   {"concrete", concrete},
        {"blood", blood}, {"metal", metal},       {"fabric", fabric}, {"wallpaper", wallpaper},
        {"brick", brick}, {"particle", particle},
    };
    return all;
}

std::uint8_t toByte(float x) {
    // Clamps first, since shading can push a channel past 1, then rounds to nearest: 0.5 becomes
    // 128.
    return std::uint8_t(std::lround(math::clamp01(x) * 255));
}

} // namespace

ImageData generateTexture(const std::string& recipe, int size) {
    ImageData image;
    image.name = recipe;
    auto it = recipes().find(recipe);
    // The caller gets an image with its name but no pixels, so empty rgba is the sign of failure.
    if (it == recipes().end() || size <= 0) return image;
    image.width = image.height = size;
    image.rgba.resize(std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres: at size 4, u runs 0.125, 0.375, 0.625, 0.875, so the first
            // and last columns don't repeat the same point when tiled.
            const Texel t = it->second((float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size));
            std::uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            p[0] = toByte(t.rgb.x);
            p[1] = toByte(t.rgb.y);
            p[2] = toByte(t.rgb.z);
            p[3] = toByte(t.alpha);
        }
    return image;
}

const std::vector<std::string>& Texture::recipeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, recipe] : recipes())
            n.push_back(name);
        return n;
    }();
    return names;
}

std::shared_ptr<Texture> Texture::byName(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Texture>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    // Checked before anything is stored, so unknown names don't fill the cache.
    if (!recipes().count(name)) return nullptr;
    auto t = std::make_shared<Texture>(name);
    // The cache keeps its own reference, so a texture and its pixels stay for the life of the
    // process.
    made[name] = t;
    return t;
}

// Const because it only fills the mutable cache. An unknown recipe leaves an empty image that
// counts as opaque and is not tried again.
void Texture::generate() const {
    generated_ = true;
    image_ = generateTexture(name_);
    // Looks at alpha bytes only, and one below 255 settles it.
    for (std::size_t i = 3; i < image_.rgba.size(); i += 4)
        if (image_.rgba[i] < 255) {
            seeThrough_ = true;
            break;
        }
}

void Texture::prepare(const std::vector<const Texture*>& textures) {
    // One core (a browser's page without cross-origin isolation, where a thread cannot even start): the
    // textures in turn, the same pictures.
    if (std::thread::hardware_concurrency() <= 1) {
        for (const Texture* t : textures)
            if (t && !t->generated_) t->generate();
        return;
    }
    std::vector<std::thread> workers;
    // One thread per texture still to be made; null entries are skipped. List a texture once, as
    // its worker writes to it without a lock.
    for (const Texture* t : textures)
        if (t && !t->generated_) workers.emplace_back([t] { t->generate(); });
    // Joining makes the pixels ready for the caller, and a thread destroyed unjoined would end the
    // program.
    for (std::thread& w : workers)
        w.join();
}

const ImageData& Texture::image() const {
    if (!generated_) generate();
    return image_;
}

bool Texture::seeThrough() const {
    // The flag is found by scanning the pixels, so they must exist first.
    if (!generated_) generate();
    return seeThrough_;
}

std::shared_ptr<Texture> Texture::loadAsset(World&, const std::string& name, std::string& error) {
    // On success error is left untouched.
    if (auto t = byName(name)) return t;
    std::string all;
    for (const auto& n : recipeNames())
        all += (all.empty() ? "" : ", ") + n;
    error = "no texture named \"" + name + "\" (textures: " + all + ")";
    return nullptr;
}

} // namespace hex
