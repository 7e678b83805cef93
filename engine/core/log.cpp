#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace hex {

namespace {

// The length of the well-formed UTF-8 sequence of a printable character at text[i] (2 to 4 bytes), or 0:
// a byte that begins none, a sequence cut short, an overlong form, a surrogate, a code point past U+10FFFF,
// or one of the C1 controls U+0080..U+009F (which terminals obey as escapes).
std::size_t printableUtf8(std::string_view text, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, cp = c & 0x1Fu;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, cp = c & 0x0Fu;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, cp = c & 0x07u;
    else
        return 0;
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3Fu);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp <= 0x9F) return 0;
    return n;
}

void appendCode(std::string& out, unsigned char ch) {
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02X", ch);
    out += code;
}

} // namespace

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const unsigned char ch = static_cast<unsigned char>(c);
        if (ch >= 0x80) {
            // Characters of other languages stay; any other byte past ASCII is shown by its code.
            if (const std::size_t n = printableUtf8(text, i)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                appendCode(out, ch);
                ++i;
            }
            continue;
        }
        if ((ch < 0x20 && c != '\n' && c != '\t') || ch == 0x7f)
            appendCode(out, ch);
        else
            out += c;
        ++i;
    }
    return out;
}

void Log::write(std::string_view line) {
    ++written_;
    if (echo_) {
        const std::string shown = escapeControls(line);
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // At 20000 lines the oldest 10000 go in one erase, so the shifting isn't paid on each write.
    if (lines_.size() >= kKeep) lines_.erase(lines_.begin(), lines_.begin() + kKeep / 2);
    lines_.emplace_back(line);
}

bool Log::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

} // namespace hex
