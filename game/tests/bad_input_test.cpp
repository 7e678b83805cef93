// Bad input never crashes the game: a broken house file is refused with a message, and the console takes
// any line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/console.h"
#include "engine/core/world.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, which the size check in the test below
// catches.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(BadInput, BrokenHouseCopiesAreRefused) {
    const std::string house = readFile(fs::path(HEX_ASSET_DIR) / "scenes" / "Game.json");
    ASSERT_GT(house.size(), 1000u);
    const fs::path file = fs::temp_directory_path() / "hex-broken-house.json";
    // A fixed seed gives the same damage on every run. All cases draw from this one generator, so
    // a new case or another round changes the damage done by those after it.
    std::mt19937 random(7);
    struct Damage {
        const char* what;
        std::string (*apply)(const std::string&, std::mt19937&);
    };
    // The cut keeps from none to all but one of the characters, so it always differs from the
    // house. The other three search from a random point in the first half.
    const Damage damages[] = {
        {"cut short", [](const std::string& s, std::mt19937& r) { return s.substr(0, r() % s.size()); }},
        {"a number made a word",
         [](const std::string& s, std::mt19937& r) {
             std::string t = s;
             auto at = t.find("\"size\": [", r() % (t.size() / 2));
             // The searched text is nine characters long, so this replaces the first character
             // after the bracket.
             if (at != std::string::npos) t.replace(at + 9, 1, "\"big\", ");
             return t;
         }},
        {"a reference to nowhere",
         [](const std::string& s, std::mt19937& r) {
             std::string t = s;
             auto at = t.find("\"@", r() % (t.size() / 2));
             // Goes in right after the quote and the at sign: "@Player" would become
             // "@Nowhere/Player".
             if (at != std::string::npos) t.insert(at + 2, "Nowhere/");
             return t;
         }},
        {"an unknown class",
         [](const std::string& s, std::mt19937& r) {
             std::string t = s;
             auto at = t.find("\"class\": \"", r() % (t.size() / 2));
             if (at != std::string::npos) t.insert(at + 10, "Not");
             return t;
         }},
    };
    for (const Damage& d : damages) {
        for (int round = 0; round < 5; ++round) {
            const std::string broken = d.apply(house, random);
            // A search that found nothing returns the house unharmed, which would load without
            // errors and fail the test for no reason.
            if (broken == house) continue;
            // The unnamed stream closes at the end of this statement, so the whole text is on disk
            // before the world reads it.
            std::ofstream(file) << broken;
            hex::World w(hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false});
            auto errors = w.loadSceneFile(file, "Game");
            EXPECT_FALSE(errors.empty()) << d.what;
            for (const auto& e : errors)
                EXPECT_NE(e.find("hex-broken-house.json"), std::string::npos) << e;
            w.advanceFrames(2); // the world goes on with what it had
        }
    }
    fs::remove(file);
}

TEST(BadInput, TheConsoleTakesAnyLine) {
    hex::World w(hex::WorldOptions{.assetRoot = HEX_ASSET_DIR, .echoLog = false});
    ASSERT_TRUE(w.loadSceneNow("Game").empty());
    hex::Console console(w);
    // Some lines are cut off, some name nothing, and some carry numbers that can't be used, such
    // as 5e9 frames, which is more than 32 bits hold.
    const char* lines[] = {"",
                           "   ",
                           "\"",
                           "set",
                           "set Player",
                           "set Player.",
                           "set .x 1",
                           "get :.",
                           "call @:.",
                           "expect",
                           "expect Player.Speed",
                           "expect Player.Speed ==",
                           "expect log",
                           "move Player 1",
                           "move Player a b c",
                           "frames 1e99",
                           "frames 5e9",
                           "seconds nan",
                           "seconds 1e12",
                           "timescale -1",
                           "timescale nan",
                           "fixed-dt nan",
                           "seed inf",
                           "seed 1.5",
                           "load \"",
                           "show @",
                           "set Player.Move \"@Player\"",
                           "set Player.CameraHolder 3",
                           "call Player.Shift now",
                           "get \"Hammer \":Taking.TakeHammer",
                           "rotate @Player 1 2",
                           "fixed-dt 0",
                           "seed -4"};
    // All lines go to the same console and world, so each one also runs after whatever the lines
    // before it left behind.
    for (const char* l : lines) {
        hex::CommandResult r = console.execute(l);
        // Empty lines and lines of spaces may be accepted or refused; every other line must be
        // refused. A refusal of either kind needs a message.
        if (std::string(l).find_first_not_of(' ') != std::string::npos) {
            EXPECT_FALSE(r.ok) << "\"" << l << "\"";
        }
        if (!r.ok) {
            EXPECT_FALSE(r.error.empty()) << l;
        }
    }
    // The world must still step after the whole list.
    w.advanceFrames(2);
}

} // namespace
