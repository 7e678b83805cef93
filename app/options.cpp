/*
 * Turns the command line into an Options and refuses combinations that make no sense together. The
 * table kOptions drives both halves: parseOptions looks each argument up there and lets the row
 * set its field, and usageText prints the same rows. Parsing runs in two passes, first the options
 * one by one, then the checks between them, so the order on the command line does not matter to
 * those checks. Many of them read Options::given rather than the values, because a default such as
 * the scene "Menu" looks the same as a value the player typed. The first problem stops the parse
 * with a message, and the Options is then only partly filled.
 */
#include "app/options.h"

#include <cmath>
#include <filesystem>

#include "engine/ads/ads.h"
#include "engine/core/value.h"
#include "engine/core/world.h"
#include "engine/render/image_file.h"

namespace {

// Whether two paths name one file: the same file on the disk, or (one not there yet) the same place.
bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // One error code for each path, so that the last line can tell whether both were resolved. The
    // calls taking them report failure there instead of throwing.
    std::error_code ea, eb;
    // Two outputs to /dev/null (or any device) spoil no file.
    if (fs::exists(a, ea) && !fs::is_regular_file(a, ea)) return false;
    // For files that exist this also finds one file under two names through links, which comparing
    // the text would miss.
    if (fs::equivalent(a, b, ea)) return true;
    // weakly_canonical resolves the part of the path that exists and keeps the rest as text, so
    // out/../x and x compare equal before x is made. The path is made absolute first, to give a
    // relative name a fixed start.
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ea), ea).lexically_normal();
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, eb), eb).lexically_normal();
    // A path that could not be resolved counts as a different file, so such a failure does not
    // refuse the run.
    return !ea && !eb && pa == pb;
}

// Two of the files a run reads or writes that are one file: what the run writes would go over what it
// reads, or two outputs over each other (--replay X --state-dump X would leave X a dump).
std::string sharedFileProblem(const Options& o) {
    // Points into the Options instead of copying; the table lives no longer than the call.
    struct File {
        const char* option;
        const std::string* name;
        bool written;
    };
    // A new option that names a file to read or write needs a row here too, or a clash with it
    // goes unnoticed.
    const File files[] = {{"--replay", &o.replay, false},       {"--script", &o.script, false},
                          {"--settings", &o.settings, true},    {"--record", &o.record, true},
                          {"--state-dump", &o.stateDump, true}, {"--screenshot", &o.screenshot, true},
                          {"--state", &o.stateFile, true}};
    // j starts after i, so each pair is looked at once and no file is compared with itself.
    for (std::size_t i = 0; i < std::size(files); ++i)
        for (std::size_t j = i + 1; j < std::size(files); ++j) {
            const File &a = files[i], &b = files[j];
            // An empty name means the option is not in use. Two files that are only read may be
            // the same one, so at least one of the pair must be written; the disk is asked last.
            if (a.name->empty() || b.name->empty() || (!a.written && !b.written) ||
                !sameFile(*a.name, *b.name))
                continue;
            return std::string(a.option) + " and " + b.option + " name the same file (" + *b.name + "): " +
                   (a.written && b.written ? "both would write it"
                                           : "the run would write over what it reads");
        }
    return {};
}

} // namespace

namespace {

// An option's value, as its handler gets it: the option's name for the messages, and the text after it.
struct Given {
    // Both are references, valid only while the handler runs; a handler that keeps the text must
    // copy it.
    const std::string& option;
    const std::string& text;
};

// A number of the option: finite, at least `min`, whole when asked; "" or why not.
std::string readNumber(const Given& g, double& out, double min, bool whole) {
    // `out` may already hold the refused number when this returns a message, so callers must not
    // use it after an error. With `whole`, 2.5 is refused because its floor is 2.
    if (!hex::parseFiniteNumber(g.text, out) || out < min || (whole && out != std::floor(out)))
        return g.option + " wants " + (whole ? "a whole number" : "a number") + " (" +
               hex::Value(min).toString() + " or more), not \"" + g.text + "\"";
    return {};
}

// One of the words the option takes; `wants` names them for the message.
std::string readWord(const Given& g, std::string& out, std::initializer_list<std::string_view> words,
                     const char* wants) {
    // Stored before it is checked: after a refusal the field holds the bad word, which does no
    // harm because parseOptions stops there.
    out = g.text;
    for (std::string_view w : words)
        if (g.text == w) return {};
    return g.option + " wants " + wants + ", not \"" + g.text + "\"";
}

// A whole or decimal number of at least `min` and at most `most` (`past` says so beyond it).
template <class T>
std::string readUpTo(const Given& g, T& out, double min, bool whole, double most, const std::string& past) {
    // Read as a double and compared with `most` before the conversion to T, because converting a
    // double that does not fit an integer type is undefined. So --frames 1e300 ends in the `past`
    // message and never reaches T(d).
    double d = 0;
    if (std::string e = readNumber(g, d, min, whole); !e.empty()) return e;
    if (d > most) return past;
    out = T(d);
    return {};
}

// The command line's options, one row each: the name, its argument (none for a switch), what it does (the
// usage's line), and what it sets: a switch, a text kept as given, or a reader of its own ("" or why the
// value is refused). A new option is one row here; the README's list of them is checked against this one
// (app.readme_options).
struct Option {
    // Each row sets exactly one of onOff, text and read. parseOptions tries them in that order and
    // calls read without a check, so a row with none of them would call a null pointer. An empty
    // argument marks a switch, which takes no value.
    std::string_view name;
    std::string_view argument;
    std::string_view help;
    bool Options::*onOff = nullptr;
    std::string Options::*text = nullptr;
    std::string (*read)(Options& o, const Given& g) = nullptr;
};

// clang-format off
const Option kOptions[] = {
    {"--headless", "", "no window, GPU or sound device; with no --frames, --seconds or --script it runs until the game quits or Ctrl+C", &Options::headless},
    {"--scene", "NAME", "the first scene (without it the game starts in the menu)", nullptr, &Options::scene},
    {"--script", "FILE", "runs the console commands of the file (docs/console.md); the exit code is 1 when one failed", nullptr, &Options::script},
    {"--frames", "N", "runs N frames", nullptr, nullptr, [](Options& o, const Given& g) {
         // emplace() makes the optional hold 0 before the text is read, so after a refusal it is
         // set but meaningless.
         return readUpTo(g, o.frames.emplace(), 0, true, double(hex::kMostRunFrames), "--frames: at most " + std::to_string(hex::kMostRunFrames) + " frames"); }},
    {"--seconds", "S", "runs S seconds of frames", nullptr, nullptr, [](Options& o, const Given& g) {
         return readUpTo(g, o.seconds.emplace(), 0, false, 1e7, "--seconds: at most 10000000 seconds"); }},
    {"--seed", "N", "the seed of the world's random draws (the key set, the layout, the witch), the bot's and the monkey's", nullptr, nullptr, [](Options& o, const Given& g) {
         return readUpTo(g, o.seed.emplace(), 0, true, 9e18, "--seed: at most 9000000000000000000"); }},
    {"--fixed-dt", "S", "every frame lasts S seconds (0 < S <= 1) instead of the clock's time", nullptr, nullptr, [](Options& o, const Given& g) {
         // readUpTo's lower bound is inclusive and lets 0 through; the next line refuses it. The
         // --seconds check further down divides by this value.
         std::string e = readUpTo(g, o.fixedDt.emplace(), 0, false, 1, "--fixed-dt: a frame lasts more than 0 and at most 1 second");
         return e.empty() && *o.fixedDt <= 0 ? "--fixed-dt: a frame lasts more than 0 and at most 1 second" : e; }},
    {"--screenshot", "FILE", "writes a picture of the window (.png, .jpg or .bmp, by the name) and exits", nullptr, &Options::screenshot},
    {"--at", "SECONDS", "when --screenshot takes its picture (1 s after the start without it)", nullptr, nullptr, [](Options& o, const Given& g) {
         // Kept apart from the time itself, since screenshotAt has a default and cannot show
         // whether --at was given.
         o.screenshotAtGiven = true;
         return readNumber(g, o.screenshotAt, 0, false); }},
    {"--assets", "DIR", "the asset folder (found by itself without it)", nullptr, &Options::assets},
    {"--state", "FILE", "written on SIGUSR1: what the window shows, for tests outside the game (docs/console.md)", nullptr, &Options::stateFile},
    {"--ads", "ok|no-fill|offline|slow", "how the local advert service behaves: it fails as a real one can (docs/ads.md)", nullptr, nullptr, [](Options& o, const Given& g) {
         // The text is what is kept. The parsed mode is thrown away; it serves only to refuse a
         // wrong word here, before anything starts.
         o.ads = g.text;
         hex::AdsMode mode;
         return hex::parseAdsMode(o.ads, mode) ? std::string() : "--ads wants ok, no-fill, offline or slow, not \"" + o.ads + "\""; }},
    {"--settings", "FILE", "the player's brightness, volume and captions (windowed runs keep them in ~/.config/hexhouse/settings.json without it, headless runs none)", nullptr, &Options::settings},
    {"--record", "FILE", "keeps the seed, the options that matter and every input of the run, for --replay (docs/replays.md)", nullptr, &Options::record},
    {"--replay", "FILE", "plays a recording back headless, frame for frame; exits 1 when its state went another way", nullptr, &Options::replay},
    {"--hash-every", "N", "prints the state hash every N frames and at the end, in live runs and replays", nullptr, nullptr, [](Options& o, const Given& g) {
         // The least is 1 because the frame count is divided by this number to find the frames to
         // hash. The most, 2000000000, still fits an int.
         return readUpTo(g, o.hashEvery.emplace(), 1, true, 2e9, "--hash-every: at most every 2000000000 frames"); }},
    {"--state-dump", "FILE", "writes the state the hashes read, to find where two runs part", nullptr, &Options::stateDump},
    {"--strict", "", "refuses a first scene that loads with warnings (a reference left empty, a list too short)", &Options::strict},
    {"--monkey", "", "plays at random, headless, and checks the game's invariants after every frame (docs/reliability.md)", &Options::monkey},
    {"--invariants", "", "checks the monkey's invariants after every frame of a --replay", &Options::invariants},
    {"--autoplay", "", "the bot plays from the menu through the player's input and ends with one summary line; exit code 0 only when its goal was reached (docs/house.md, \"Autoplay\")", &Options::autoplay},
    {"--difficulty", "baby|normal|hard", "what the bot chooses in the menu", nullptr, nullptr, [](Options& o, const Given& g) {
         return readWord(g, o.difficulty, {"baby", "normal", "hard"}, "baby, normal or hard"); }},
    {"--goal", "escape|lose", "the bot's goal: escape, or let the witch take every day", nullptr, nullptr, [](Options& o, const Given& g) {
         return readWord(g, o.goal, {"escape", "lose"}, "escape or lose"); }},
    {"--time-limit", "SECONDS", "the seconds of game time before the bot gives up", nullptr, nullptr, [](Options& o, const Given& g) {
         return readNumber(g, o.timeLimit, 0, false); }},
    {"--shop", "eye,item|eye|item|none", "what the bot buys: the eye warning, the special item's spot", nullptr, nullptr, [](Options& o, const Given& g) {
         // Both orders of the pair are accepted and kept as typed, so whoever reads o.shop must
         // expect either one.
         return readWord(g, o.shop, {"none", "eye", "item", "eye,item", "item,eye"}, "eye,item, eye, item or none"); }},
    {"--help", "", "prints this (also -h)", &Options::help},
};
// clang-format on

const Option* optionNamed(std::string_view name) {
    // Only this spelling has a single dash. It is not added to Options::given, which takes names
    // starting with two.
    if (name == "-h") name = "--help";
    for (const Option& option : kOptions)
        if (option.name == name) return &option;
    // A stray word that belongs to no option ends here too, so it is reported as an unknown
    // option.
    return nullptr;
}

} // namespace

std::string usageText() {
    // Built from the table at each call, so a new row appears in the usage without a change here.
    std::string text = "usage: hexhouse [OPTION]...   (--replay FILE plays a recording; --monkey and "
                       "--autoplay play by themselves)\n";
    for (const Option& option : kOptions) {
        std::string usage = "  " + std::string(option.name);
        if (!option.argument.empty())
            usage += (option.name == "--ads" ? "=" : " ") + std::string(option.argument);
        // The help starts at this column. "  --headless" has 12 characters and gets 22 spaces; a
        // usage of 34 or more would leave no gap, so its help goes on the next line, indented to
        // the same column.
        constexpr std::size_t kColumn = 34;
        text += usage +
                (usage.size() < kColumn ? std::string(kColumn - usage.size(), ' ')
                                        : "\n" + std::string(kColumn, ' ')) +
                std::string(option.help) + "\n";
    }
    return text;
}

// `error` must be empty on entry: the loop takes any text in it as a refusal by the option just
// read.
bool parseOptions(const std::vector<std::string>& given, Options& o, std::string& error) {
    // --name=value is the same as --name value.
    std::vector<std::string> args;
    for (const std::string& a : given) {
        const std::size_t eq = a.find('=');
        // Only arguments starting with two dashes are split, and at the first equals sign, so
        // --record=a=b names the file a=b. A switch written --headless=yes leaves "yes" as an
        // argument of its own, which is then refused.
        if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
            args.push_back(a.substr(0, eq));
            args.push_back(a.substr(eq + 1));
        } else {
            args.push_back(a);
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Keeps the name as typed, for the checks below that ask whether an option was named at
        // all.
        if (a.rfind("--", 0) == 0) o.given.insert(a);
        const Option* option = optionNamed(a);
        if (!option) {
            error = "unknown option " + a;
            return false;
        }
        // Static because Given holds a reference: a temporary empty string would be gone by the
        // time the handler reads it.
        static const std::string none;
        if (!option->argument.empty() && i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // The next argument is the value whatever it looks like, even with leading dashes. i moves
        // only for options that take one, and the test above guarantees it exists.
        const Given value{a, option->argument.empty() ? none : args[++i]};
        // An option given twice is simply set again, so the last value wins.
        if (option->onOff)
            o.*option->onOff = true;
        else if (option->text)
            o.*option->text = value.text;
        else
            error = option->read(o, value);
        if (!error.empty()) return false;
    }
    if (o.seconds) {
        // The seconds are run in frames, no more of them than --frames takes.
        const double frameTime = o.fixedDt.value_or(1.0 / 60.0);
        // The small amount taken off before rounding up keeps a quotient that lands a hair over
        // 600 from becoming 601 frames. 10 s at 1/60 s gives 600; 10.01 s gives 601.
        const double frames = std::ceil(*o.seconds / frameTime - 1e-9);
        // Compared as doubles, since the count may not fit an int: 1e7 s in frames of 1e-6 s are
        // 1e13.
        if (frames > double(hex::kMostRunFrames)) {
            error = "--seconds: at most " + std::to_string(hex::kMostRunFrames) + " frames (" +
                    hex::Value(*o.seconds).toString() + " s in frames of " +
                    hex::Value(frameTime).toString() + " s are " + hex::Value(frames).toString() + ")";
            return false;
        }
    }
    if (o.screenshotAtGiven && o.screenshot.empty()) {
        error = "--at says when to take the picture of --screenshot FILE, which is missing";
        return false;
    }
    // Here headless is still only what the command line said. --monkey and --replay switch it on
    // further down, after their own checks, so that their users get the message that names those
    // options.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window: leave out --headless (use xvfb-run where no display exists)";
        return false;
    }
    // Checked from the name now, so that a wrong ending fails before the run and not when the
    // picture is due.
    if (!o.screenshot.empty()) {
        error = hex::imageFormatProblem(o.screenshot);
        if (!error.empty()) return false;
    }
    if (o.headless && !o.stateFile.empty()) {
        error = "--state tells what a window shows: leave out --headless";
        return false;
    }
    // --record= passes the loop with an empty text, and an empty name elsewhere means the option
    // was not given: --replay= would quietly start a normal game.
    for (const auto& [name, file] : {std::pair<const char*, const std::string*>{"--record", &o.record},
                                     {"--replay", &o.replay},
                                     {"--state-dump", &o.stateDump}})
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
        // Either limit will do, and both may be given. Without one the run would have no end of
        // its own.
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
    // Asked of `given`, since difficulty and goal have defaults that would look like a choice.
    for (const char* bot : {"--difficulty", "--goal", "--time-limit", "--shop"})
        if (o.given.count(bot) && !o.autoplay) {
            error = std::string(bot) + " tells the bot how to play: add --autoplay";
            return false;
        }
    // Even --scene Menu is refused, although it names the default.
    if (o.autoplay && (o.given.count("--script") || o.given.count("--scene"))) {
        error = "--autoplay starts from the menu and plays by itself: leave out --script and --scene";
        return false;
    }
    // Scene, seed, advert mode and settings come from the recording, so a second source for them
    // is refused. What remains allowed chooses the asset folder or checks and prints more, such as
    // --hash-every, --state-dump and --invariants.
    if (!o.replay.empty()) {
        // A replay runs what the recording holds, headless, and nothing else.
        for (const char* other :
             {"--scene", "--script", "--frames", "--seconds", "--seed", "--fixed-dt", "--ads", "--settings",
              "--screenshot", "--at", "--state", "--record", "--autoplay", "--difficulty", "--goal",
              "--time-limit", "--shop", "--monkey"})
            if (o.given.count(other)) {
                error = std::string("--replay plays the recorded run as it was: leave out ") + other;
                return false;
            }
        o.headless = true;
    }
    return true;
}
