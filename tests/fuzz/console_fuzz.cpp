// Console lines of any content, one per line of the input, run on a small scene of the game's classes.
// Commands that wait (frames, seconds), write files (hash dump) or load another scene are split and parsed
// but not run: the rest must answer with a result or an error, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/console.h"
#include "engine/core/world.h"

namespace {

bool skipped(std::string_view command) {
    for (std::string_view s : {"frames", "seconds", "hash", "load"})
        if (command == s) return true;
    return false;
}

bool changesScene(std::string_view command) {
    return hex::Console::changesRun(command) || command == "fixed-dt" || command == "dt";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static hex::World* world =
        new hex::World(hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false});
    // Each input starts from the same scene, so a crash it finds replays from the input alone: the scene is
    // loaded again after an input whose commands may have changed it.
    static bool changed = true;
    if (changed) world->loadSceneFile(FUZZ_CONSOLE_SCENE, "Console");
    changed = false;
    world->log().clear();
    hex::Console console(*world);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    for (int lines = 0; at <= text.size() && lines < 16; ++lines) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(at, end - at));
        at = end + 1;
        std::string error;
        const auto words = hex::Console::split(line, &error);
        for (const std::string& word : words)
            (void)hex::Console::unquote(word);
        // The command's name as the console reads it: a '#' starts a comment.
        const std::string_view command =
            words.empty() ? std::string_view() : std::string_view(words[0]).substr(0, words[0].find('#'));
        if (skipped(command)) continue;
        changed = changed || changesScene(command);
        console.execute(line);
    }
    return 0;
}
