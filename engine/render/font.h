#pragma once
// Text: DejaVu Sans baked once into an atlas of glyphs (Latin-1: English and French text), laid out in
// screen pixels with the origin at the bottom left. Layout and measuring work without a window, so the
// user interface can size its labels headless; the renderer uploads the atlas when it draws.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/draw_list.h"

namespace hex {

// One glyph on screen: its rectangle in pixels and where it lies in the atlas (0..1, v from the top row).
struct GlyphQuad {
    Rect screen;
    Vec2 uvMin, uvMax;
};

class FontAtlas {
  public:
    // The shared font, loaded on first use; nullptr (with the reason in `error`) when the file is missing.
    static const FontAtlas* shared(std::string* error = nullptr);
    // Loads a TrueType file; false and a message when it cannot.
    bool load(const std::string& file, std::string& error);

    // Size of a text at a font size in pixels (lines split at '\n').
    Vec2 measure(std::string_view text, float fontSize) const;
    // Glyph quads of a text placed in a rectangle: aligned left, centred or right, centred vertically.
    std::vector<GlyphQuad> layout(std::string_view text, float fontSize, const Rect& box,
                                  TextAlign align) const;

    int atlasWidth() const { return width_; }
    int atlasHeight() const { return height_; }
    const std::vector<unsigned char>& coverage() const {
        return pixels_;
    } // one byte per pixel, top row first

  private:
    struct Glyph {
        float x0, y0, x1, y1; // atlas pixels
        float xoff, yoff, advance;
    };
    float lineWidth(std::string_view line, float scale) const;
    const Glyph& glyph(unsigned codepoint) const;

    static constexpr float kBakeSize = 48; // pixels; drawn sizes scale from it
    static constexpr unsigned kFirst = 32, kLast = 255;
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
    std::vector<Glyph> glyphs_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0; // at the bake size
};

// Code points of a UTF-8 text; malformed bytes read as '?'.
std::vector<unsigned> decodeUtf8(std::string_view text);

} // namespace hex
