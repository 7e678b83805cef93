#pragma once
// What the user interface asks the renderer to draw each frame, in screen pixels with the origin at the
// bottom left (y grows upward). Built by the UI system, drawn by the renderer on top of the 3D picture;
// headless runs build it too (tests read it) and nobody draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace hex {

// Pixels of a picture (a sprite, an icon), RGBA 8-bit, rows from the bottom up.
struct ImageData {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 1; // raise when the pixels change, so the renderer uploads them again
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0; // bottom-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

enum class TextAlign { Left, Center, Right };

struct DrawCommand {
    enum class Kind { Rect, Image, Text } kind = Kind::Rect;
    Rect rect;
    Color color; // multiplies the image; the colour of text and plain rects
    std::shared_ptr<const ImageData> image;
    float cornerRadius = 0; // rounded rects (pixels); half the size makes a circle
    // One line of text, held by the Text element that drew it: valid until the interface is drawn again.
    std::string_view text;
    float fontSize = 24; // pixels
    TextAlign align = TextAlign::Center;
    bool overCameras = false; // drawn over the cameras over the interface too (OverCameras)
};

struct DrawList {
    std::vector<DrawCommand> commands; // in drawing order: later ones on top
    void clear() { commands.clear(); }
};

} // namespace hex
