#include "app/session.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "app/replay.h"
#include "engine/ads/ads.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_commands.h"
#include "engine/core/file_io.h"
#include "engine/platform/browser.h"
#include "engine/platform/user_settings.h"
#include "engine/render/camera.h"
#include "engine/ui/console_commands.h"

namespace fs = std::filesystem;

namespace {
volatile std::sig_atomic_t interrupted = 0;
extern "C" void onInterrupt(int) {
    interrupted = 1;
}
} // namespace

std::string findAssetRoot(const std::string& fromOptions, const char* argv0) {
    if (!fromOptions.empty()) return fromOptions;
    if (const char* env = std::getenv("HEXHOUSE_ASSETS"); env && *env) return env;
    std::error_code ec;
    // The search climbs from the executable's folder: for /src/build/release/hexhouse it tries
    // /src/build/release, /src/build and then /src, and returns /src/assets if that holds a scenes
    // folder. The root directory itself is not tried.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    // build/<preset>/hexhouse -> the source tree's assets/
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::is_directory(p / "assets" / "scenes", ec)) return (p / "assets").string();
    return HEX_ASSET_DIR;
}

bool startSession(const Options& o, const std::string& assetRoot, Session& s, RunWatch* watch) {
    // Headless runs never open a sound device; the same rules hold on the frames' clock.
    hex::Audio::setDeviceWanted(!o.headless);
    hex::WorldOptions wo;
    wo.assetRoot = assetRoot;
    if (o.seed) wo.seed = *o.seed;
    s.world = std::make_unique<hex::World>(wo);
    // The ears are where the main picture's camera is.
    hex::World* world = s.world.get();
    s.world->system<hex::Audio>().setListenerFollows([world]() -> const hex::Transform* {
        hex::Camera* c = hex::Camera::main(*world);
        return c ? &c->transform() : nullptr;
    });
    if (o.fixedDt) s.world->setFixedFrameTime(*o.fixedDt);
    hex::AdsMode ads = hex::AdsMode::Ok;
    hex::parseAdsMode(o.ads, ads);
    s.world->system<hex::Ads>().setMode(ads);
    if (const std::string kind = o.settings.empty() ? "" : hex::nonRegularKind(o.settings); !kind.empty()) {
        // It would be read as settings and replaced by a file of them: /dev/null, a FIFO, a folder.
        std::cerr << "hexhouse: --settings " << hex::escapeControls(o.settings) << ": it is " << kind
                  << ", not a settings file\n";
        return false;
    }
    // The player's brightness and volume: headless runs keep them in memory unless a file is named.
    s.world->system<hex::UserSettings>().open(!o.settings.empty() ? std::filesystem::path(o.settings)
                                              : o.headless        ? std::filesystem::path()
                                                           : hex::UserSettings::defaultFile("hexhouse"));
    for (const auto& [key, value] : o.presetSettings)
        s.world->system<hex::UserSettings>().setNumber(key, value);
    s.console = std::make_unique<hex::Console>(*s.world);
    hex::addInputCommands(*s.console, *s.world);
    hex::addAudioCommands(*s.console, *s.world);
    if (o.headless) {
        // Without a window no browser opens either (the menu's video button): the log says what was asked.
        hex::setWebPageLauncher([world](const std::string& address, std::string&) {
            world->log().write("Browser: a headless run opens no page (" + hex::printableAddress(address) +
                               ")");
            return true;
        });
    }
    if (o.headless)
        s.console->addCommand(
            "screenshot", "screenshot FILE.png (needs a window)", [](const std::vector<std::string>&) {
                return hex::CommandResult::failure("screenshot needs a window: run without --headless (under "
                                                   "xvfb-run where no display exists)");
            });
    if (watch) {
        std::string error;
        if (!watch->begin(*s.world, assetRoot, error)) {
            std::cerr << "hexhouse: " << hex::escapeControls(error) << "\n";
            return false;
        }
    }
    auto errors = s.world->loadSceneNow(o.scene);
    if (errors.empty() && !s.world->templateErrors().empty()) {
        // The shared templates are part of every scene: broken, the game does not start (their messages,
        // with the file and the template, are in the log).
        std::cerr << "hexhouse: the shared templates (" << hex::escapeControls(assetRoot)
                  << "/templates) could not be read; the game does not start\n";
        if (watch) watch->abandon();
        return false;
    }
    if (!errors.empty()) {
        for (const auto& e : errors)
            std::cerr << hex::escapeControls(e) << "\n";
        std::cerr << "hexhouse: the scene \"" << hex::escapeControls(o.scene) << "\" could not be loaded\n";
        if (watch) watch->abandon();
        return false;
    }
    if (o.strict && !s.world->loadWarnings().empty()) {
        // The warnings are in the log already, each with the file, the object and the field.
        std::cerr << "hexhouse: the scene \"" << hex::escapeControls(o.scene) << "\" loads with "
                  << s.world->loadWarnings().size() << " warning(s), which --strict refuses\n";
        if (watch) watch->abandon();
        return false;
    }
    if (watch) watch->attach(s);
    return true;
}

int runHeadless(const Options& o, Session& s) {
    hex::World& w = *s.world;
    int code = 0;
    if (!o.script.empty()) {
        auto report = s.console->runScript(o.script, std::cout);
        if (report.failed > 0) code = 1;
        if (report.quit) return code;
    }
    if (o.frames) w.advanceFrames(*o.frames);
    if (o.seconds) w.advanceSeconds(*o.seconds);
    if (o.script.empty() && !o.frames && !o.seconds) {
        // Nothing asked for: run the game until it asks to quit.
        std::cerr
            << "hexhouse: running headless until the game quits or is interrupted (Ctrl+C); give --frames, "
               "--seconds or --script to stop by itself\n";
        // A recording is finished after Ctrl+C, so that it can be replayed.
        if (!o.record.empty()) std::signal(SIGINT, onInterrupt);
        while (!w.quitRequested() && !interrupted)
            w.advanceFrames(1);
    }
    return code;
}

BotOptions botOptions(const Options& o) {
    return {.seed = o.seed.value_or(0),
            .difficulty = o.difficulty,
            .goal = o.goal,
            .timeLimit = o.timeLimit,
            .shop = o.shop};
}
