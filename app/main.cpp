// hexhouse: the game. Windowed play by default; --headless runs it without window, GPU or sound device,
// for scripts and tests.
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/session.h"
#include "engine/core/log.h"

int runWindowed(const Options& o, Session& s);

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
    Session s;
    if (!startSession(o, findAssetRoot(o.assets, argv[0]), s)) return 1;
    if (o.headless) return runHeadless(o, s);
    return runWindowed(o, s);
}
