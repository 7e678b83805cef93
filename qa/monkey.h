#pragma once
// The monkey: random play for hours, `hexhouse --headless --monkey --seed N --seconds S`. It touches
// anywhere, walks and looks with the joystick and drags, presses every on-screen button it finds (any
// active Button of the interface, whatever the scene), types keys (Tab switches the controls' mode, Escape,
// E, G, ...), moves and clicks the mouse, pushes a game controller's sticks and buttons, changes the
// picture's size, and so goes through the menus into the house and back. Every choice comes from a
// generator of its own seeded by --seed, and everything it does goes through the engine's input part or
// console commands, so the run is recorded like a player's (--record, docs/replays.md) and replays to the
// same state. After every frame it checks the invariants of qa/invariants.h and stops at the first broken
// one with a report and the command that replays the run.
#include <cstdint>
#include <optional>
#include <string>

namespace hex {
class Console;
class World;
} // namespace hex

// How long the monkey plays, where, and with what (the command line's --seed, --fixed-dt, --seconds,
// --frames, --scene and --ads).
struct MonkeyOptions {
    std::uint64_t seed = 0;
    double dt = 1.0 / 60.0;
    std::optional<double> seconds;
    std::optional<int> frames;
    std::string scene;
    std::string ads; // named in its first line
};

// The advert mode of a monkey run without --ads: every failure mode comes up across seeds.
std::string monkeyAdsMode(unsigned long long seed);

// Runs the monkey until --seconds of frame time (or --frames) have gone; returns the exit code (1 when an
// invariant broke). `replayCommand` is printed with the report.
int runMonkey(const MonkeyOptions& o, hex::World& world, hex::Console& console,
              const std::string& replayCommand);
