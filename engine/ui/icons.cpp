// The interface's icons, drawn in code as signed distance shapes (negative inside) on a unit square with
// y up, then turned into antialiased white pixels whose alpha is the coverage.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/world.h"
#include "engine/ui/sprite.h"

namespace hex {

namespace {

using Shape = std::function<float(Vec2)>;

// Gives -r at the centre, 0 on the edge and the plain distance beyond it.
float circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

// A thick line with round ends.
float capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    // h is how far along a to b the nearest point lies, from 0 to 1. The clamp holds it at the
    // ends, which makes them round. The points a and b must differ, since their squared distance
    // is the divisor.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// A box from `lo` to `hi` with rounded corners of radius r.
float box(Vec2 p, Vec2 lo, Vec2 hi, float r = 0) {
    // The half size is shrunk by r and the last line's "- r" grows it back, so rounding leaves the
    // outer size at lo to hi. A box 0.15 wide with r = 0.04 has a half width of 0.075 - 0.04 =
    // 0.035 here. Keep r within half the shorter side.
    const Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f - Vec2(r);
    const Vec2 q = glm::abs(p - c) - half;
    // The first term is the distance outside the shrunken box and the second the negative depth
    // inside it; at least one of them is zero.
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A triangle, corners in any order.
float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Gives the squared distance to the nearest point of the edge, and a cross product whose sign
    // tells on which side of the edge p lies.
    auto edge = [](Vec2 p, Vec2 a, Vec2 b) {
        const Vec2 e = b - a, w = p - a;
        const Vec2 d = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        return std::pair{glm::dot(d, d), e.x * w.y - e.y * w.x};
    };
    const auto [d0, s0] = edge(p, a, b);
    const auto [d1, s1] = edge(p, b, c);
    const auto [d2, s2] = edge(p, c, a);
    // Comparing squares lets one root do for all three edges.
    const float dist = std::sqrt(std::min({d0, d1, d2}));
    // Inside means on the same side of all three edges. Both signs are accepted because the
    // corners may run clockwise or anticlockwise.
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -dist : dist;
}

// The union of two shapes: a point is inside when either distance is negative.
float join(float a, float b) {
    return std::min(a, b);
}
// Shape a with b taken out. Negating b swaps its inside and outside, and max keeps what is inside
// both.
float cut(float a, float b) {
    return std::max(a, -b);
}
float ring(float d, float thickness) {
    return std::fabs(d) - thickness * 0.5f;
}

float eye(Vec2 p) {
    // The lens is the overlap of two large circles centred below and above the picture. At the
    // middle each gives 0.45 - 0.62 = -0.17, so it reaches from y = 0.33 to 0.67.
    const float lens = std::max(circle(p, {0.5f, 0.05f}, 0.62f), circle(p, {0.5f, 0.95f}, 0.62f));
    const float iris = cut(circle(p, {0.5f, 0.5f}, 0.13f), circle(p, {0.5f, 0.5f}, 0.05f));
    // The hole of radius 0.19 is taller than the lens, so it parts the white into two corners; the
    // iris, 0.13 in radius, then sits in it with a clear gap around.
    return join(cut(lens, circle(p, {0.5f, 0.5f}, 0.19f)), iris);
}

// The limbs start at points on the trunk's line, so the joined parts overlap and leave no gaps.
float figureStanding(Vec2 p) {
    float d = circle(p, {0.5f, 0.84f}, 0.09f);
    d = join(d, capsule(p, {0.5f, 0.68f}, {0.5f, 0.42f}, 0.075f));
    d = join(d, capsule(p, {0.5f, 0.42f}, {0.4f, 0.1f}, 0.06f));
    d = join(d, capsule(p, {0.5f, 0.42f}, {0.6f, 0.1f}, 0.06f));
    d = join(d, capsule(p, {0.5f, 0.66f}, {0.34f, 0.46f}, 0.05f));
    return join(d, capsule(p, {0.5f, 0.66f}, {0.66f, 0.46f}, 0.05f));
}

// Trunk, thigh and shin each begin where the last one ended; move a shared point in both calls or
// the figure comes apart.
float figureCrouched(Vec2 p) {
    float d = circle(p, {0.5f, 0.64f}, 0.1f);
    d = join(d, capsule(p, {0.52f, 0.48f}, {0.6f, 0.26f}, 0.08f));
    d = join(d, capsule(p, {0.6f, 0.26f}, {0.36f, 0.22f}, 0.065f));
    d = join(d, capsule(p, {0.36f, 0.22f}, {0.38f, 0.05f}, 0.06f));
    return join(d, capsule(p, {0.5f, 0.44f}, {0.34f, 0.3f}, 0.05f));
}

// The one table of icons: drawing, listing and lookup all read it, so a new entry here is enough
// to add a sprite. It is built on first use, and the map keeps the names in sorted order.
const std::map<std::string, Shape>& shapes() {
    static const std::map<std::string, Shape> all = {
        {"circle",
         [](Vec2 p) {
             return circle(p, {0.5f, 0.5f}, 0.49f);
         }},
        {"ring",
         [](Vec2 p) {
             return ring(circle(p, {0.5f, 0.5f}, 0.45f), 0.07f);
         }},
        {"joystick_base",
         [](Vec2 p) {
             return ring(circle(p, {0.5f, 0.5f}, 0.46f), 0.05f);
         }},
        {"hand",
         [](Vec2 p) { // use: an open hand
             float d = box(p, {0.3f, 0.12f}, {0.72f, 0.56f}, 0.12f);
             d = join(d, capsule(p, {0.35f, 0.5f}, {0.35f, 0.8f}, 0.055f));
             d = join(d, capsule(p, {0.465f, 0.5f}, {0.465f, 0.88f}, 0.055f));
             d = join(d, capsule(p, {0.58f, 0.5f}, {0.58f, 0.85f}, 0.055f));
             d = join(d, capsule(p, {0.685f, 0.46f}, {0.685f, 0.74f}, 0.05f));
             return join(d, capsule(p, {0.33f, 0.3f}, {0.16f, 0.52f}, 0.06f));
         }},
        {"drop",
         [](Vec2 p) { // an arrow down onto the floor
             float d = capsule(p, {0.5f, 0.86f}, {0.5f, 0.45f}, 0.065f);
             d = join(d, triangle(p, {0.27f, 0.5f}, {0.73f, 0.5f}, {0.5f, 0.24f}));
             return join(d, capsule(p, {0.18f, 0.12f}, {0.82f, 0.12f}, 0.05f));
         }},
        {"stand", figureStanding},
        {"crouch", figureCrouched},
        {"pause",
         [](Vec2 p) {
             return join(box(p, {0.28f, 0.22f}, {0.43f, 0.78f}, 0.04f),
                         box(p, {0.57f, 0.22f}, {0.72f, 0.78f}, 0.04f));
         }},
        {"eye", eye},
        {"hide",
         [](Vec2 p) { // the eye crossed out
             // The same line is used twice: cut out at radius 0.1, then drawn at 0.045, which
             // leaves a clear band of 0.055 on each side of the slash.
             const float slash = capsule(p, {0.2f, 0.18f}, {0.8f, 0.82f}, 0.045f);
             return join(cut(eye(p), capsule(p, {0.2f, 0.18f}, {0.8f, 0.82f}, 0.1f)), slash);
         }},
        {"fire",
         [](Vec2 p) { // the special item: a flame
             float d = join(circle(p, {0.5f, 0.34f}, 0.24f),
                            triangle(p, {0.27f, 0.38f}, {0.73f, 0.38f}, {0.56f, 0.94f}));
             // A smaller flame is cut from the big one, leaving a hollow heart.
             return cut(d, join(circle(p, {0.5f, 0.3f}, 0.1f),
                                triangle(p, {0.41f, 0.32f}, {0.59f, 0.32f}, {0.52f, 0.58f})));
         }},
        {"home",
         [](Vec2 p) {
             float d = join(triangle(p, {0.1f, 0.52f}, {0.9f, 0.52f}, {0.5f, 0.9f}),
                            box(p, {0.22f, 0.12f}, {0.78f, 0.56f}));
             // The door starts at 0.1, below the wall's foot at 0.12, so that the cut leaves it
             // open at the bottom.
             return cut(d, box(p, {0.42f, 0.1f}, {0.58f, 0.38f}, 0.03f));
         }},
        {"play",
         [](Vec2 p) {
             return triangle(p, {0.32f, 0.18f}, {0.32f, 0.82f}, {0.84f, 0.5f});
         }},
        {"advert",
         [](Vec2 p) { // a screen with a play mark
             float d = ring(box(p, {0.1f, 0.22f}, {0.9f, 0.78f}, 0.1f), 0.07f);
             return join(d, triangle(p, {0.42f, 0.36f}, {0.42f, 0.64f}, {0.66f, 0.5f}));
         }},
        {"coin",
         [](Vec2 p) {
             const float disc = circle(p, {0.5f, 0.5f}, 0.44f);
             const float groove = ring(circle(p, {0.5f, 0.5f}, 0.32f), 0.045f);
             const float mark = box(p, {0.44f, 0.32f}, {0.56f, 0.68f}, 0.04f);
             return cut(disc, join(groove, mark));
         }},
        {"menu",
         [](Vec2 p) {
             float d = capsule(p, {0.22f, 0.28f}, {0.78f, 0.28f}, 0.05f);
             d = join(d, capsule(p, {0.22f, 0.5f}, {0.78f, 0.5f}, 0.05f));
             return join(d, capsule(p, {0.22f, 0.72f}, {0.78f, 0.72f}, 0.05f));
         }},
        {"back",
         [](Vec2 p) {
             float d = capsule(p, {0.24f, 0.5f}, {0.8f, 0.5f}, 0.06f);
             d = join(d, capsule(p, {0.24f, 0.5f}, {0.48f, 0.74f}, 0.06f));
             return join(d, capsule(p, {0.24f, 0.5f}, {0.48f, 0.26f}, 0.06f));
         }},
        {"captions",
         [](Vec2 p) { // a frame with two lines of text at its foot
             float d = ring(box(p, {0.1f, 0.2f}, {0.9f, 0.8f}, 0.1f), 0.07f);
             d = join(d, capsule(p, {0.25f, 0.48f}, {0.58f, 0.48f}, 0.05f));
             d = join(d, capsule(p, {0.68f, 0.48f}, {0.75f, 0.48f}, 0.05f));
             return join(d, capsule(p, {0.25f, 0.34f}, {0.75f, 0.34f}, 0.05f));
         }},
        {"close",
         [](Vec2 p) {
             return join(capsule(p, {0.24f, 0.24f}, {0.76f, 0.76f}, 0.065f),
                         capsule(p, {0.24f, 0.76f}, {0.76f, 0.24f}, 0.065f));
         }},
    };
    return all;
}

} // namespace

std::shared_ptr<ImageData> drawIcon(const std::string& name, int size) {
    const auto found = shapes().find(name);
    // A size of zero or less gives nullptr, just as an unknown name does.
    if (found == shapes().end() || size <= 0) return nullptr;
    auto image = std::make_shared<ImageData>();
    image->name = name;
    image->width = image->height = size;
    // Widened before multiplying, so a large size does not overflow an int.
    image->rgba.resize(std::size_t(size) * std::size_t(size) * 4);
    const float pixel = 1.0f / float(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 p((float(x) + 0.5f) * pixel, (float(y) + 0.5f) * pixel); // rows from the bottom up
            // Dividing by the pixel's width turns the distance into pixels. An edge through the
            // pixel's centre gives 0.5, half a pixel inside gives 1 and half a pixel outside gives
            // 0; a quarter pixel inside gives 0.75, an alpha of 191.
            const float coverage = std::clamp(0.5f - found->second(p) / pixel, 0.0f, 1.0f);
            std::uint8_t* px = &image->rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            // White even where alpha is 0, so smoothing between neighbouring pixels does not
            // darken the edges.
            px[0] = px[1] = px[2] = 255;
            px[3] = std::uint8_t(std::lround(coverage * 255.0f));
        }
    }
    return image;
}

const std::vector<std::string>& Sprite::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> n;
        for (const auto& [name, shape] : shapes())
            n.push_back(name);
        return n;
    }();
    return all;
}

// Later calls with the same name get the same sprite, which the map keeps alive until the program
// ends. An unknown name is not stored, and no pixels are drawn here.
std::shared_ptr<Sprite> Sprite::named(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Sprite>> made; // the game runs on one thread
    if (auto it = made.find(name); it != made.end()) return it->second;
    if (!shapes().count(name)) return nullptr;
    auto sprite = std::make_shared<Sprite>(name);
    made[name] = sprite;
    return sprite;
}

const std::shared_ptr<const ImageData>& Sprite::image() const {
    // The flag is cleared before drawing, so the pixels are made once. A sprite built directly
    // with an unknown icon name gets a null image, and that is not tried again. The returned
    // reference points into the sprite and lasts no longer than it does.
    if (drawLater_) {
        drawLater_ = false;
        image_ = drawIcon(name_);
    }
    return image_;
}

// Writes error only when the lookup fails, so callers should go by the returned pointer.
std::shared_ptr<Sprite> Sprite::loadAsset(World&, const std::string& name, std::string& error) {
    if (auto s = named(name)) return s;
    std::string known;
    for (const auto& n : names())
        known += (known.empty() ? "" : ", ") + n;
    error = "no sprite named \"" + name + "\" (sprites: " + known + ")";
    return nullptr;
}

} // namespace hex
