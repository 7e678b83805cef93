#pragma once
// The command line of the hexhouse executable.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct Options {
    bool headless = false;
    std::string script;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<unsigned long long> seed;
    std::optional<double> fixedDt;
    std::string scene = "Menu";
    std::string assets;        // the asset folder; found by itself when empty
    std::string screenshot;    // write a PNG of the picture and exit
    double screenshotAt = 1.0; // seconds after the start
    std::string ads = "ok";    // how the local advert service behaves: ok, no-fill, offline, slow
    std::string settings;      // the player's settings file; windowed runs use the XDG place without it
    bool screenshotAtGiven = false;
    std::string stateFile;           // written on SIGUSR1: what the window shows, for tests from outside
    std::string record;              // --record FILE: the seed and every input of the run, for --replay
    std::string replay;              // --replay FILE: plays a recording back headless
    std::optional<int> hashEvery;    // print the state hash every N frames (and at the end)
    std::string stateDump;           // write the hashed state as text at each hash
    bool strict = false;             // --strict: the first scene's load warnings refuse it like errors
    bool monkey = false;             // --monkey: random play with the invariants checked after every frame
    bool invariants = false;         // --invariants (with --replay): the monkey's checks after every frame
    bool autoplay = false;           // --autoplay: the bot plays (qa/autoplay.h)
    std::string difficulty = "baby"; // the bot's choice in the menu: baby, normal or hard
    std::string goal = "escape";     // escape, or lose: let the witch take every day
    double timeLimit = 0;            // seconds of game time before the bot gives up; 0: none
    // What the bot buys in the shop: "eye" (the eye warning), "item" (the special item's spot on the blood
    // table), both ("eye,item") or "none"; empty: both where the witch hunts and the goal is to escape.
    std::string shop;
    bool help = false;
    std::set<std::string> given; // the options named on the command line
    // The player's settings to start from instead of the file's (a replay's, from its recording).
    std::vector<std::pair<std::string, double>> presetSettings;
};

// Parses argv; on a bad option returns false with a message naming it.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// The usage: every option with its argument and what it does, one a line.
std::string usageText();
