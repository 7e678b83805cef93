// hexhouse in a browser page. The page (index.html) turns its address's options into the command line
// (?autoplay=1&seed=12 is --autoplay --seed 12), mounts the settings folder from IndexedDB and preloads the
// assets; here the windowed game runs as the browser's tick (main returns, the runtime stays), and the page
// may ask the console questions through hexQuery. A headless run (?headless=1, with a script or the bot)
// runs to its end inside main, as natively, and prints what the native build prints.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/replay.h"
#include "app/session.h"
#include "app/windowed.h"
#include "engine/core/log.h"
#include "engine/platform/browser.h"
#include "qa/autoplay.h"

namespace {

struct Page {
    Options o;
    RunWatch watch{o}; // --hash-every, --record: as natively
    Session s;
    std::unique_ptr<WindowedRun> run;
    std::string answer; // hexQuery's last answer, kept until the next question
    bool firstFrame = true;
};
Page* page = nullptr;

// The page learns how the game ended (the bot's summary is printed before) and shows it.
void ended(int code) {
    std::cout.flush();
    EM_ASM(
        {
            if (Module.onGameEnd) Module.onGameEnd($0);
        },
        code);
}

void tick(void* arg) {
    auto* p = static_cast<Page*>(arg);
    const bool going = p->run->tick();
    if (p->firstFrame) {
        p->firstFrame = false;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    if (going) return;
    emscripten_cancel_main_loop();
    ended(p->watch.finish(p->run->exitCode()));
}

} // namespace

// The console's answer to one command, as its window or a --state file shows it ("error: ..." when it
// failed); the page calls it as Module.hexQuery(command).
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexQuery(const char* command) {
    if (!page || !page->s.console) return "error: the game has not started";
    const hex::CommandResult r = page->s.console->execute(command ? command : "");
    page->answer = r.ok ? r.output : "error: " + r.error;
    return page->answer.c_str();
}

int main(int argc, char** argv) {
    page = new Page; // lives as long as the page: the browser calls the tick after main has returned
    Options& o = page->o;
    std::string error;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), o, error)) {
        std::cerr << "hexhouse: " << hex::escapeControls(error) << "\n";
        ended(2);
        return 2;
    }
    const std::string assetRoot = findAssetRoot(o.assets, argv[0]);
    if (!startSession(o, assetRoot, page->s, page->watch.active() ? &page->watch : nullptr)) {
        ended(1);
        return 1;
    }
    if (o.headless) {
        const int code = page->watch.finish(
            o.autoplay ? runAutoplayHeadless(botOptions(o), *page->s.world, *page->s.console, assetRoot)
                       : runHeadless(o, page->s));
        ended(code);
        return code;
    }
    // The menu's links open in a new tab of this browser.
    hex::setWebPageLauncher([](const std::string& address, std::string&) {
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
        return true;
    });
    int code = 0;
    page->run = WindowedRun::start(o, page->s, assetRoot, code);
    if (!page->run) {
        code = page->watch.finish(code);
        ended(code);
        return code;
    }
    // Each of the browser's frames (requestAnimationFrame), from after main has returned.
    emscripten_set_main_loop_arg(tick, page, 0, false);
    return 0;
}
