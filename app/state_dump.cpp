/*
 * Answers SIGUSR1 with a text file about the running game. The signal handler only raises a flag;
 * the caller polls requested and then calls write from normal code, where files and the console
 * may be used.
 */
#include "app/state_dump.h"

#include <csignal>
#include <cstdio>
#include <fstream>

#include "engine/core/console.h"

namespace {
volatile std::sig_atomic_t asked = 0;
extern "C" void onStateSignal(int) { asked = 1; }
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

bool StateDump::requested() const { return !file_.empty() && asked; }

void StateDump::write(const std::vector<std::pair<std::string, std::string>>& facts, hex::Console& console) {
    // Cleared first, so a signal that arrives during the writing asks for another dump.
    asked = 0;
    const std::string aside = file_ + ".part";
    {
        // The inner block closes the stream before the rename, so a reader never finds a
        // half-written file under the final name.
        std::ofstream out(aside, std::ios::trunc);
        out << "dump " << ++written_ << "\n";
        for (const auto& [key, value] : facts) out << key << " " << value << "\n";
        std::ifstream ask(file_ + ".ask");
        std::string line;
        while (std::getline(ask, line)) {
            if (line.empty()) continue;
            const hex::CommandResult r = console.execute(line);
            out << "> " << line << "\n" << (r.ok ? r.output : "error: " + r.error) << "\n";
        }
    }
    std::rename(aside.c_str(), file_.c_str());
}
