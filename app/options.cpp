#include "app/options.h"

#include <cmath>
#include <filesystem>

#include "engine/ads/ads.h"
#include "engine/core/value.h"
#include "engine/core/world.h"
#include "engine/render/image_file.h"

const char* usageText() {
    return "usage: hexhouse [--headless] [--scene NAME] [--script FILE] [--frames N] [--seconds S]\n"
           "                [--seed N] [--fixed-dt S] [--screenshot FILE.png|.jpg|.bmp [--at SECONDS]]\n"
           "                [--assets DIR] [--state FILE] [--ads=ok|no-fill|offline|slow] [--settings FILE]\n"
           "                [--record FILE] [--hash-every N] [--state-dump FILE] [--strict]\n"
           "                [--autoplay [--difficulty baby|normal|hard] [--goal escape|lose] [--time-limit S]\n"
           "                            [--shop eye,item|eye|item|none]]\n"
           "       hexhouse --replay FILE [--hash-every N] [--state-dump FILE] [--assets DIR] [--invariants]\n"
           "       hexhouse --headless --monkey --seed N --seconds S [--ads=MODE] [--fixed-dt S] [--record FILE]\n"
           "Without --scene the game starts in the menu. --headless runs without window, GPU or sound device.\n"
           "--ads makes the local advert service fail as a real one can; --settings names the file of the\n"
           "player's brightness and volume (windowed runs use ~/.config/hexhouse/settings.json without it,\n"
           "headless runs none). --record writes the seed and every input of the run; --replay plays it back\n"
           "headless and prints the state hash every N frames (--hash-every) and at the end (docs/replays.md).\n"
           "--strict refuses a first scene that loads with warnings (a reference left empty, a list too short).\n"
           "--monkey plays at random and checks the game's invariants after every frame (docs/reliability.md);\n"
           "--invariants checks them in a replay.\n"
           "--autoplay plays the game by itself from the menu (--seed fixes the key set and the layout) and ends with\n"
           "one summary line; it exits 0 only when its goal was reached (docs/house.md, \"Autoplay\").\n";
}

namespace {

// Whether two paths name one file: the same file on the disk, or (one not there yet) the same place.
bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ea, eb;
    // Two outputs to /dev/null (or any device) spoil no file.
    if (fs::exists(a, ea) && !fs::is_regular_file(a, ea)) return false;
    if (fs::equivalent(a, b, ea)) return true;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ea), ea).lexically_normal();
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, eb), eb).lexically_normal();
    return !ea && !eb && pa == pb;
}

// Two of the files a run reads or writes that are one file: what the run writes would go over what it
// reads, or two outputs over each other (--replay X --state-dump X would leave X a dump).
std::string sharedFileProblem(const Options& o) {
    struct File {
        const char* option;
        const std::string* name;
        bool written;
    };
    const File files[] = {{"--replay", &o.replay, false},      {"--script", &o.script, false},
                          {"--settings", &o.settings, true},   {"--record", &o.record, true},
                          {"--state-dump", &o.stateDump, true}, {"--screenshot", &o.screenshot, true},
                          {"--state", &o.stateFile, true}};
    for (std::size_t i = 0; i < std::size(files); ++i)
        for (std::size_t j = i + 1; j < std::size(files); ++j) {
            const File &a = files[i], &b = files[j];
            if (a.name->empty() || b.name->empty() || (!a.written && !b.written) || !sameFile(*a.name, *b.name)) continue;
            return std::string(a.option) + " and " + b.option + " name the same file (" + *b.name + "): " +
                   (a.written && b.written ? "both would write it" : "the run would write over what it reads");
        }
    return {};
}

} // namespace

bool parseOptions(const std::vector<std::string>& given, Options& o, std::string& error) {
    // --name=value is the same as --name value.
    std::vector<std::string> args;
    for (const std::string& a : given) {
        const std::size_t eq = a.find('=');
        if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
            args.push_back(a.substr(0, eq));
            args.push_back(a.substr(eq + 1));
        } else {
            args.push_back(a);
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto numeric = [&](double& out, double min, bool whole) -> bool {
            std::string v;
            if (!value(v)) return false;
            if (!hex::parseFiniteNumber(v, out) || out < min || (whole && out != std::floor(out))) {
                error = a + " wants " + (whole ? "a whole number" : "a number") + " (" + hex::Value(min).toString() +
                        " or more), not \"" + v + "\"";
                return false;
            }
            return true;
        };
        double d = 0;
        if (a.rfind("--", 0) == 0) o.given.insert(a);
        if (a == "--headless") o.headless = true;
        else if (a == "--monkey") o.monkey = true;
        else if (a == "--strict") o.strict = true;
        else if (a == "--invariants") o.invariants = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--assets") { if (!value(o.assets)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--state") { if (!value(o.stateFile)) return false; }
        else if (a == "--settings") { if (!value(o.settings)) return false; }
        else if (a == "--record") { if (!value(o.record)) return false; }
        else if (a == "--replay") { if (!value(o.replay)) return false; }
        else if (a == "--state-dump") { if (!value(o.stateDump)) return false; }
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--difficulty") {
            if (!value(o.difficulty)) return false;
            if (o.difficulty != "baby" && o.difficulty != "normal" && o.difficulty != "hard") {
                error = "--difficulty wants baby, normal or hard, not \"" + o.difficulty + "\"";
                return false;
            }
        }
        else if (a == "--goal") {
            if (!value(o.goal)) return false;
            if (o.goal != "escape" && o.goal != "lose") {
                error = "--goal wants escape or lose, not \"" + o.goal + "\"";
                return false;
            }
        }
        else if (a == "--shop") {
            if (!value(o.shop)) return false;
            if (o.shop != "none" && o.shop != "eye" && o.shop != "item" && o.shop != "eye,item" && o.shop != "item,eye") {
                error = "--shop wants eye,item, eye, item or none, not \"" + o.shop + "\"";
                return false;
            }
        }
        else if (a == "--time-limit") {
            if (!numeric(d, 0, false)) return false;
            o.timeLimit = d;
        }
        else if (a == "--hash-every") {
            if (!numeric(d, 1, true)) return false;
            if (d > 2e9) {
                error = "--hash-every: at most every 2000000000 frames";
                return false;
            }
            o.hashEvery = int(d);
        }
        else if (a == "--ads") {
            if (!value(o.ads)) return false;
            hex::AdsMode mode;
            if (!hex::parseAdsMode(o.ads, mode)) {
                error = "--ads wants ok, no-fill, offline or slow, not \"" + o.ads + "\"";
                return false;
            }
        }
        else if (a == "--frames") {
            if (!numeric(d, 0, true)) return false;
            if (d > double(hex::kMostRunFrames)) {
                error = "--frames: at most " + std::to_string(hex::kMostRunFrames) + " frames";
                return false;
            }
            o.frames = int(d);
        }
        else if (a == "--seconds") {
            if (!numeric(d, 0, false)) return false;
            if (d > 1e7) {
                error = "--seconds: at most 10000000 seconds";
                return false;
            }
            o.seconds = d;
        } else if (a == "--seed") {
            if (!numeric(d, 0, true)) return false;
            if (d > 9e18) {
                error = "--seed: at most 9000000000000000000";
                return false;
            }
            o.seed = static_cast<unsigned long long>(d);
        }
        else if (a == "--at") {
            if (!numeric(d, 0, false)) return false;
            o.screenshotAt = d;
            o.screenshotAtGiven = true;
        }
        else if (a == "--fixed-dt") {
            if (!numeric(d, 0, false)) return false;
            if (d <= 0 || d > 1) {
                error = "--fixed-dt: a frame lasts more than 0 and at most 1 second";
                return false;
            }
            o.fixedDt = d;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.seconds) {
        // The seconds are run in frames, no more of them than --frames takes.
        const double frameTime = o.fixedDt.value_or(1.0 / 60.0);
        const double frames = std::ceil(*o.seconds / frameTime - 1e-9);
        if (frames > double(hex::kMostRunFrames)) {
            error = "--seconds: at most " + std::to_string(hex::kMostRunFrames) + " frames (" + hex::Value(*o.seconds).toString() +
                    " s in frames of " + hex::Value(frameTime).toString() + " s are " + hex::Value(frames).toString() + ")";
            return false;
        }
    }
    if (o.screenshotAtGiven && o.screenshot.empty()) {
        error = "--at says when to take the picture of --screenshot FILE, which is missing";
        return false;
    }
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window: leave out --headless (use xvfb-run where no display exists)";
        return false;
    }
    if (!o.screenshot.empty()) {
        error = hex::imageFormatProblem(o.screenshot);
        if (!error.empty()) return false;
    }
    if (o.headless && !o.stateFile.empty()) {
        error = "--state tells what a window shows: leave out --headless";
        return false;
    }
    for (const auto& [name, file] : {std::pair<const char*, const std::string*>{"--record", &o.record},
                                     {"--replay", &o.replay}, {"--state-dump", &o.stateDump}})
        if (o.given.count(name) && file->empty()) {
            error = std::string(name) + " needs a file";
            return false;
        }
    error = sharedFileProblem(o);
    if (!error.empty()) return false;
    if (o.monkey) {
        // The monkey plays by itself, headless, for as long as it is told.
        for (const char* other : {"--script", "--screenshot", "--state", "--replay", "--autoplay"})
            if (o.given.count(other)) {
                error = std::string("--monkey plays by itself: leave out ") + other;
                return false;
            }
        if (!o.seconds && !o.frames) {
            error = "--monkey needs --seconds S (or --frames N): how long it plays";
            return false;
        }
        o.headless = true;
    }
    if (o.invariants && o.replay.empty()) {
        error = "--invariants checks a replay (--replay FILE); the monkey checks them by itself";
        return false;
    }
    for (const char* bot : {"--difficulty", "--goal", "--time-limit", "--shop"})
        if (o.given.count(bot) && !o.autoplay) {
            error = std::string(bot) + " tells the bot how to play: add --autoplay";
            return false;
        }
    if (o.autoplay && (o.given.count("--script") || o.given.count("--scene"))) {
        error = "--autoplay starts from the menu and plays by itself: leave out --script and --scene";
        return false;
    }
    if (!o.replay.empty()) {
        // A replay runs what the recording holds, headless, and nothing else.
        for (const char* other : {"--scene", "--script", "--frames", "--seconds", "--seed", "--fixed-dt", "--ads",
                                  "--settings", "--screenshot", "--at", "--state", "--record", "--autoplay",
                                  "--difficulty", "--goal", "--time-limit", "--shop", "--monkey"})
            if (o.given.count(other)) {
                error = std::string("--replay plays the recorded run as it was: leave out ") + other;
                return false;
            }
        o.headless = true;
    }
    return true;
}
