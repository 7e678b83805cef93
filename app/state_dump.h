#pragma once
// The window's state on request, for tests that drive the game from outside with real window-system
// events. With --state FILE the game writes FILE each time it gets SIGUSR1: a few facts about the
// window (frames run and drawn, sizes, full screen, the pointer, the open tools), then, for each line of
// FILE.ask, the line and the console's answer to it. The file is replaced whole (written aside, synced and
// renamed; a failed write keeps the last answer and is told once on standard error), and its first line
// counts the answers, so a reader can tell a fresh one from an old one. The first frame writes it unasked:
// until the file exists, SIGUSR1 would still end the game.
#include <string>
#include <utility>
#include <vector>

namespace hex {
class Console;
}

class StateDump {
  public:
    // Nothing is installed when the file is empty.
    explicit StateDump(std::string file);
    bool requested() const;
    // Writes the facts and the answers; clears the request.
    void write(const std::vector<std::pair<std::string, std::string>>& facts, hex::Console& console);

  private:
    std::string file_;
    long written_ = 0;
    std::string lastError_; // the last write's failure, told once
};
