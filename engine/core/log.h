#pragma once
// The diagnostic log: plain text lines, written to standard output and kept for tests and the console.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hex {

class Log {
  public:
    void write(std::string_view line);
    // Lines written so far (bounded: the oldest are dropped past a limit).
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view line) const;
    // Lines written since the start (also those dropped since): tells whether a stretch of frames wrote any.
    std::uint64_t written() const { return written_; }
    void clear() { lines_.clear(); }
    // Standard output is on by default; tests switch it off to keep their output readable.
    void setEcho(bool echo) { echo_ = echo; }
    bool echo() const { return echo_; }

  private:
    std::vector<std::string> lines_;
    std::uint64_t written_ = 0;
    bool echo_ = true;
    static constexpr std::size_t kKeep = 20000;
};

// Text made safe for a terminal: control bytes (escape sequences, carriage returns, ...) and every byte past
// ASCII that is not part of a printable UTF-8 character (a stray byte, a broken or overlong sequence, a C1
// control such as U+009B) shown as \xNN; line breaks, tabs and the characters of other languages ("é")
// stay. Everything the game prints goes through it.
std::string escapeControls(std::string_view text);

} // namespace hex
