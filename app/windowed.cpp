// Windowed play: the window, the renderer, sound, input and the testers' tools around the world's frames.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "qa/autoplay.h"
#include "app/session.h"
#include "app/state_dump.h"
#include "app/tools.h"
#include "engine/input/input.h"
#include "engine/render/render_switches.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui.h"

int runWindowed(const Options& o, Session& s, const std::string& assetRoot) {
    hex::World& world = *s.world;
    std::string error;
    hex::WindowOptions wo;
    wo.hidden = !o.screenshot.empty();
    wo.allowOffscreen = false;
    auto window = hex::Window::open(world, wo, error);
    if (!window) {
        std::cerr << "hexhouse: " << error << "; run with --headless, or under xvfb-run for pictures\n";
        return 1;
    }
    // The interface builds its picture before the renderer draws it, in the same frame.
    hex::Ui& ui = world.system<hex::Ui>();
    hex::Renderer& renderer = world.system<hex::Renderer>();
    if (!renderer.attach(*window, error)) {
        std::cerr << "hexhouse: the renderer could not start: " << error << "\n";
        return 1;
    }
    // Drawn on the processor (no GPU), the house is drawn at half the window's size to stay playable;
    // pictures taken with --screenshot are drawn in full. HEXHOUSE_RENDER_SCALE (0.25 .. 1) chooses.
    if (const char* env = std::getenv("HEXHOUSE_RENDER_SCALE"); env && *env) renderer.setRenderScale(float(std::atof(env)));
    else if (o.screenshot.empty() && renderer.softwareRendering()) renderer.setRenderScale(0.5f);
    // The smoothing of edges and the shadows of the lamps are on unless the environment switches them off.
    hex::applyRenderSwitches(renderer);
    // The renderer lets go of the window on every way out of here.
    struct Detach {
        hex::Renderer& r;
        ~Detach() { r.detach(); }
    } detachOnReturn{renderer};

    hex::Input& input = world.system<hex::Input>();
    Tools tools(world, *s.console, window->sdlWindow(), window->glContext());
    window->setEventHandler([&](const SDL_Event& e) {
        if (!tools.handleEvent(e)) input.handleEvent(e);
    });
    renderer.setOverlay([&] { return &ui.drawList(); });
    long drawn = 0; // frames drawn and shown
    renderer.setToolsHook([&] {
        ++drawn;
        tools.draw();
    });

    s.console->addCommand("screenshot", "screenshot FILE (.png, .jpg or .bmp)", [&](const std::vector<std::string>& w) {
        if (w.size() != 1) return hex::CommandResult::failure("usage: screenshot FILE (.png, .jpg or .bmp)");
        const std::string error = renderer.screenshot(hex::Console::unquote(w[0]));
        return error.empty() ? hex::CommandResult{} : hex::CommandResult::failure(error);
    });
    // The exit code follows the script's failures, whether it ends with quit or the player closes the
    // window afterwards.
    int code = 0;
    if (!o.script.empty()) {
        auto report = s.console->runScript(o.script, std::cout);
        if (report.failed > 0) code = 1;
        if (report.quit) return code;
    }
    StateDump state(o.stateFile);
    // The bot plays through the same input a player gives; its status line runs across the top.
    std::unique_ptr<Autoplay> bot;
    if (o.autoplay) {
        bot = std::make_unique<Autoplay>(world, *s.console, botOptions(o));
        if (!bot->load(assetRoot, error)) {
            std::cerr << "hexhouse: " << error << "\n";
            return 1;
        }
        tools.setBanner(&bot->status());
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const double started = world.clock().unscaledTime;
    bool shotRequested = false;
    while (!window->quitRequested() && !world.quitRequested()) {
        window->pollEvents();
        // The pointer is captured for looking while the game hides the cursor, unless a tool is open.
        SDL_SetRelativeMouseMode(input.pointerCaptured() && !tools.open() ? SDL_TRUE : SDL_FALSE);
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (o.fixedDt) dt = *o.fixedDt;
        else if (!o.screenshot.empty()) dt = 1.0 / 30.0; // a picture at a moment of game time, however slow the machine
        if (bot) {
            bot->beforeFrame();
            if (bot->finished()) {
                bot->printSummary(std::cout);
                code = bot->succeeded() ? 0 : 1;
                break;
            }
        }
        world.frame(dt);
        if (state.requested()) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window->sdlWindow(), &w, &h);
            const auto yesNo = [](bool b) { return std::string(b ? "true" : "false"); };
            state.write({{"frames", std::to_string(world.clock().frameCount)},
                         {"drawn", std::to_string(drawn)},
                         {"window", std::to_string(w) + " " + std::to_string(h)},
                         {"screen", std::to_string(world.screen().width) + " " + std::to_string(world.screen().height)},
                         {"fullscreen", yesNo(window->fullscreen())},
                         {"pointer", SDL_GetRelativeMouseMode() ? "captured" : "free"},
                         {"console", tools.consoleOpen() ? "open" : "closed"},
                         {"inspector", tools.inspectorOpen() ? "open" : "closed"}},
                        *s.console);
        }
        if (!o.screenshot.empty()) {
            const double elapsed = world.clock().unscaledTime - started;
            if (!shotRequested && elapsed >= o.screenshotAt) {
                const std::string err = renderer.screenshot(o.screenshot);
                if (!err.empty()) {
                    std::cerr << "hexhouse: " << err << "\n";
                    code = 1;
                }
                break;
            }
        }
        if (o.frames && world.clock().frameCount >= *o.frames) break;
        if (o.seconds && world.clock().unscaledTime - started >= *o.seconds) break;
    }
    return code;
}
