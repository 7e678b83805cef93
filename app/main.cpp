// hexhouse: the game. Windowed play by default; --headless runs it without window, GPU or sound device,
// for scripts and tests.
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/options.h"
#include "app/replay.h"
#include "app/session.h"
#include "app/windowed.h"
#include "engine/core/log.h"
#include "engine/input/recording.h"
#include "qa/autoplay.h"
#include "qa/monkey.h"

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
        std::cerr << "hexhouse: " << hex::escapeControls(error) << "\n" << usageText();
        return 2;
    }
    if (o.help) {
        std::cout << usageText();
        return 0;
    }
    const std::string assetRoot = findAssetRoot(o.assets, argv[0]);
    if (!o.replay.empty()) return runReplay(o, assetRoot);
    // The monkey's run is always recorded, so that a broken invariant can be replayed; without --record the
    // file goes to the temporary folder and is kept only when something broke.
    bool keepRecording = true;
    if (o.monkey) {
        if (!o.given.count("--ads")) o.ads = monkeyAdsMode(o.seed.value_or(hex::WorldOptions{}.seed));
        if (o.record.empty()) {
            std::error_code ec;
            o.record = (std::filesystem::temp_directory_path(ec) /
                        ("hexhouse-monkey-" + std::to_string(o.seed.value_or(hex::WorldOptions{}.seed)) +
                         "-" + std::to_string(::getpid()) + ".hexrec"))
                           .string();
            keepRecording = false;
        }
    }
    Session s;
    RunWatch watch(o);
    if (!startSession(o, assetRoot, s, watch.active() ? &watch : nullptr)) return 1;
    if (o.monkey) {
        std::error_code ec;
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::string replay =
            (ec ? std::string(argv[0]) : self.string()) + " --replay " + o.record + " --invariants";
        if (!o.assets.empty()) replay += " --assets " + o.assets;
        const MonkeyOptions m{.seed = o.seed.value_or(hex::WorldOptions{}.seed),
                              .dt = o.fixedDt.value_or(1.0 / 60.0),
                              .seconds = o.seconds,
                              .frames = o.frames,
                              .scene = o.scene,
                              .ads = o.ads};
        int code = watch.finish(runMonkey(m, *s.world, *s.console, replay));
        // Whatever it did, its run must stay one a replay can read (the reader's limits included).
        hex::Recording back;
        if (std::string error; code == 0 && !hex::readRecording(o.record, back, error)) {
            std::cout << "monkey: its own recording cannot be read back: " << hex::escapeControls(error)
                      << std::endl;
            code = 1;
        }
        if (code == 0 && !keepRecording) std::filesystem::remove(o.record, ec);
        return code;
    }
    if (o.autoplay && o.headless)
        return watch.finish(runAutoplayHeadless(botOptions(o), *s.world, *s.console, assetRoot));
    return watch.finish(o.headless ? runHeadless(o, s) : runWindowed(o, s, assetRoot));
}
