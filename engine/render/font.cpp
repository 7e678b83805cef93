/*
 * Bakes the glyphs of a TrueType file into a one-byte-per-pixel atlas, then turns UTF-8 text into
 * sizes and textured quads. A load must succeed before measure or layout, because both index the
 * glyph table it fills; shared does this once and gives every caller the same font. Both text
 * methods split the text into lines, decode them and scale the metrics from the bake size, so a
 * measured size matches what is laid out.
 */
#include "engine/render/font.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace hex {

std::vector<unsigned> decodeUtf8(std::string_view text) {
    std::vector<unsigned> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xC3 shifted right by 5 is 6, so one more. A
        // stray continuation byte matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, before the loop below could read
        // past it.
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload, five bits when one byte follows. For C3 A9, 0xC3
        // gives 3, then (3 << 6) | 0x29 = 0xE9, which is é.
        unsigned cp = extra == 0 ? c : c & (0x3fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((n >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (n & 0x3fu);
        }
        out.push_back(ok ? cp : '?');
        // After a malformed sequence only the lead byte is skipped, so a good character behind it
        // survives: C3 41 reads as '?' then 'A'.
        i += ok ? std::size_t(extra) + 1 : 1;
    }
    return out;
}

const FontAtlas* FontAtlas::shared(std::string* error) {
    static std::string failure;
    // Initialised once, so a failed load is not tried again; `failure` outlives the call and gives
    // later callers the same reason.
    static const std::unique_ptr<FontAtlas> font = [] {
        auto f = std::make_unique<FontAtlas>();
        if (!f->load(HEX_FONT_FILE, failure)) f.reset();
        return f;
    }();
    if (!font && error) *error = failure;
    return font.get();
}

bool FontAtlas::load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + file;
        return false;
    }
    const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "not a TrueType font: " + file;
        return false;
    }
    const int count = int(kLast - kFirst + 1);
    std::vector<stbtt_bakedchar> baked(static_cast<std::size_t>(count));
    width_ = height_ = 1024;
    pixels_.assign(std::size_t(width_) * std::size_t(height_), 0);
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakeSize, pixels_.data(), width_, height_, int(kFirst), count,
                             baked.data()) == 0) {
        error = "the font atlas is too small for " + file;
        return false;
    }
    glyphs_.clear();
    // Entry i belongs to code point kFirst + i ('A', 65, lies at 33), the order glyph() relies on.
    for (const auto& b : baked)
        glyphs_.push_back({float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff, b.xadvance});
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    // The metrics come in font units. Descent is normally negative, below the baseline, which is
    // why line heights subtract it.
    ascent_ = float(ascent) * scale;
    descent_ = float(descent) * scale;
    lineGap_ = float(gap) * scale;
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(unsigned codepoint) const {
    // Keeps the index inside the table: a character beyond Latin-1, such as the euro sign, is
    // drawn and measured as '?'.
    if (codepoint < kFirst || codepoint > kLast) codepoint = '?';
    return glyphs_[codepoint - kFirst];
}

float FontAtlas::lineWidth(std::string_view line, float scale) const {
    float w = 0;
    for (unsigned cp : decodeUtf8(line))
        w += glyph(cp).advance * scale;
    return w;
}

namespace {
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Runs one step past the last character to push the final line. An empty text thus gives one
    // empty line, and "a\n" gives two lines. The views point into `text`, which must outlive them.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return lines;
}
} // namespace

Vec2 FontAtlas::measure(std::string_view text, float fontSize) const {
    const float scale = fontSize / kBakeSize;
    const auto lines = splitLines(text);
    float width = 0;
    for (auto line : lines)
        width = std::max(width, lineWidth(line, scale));
    const float lineHeight = (ascent_ - descent_ + lineGap_) * scale;
    // The gap lies between lines only, so the last one is taken off: at scale 1 with ascent 40,
    // descent -10 and gap 5, two lines take 55 * 2 - 5 = 105.
    return {width, lineHeight * float(lines.size()) - lineGap_ * scale};
}

std::vector<GlyphQuad> FontAtlas::layout(std::string_view text, float fontSize, const Rect& box,
                                         TextAlign align) const {
    std::vector<GlyphQuad> quads;
    const float scale = fontSize / kBakeSize;
    const auto lines = splitLines(text);
    const float lineHeight = (ascent_ - descent_ + lineGap_) * scale;
    const float blockHeight = lineHeight * float(lines.size()) - lineGap_ * scale;
    // y grows upward: the first baseline lies one ascent below the top of the centred block.
    float baseline = box.y + box.h / 2 + blockHeight / 2 - ascent_ * scale;
    for (auto line : lines) {
        const float w = lineWidth(line, scale);
        // A line wider than the box is not cut: centred, a 140 pixel line in a 100 pixel box
        // starts 20 pixels left of it.
        float x = align == TextAlign::Left    ? box.x
                  : align == TextAlign::Right ? box.x + box.w - w
                                              : box.x + (box.w - w) / 2;
        for (unsigned cp : decodeUtf8(line)) {
            const Glyph& g = glyph(cp);
            // A glyph without pixels, such as a space, makes no quad but still advances x below.
            if (g.x1 > g.x0) {
                GlyphQuad q;
                // yoff counts downward from the baseline, hence the minus: -30 at scale 1 puts the
                // top 30 pixels above it.
                const float left = x + g.xoff * scale, top = baseline - g.yoff * scale;
                const float w2 = (g.x1 - g.x0) * scale, h2 = (g.y1 - g.y0) * scale;
                q.screen = Rect{left, top - h2, w2, h2};
                // uvMin is the glyph's top left in the atlas, while the screen rectangle starts at
                // its bottom left: v runs against y across the quad.
                q.uvMin = {g.x0 / float(width_), g.y0 / float(height_)};
                q.uvMax = {g.x1 / float(width_), g.y1 / float(height_)};
                quads.push_back(q);
            }
            x += g.advance * scale;
        }
        baseline -= lineHeight;
    }
    return quads;
}

} // namespace hex
