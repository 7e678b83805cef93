// Windowed play: the window, the renderer, sound, input and the testers' tools around the world's frames.
#include "app/windowed.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/session.h"
#include "app/state_dump.h"
#include "app/tools.h"
#include "engine/input/input.h"
#include "engine/render/render_switches.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui.h"
#include "qa/autoplay.h"

using Clock = std::chrono::steady_clock;

// What lives across frames. Members are destroyed in reverse: the bot and the tools before the
// renderer lets go of the window (in ~WindowedRun), the window last.
struct WindowedRun::State {
    Options o;
    Session& s;
    hex::World& world;
    std::unique_ptr<hex::Window> window;
    bool attached = false; // the renderer draws into the window
    std::unique_ptr<Tools> tools;
    StateDump state;
    // The bot plays through the same input a player gives; its status line runs across the top.
    std::unique_ptr<Autoplay> bot;
    long drawn = 0; // frames drawn and shown
    Clock::time_point last;
    double started = 0;

    State(const Options& options, Session& session)
        : o(options), s(session), world(*session.world), state(options.stateFile) {}
};

WindowedRun::WindowedRun(std::unique_ptr<State> s) : s_(std::move(s)) {}

WindowedRun::~WindowedRun() {
    s_->bot.reset();
    s_->tools.reset();
    if (s_->attached) s_->world.system<hex::Renderer>().detach();
}

hex::Console& WindowedRun::console() {
    return *s_->s.console;
}

std::unique_ptr<WindowedRun> WindowedRun::start(const Options& o, Session& s, const std::string& assetRoot,
                                                int& code) {
    hex::World& world = *s.world;
    std::string error;
    hex::WindowOptions wo;
    wo.hidden = !o.screenshot.empty();
    wo.allowOffscreen = false;
    auto window = hex::Window::open(world, wo, error);
    if (!window) {
        std::cerr << "hexhouse: " << error << "; run with --headless, or under xvfb-run for pictures\n";
        code = 1;
        return nullptr;
    }
    std::unique_ptr<WindowedRun> run(new WindowedRun(std::make_unique<State>(o, s)));
    State& st = *run->s_;
    st.window = std::move(window);
    // The interface builds its picture before the renderer draws it, in the same frame.
    hex::Ui& ui = world.system<hex::Ui>();
    hex::Renderer& renderer = world.system<hex::Renderer>();
    if (!renderer.attach(*st.window, error)) {
        std::cerr << "hexhouse: the renderer could not start: " << error << "\n";
        code = 1;
        return nullptr;
    }
    st.attached = true;
    // Drawn on the processor (no GPU), the house is drawn at half the window's size to stay playable;
    // pictures taken with --screenshot are drawn in full. HEXHOUSE_RENDER_SCALE (0.25 .. 1) chooses.
    if (const char* env = std::getenv("HEXHOUSE_RENDER_SCALE"); env && *env)
        renderer.setRenderScale(float(std::atof(env)));
    else if (o.screenshot.empty() && renderer.softwareRendering())
        renderer.setRenderScale(0.5f);
    // The smoothing of edges and the shadows of the lamps are on unless the environment switches them off.
    hex::applyRenderSwitches(renderer);

    hex::Input& input = world.system<hex::Input>();
    st.tools = std::make_unique<Tools>(world, *s.console, st.window->sdlWindow(), st.window->glContext());
    Tools* tools = st.tools.get();
    st.window->setEventHandler([tools, &input](const SDL_Event& e) {
        if (!tools->handleEvent(e)) input.handleEvent(e);
    });
    renderer.setOverlay([&ui] { return &ui.drawList(); });
    renderer.setToolsHook([&st] {
        ++st.drawn;
        st.tools->draw();
    });

    s.console->addCommand(
        "screenshot", "screenshot FILE (.png, .jpg or .bmp)", [&renderer](const std::vector<std::string>& w) {
            if (w.size() != 1)
                return hex::CommandResult::failure("usage: screenshot FILE (.png, .jpg or .bmp)");
            const std::string error = renderer.screenshot(hex::Console::unquote(w[0]));
            return error.empty() ? hex::CommandResult{} : hex::CommandResult::failure(error);
        });
    // The exit code follows the script's failures, whether it ends with quit or the player closes the
    // window afterwards.
    if (!o.script.empty()) {
        auto report = s.console->runScript(o.script, std::cout);
        if (report.failed > 0) run->code_ = 1;
        if (report.quit) {
            code = run->code_;
            return nullptr;
        }
    }
    if (o.autoplay) {
        st.bot = std::make_unique<Autoplay>(world, *s.console, botOptions(o));
        if (!st.bot->load(assetRoot, error)) {
            std::cerr << "hexhouse: " << error << "\n";
            code = 1;
            return nullptr;
        }
        st.tools->setBanner(&st.bot->status());
    }
    st.last = Clock::now();
    st.started = world.clock().unscaledTime;
    return run;
}

bool WindowedRun::tick() {
    State& st = *s_;
    const Options& o = st.o;
    hex::World& world = st.world;
    hex::Window& window = *st.window;
    hex::Input& input = world.system<hex::Input>();
    if (window.quitRequested() || world.quitRequested()) return false;
    window.pollEvents();
    // The pointer is captured for looking while the game hides the cursor, unless a tool is open.
    SDL_SetRelativeMouseMode(input.pointerCaptured() && !st.tools->open() ? SDL_TRUE : SDL_FALSE);
    const auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - st.last).count();
    st.last = now;
    if (o.fixedDt)
        dt = *o.fixedDt;
    else if (!o.screenshot.empty())
        dt = 1.0 / 30.0; // a picture at a moment of game time, however slow the machine
    if (st.bot) {
        st.bot->beforeFrame();
        if (st.bot->finished()) {
            st.bot->printSummary(std::cout);
            code_ = st.bot->succeeded() ? 0 : 1;
            return false;
        }
    }
    world.frame(dt);
    if (st.state.requested()) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window.sdlWindow(), &w, &h);
        const auto yesNo = [](bool b) { return std::string(b ? "true" : "false"); };
        st.state.write(
            {{"frames", std::to_string(world.clock().frameCount)},
             {"drawn", std::to_string(st.drawn)},
             {"window", std::to_string(w) + " " + std::to_string(h)},
             {"screen", std::to_string(world.screen().width) + " " + std::to_string(world.screen().height)},
             {"fullscreen", yesNo(window.fullscreen())},
             {"pointer", SDL_GetRelativeMouseMode() ? "captured" : "free"},
             {"console", st.tools->consoleOpen() ? "open" : "closed"},
             {"inspector", st.tools->inspectorOpen() ? "open" : "closed"}},
            *st.s.console);
    }
    if (!o.screenshot.empty()) {
        const double elapsed = world.clock().unscaledTime - st.started;
        if (elapsed >= o.screenshotAt) {
            const std::string err = world.system<hex::Renderer>().screenshot(o.screenshot);
            if (!err.empty()) {
                std::cerr << "hexhouse: " << err << "\n";
                code_ = 1;
            }
            return false;
        }
    }
    if (o.frames && world.clock().frameCount >= *o.frames) return false;
    if (o.seconds && world.clock().unscaledTime - st.started >= *o.seconds) return false;
    return !window.quitRequested() && !world.quitRequested();
}

int runWindowed(const Options& o, Session& s, const std::string& assetRoot) {
    int code = 0;
    auto run = WindowedRun::start(o, s, assetRoot, code);
    if (!run) return code;
    while (run->tick()) {
    }
    return run->exitCode();
}
