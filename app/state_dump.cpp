#include "app/state_dump.h"

#include <csignal>
#include <iostream>
#include <sstream>

#include "engine/core/console.h"
#include "engine/core/file_io.h"

namespace {
constexpr std::size_t kAskLimit = 1 << 20; // a question file is a few console lines
volatile std::sig_atomic_t asked = 0;
extern "C" void onStateSignal(int) {
    asked = 1;
}
} // namespace

StateDump::StateDump(std::string file) : file_(std::move(file)) {
    if (file_.empty()) return;
    struct sigaction sa {};
    sa.sa_handler = onStateSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &sa, nullptr);
    // The first frame answers unasked: once the file exists, the game takes the signal.
    asked = 1;
}

bool StateDump::requested() const {
    return !file_.empty() && asked;
}

void StateDump::write(const std::vector<std::pair<std::string, std::string>>& facts, hex::Console& console) {
    asked = 0;
    std::string text = "dump " + std::to_string(++written_) + "\n";
    for (const auto& [key, value] : facts)
        text += key + " " + value + "\n";
    std::string ask, askError;
    if (hex::readFileLimited(file_ + ".ask", kAskLimit, "a state question file", ask, askError) ==
        hex::ReadResult::Refused)
        text += "error: " + askError + "\n";
    std::istringstream lines(ask);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        const hex::CommandResult r = console.execute(line);
        text += "> " + line + "\n" + (r.ok ? r.output : "error: " + r.error) + "\n";
    }
    // Replaced whole or not at all, so a reader never meets half an answer; a failure is told once.
    const std::string why = hex::replaceFileWhole(file_, text);
    if (!why.empty() && why != lastError_) std::cerr << "--state: " << why << "\n";
    lastError_ = why;
}
