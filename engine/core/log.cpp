/*
 * Echoes each line to standard output with control bytes escaped, and keeps the line as given in a
 * bounded list searched for whole-line matches.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace hex {

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // A signed char would make UTF-8 bytes negative and so below 0x20; as unsigned they pass
        // through unchanged.
        const unsigned char ch = static_cast<unsigned char>(c);
        if ((ch < 0x20 && c != '\n' && c != '\t') || ch == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", ch);
            out += code;
        } else {
            out += c;
        }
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
