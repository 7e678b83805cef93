// hexhouse: the game. Windowed play by default; --headless runs it without window, GPU or sound device,
// for scripts and tests.
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/session.h"
#include "engine/core/log.h"

int runWindowed(const Options& o, Session& s, const std::string& assetRoot);

// Exit codes: 2 for a bad command line, with the usage on stderr; 0 for --help, with the usage on
// stdout; 1 when the session does not start; otherwise whatever the run returns.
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
    Session s;
    // Declared after the session and so destroyed before it, which lets the watch refer to the
    // session until its own end.
    RunWatch watch(o);
    if (!startSession(o, assetRoot, s, watch.active() ? &watch : nullptr)) return 1;
    if (o.autoplay && o.headless) return watch.finish(runAutoplayHeadless(o, s, assetRoot));
    return watch.finish(o.headless ? runHeadless(o, s) : runWindowed(o, s, assetRoot));
}
