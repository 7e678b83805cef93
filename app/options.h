#pragma once
// The command line of the hexhouse executable.
#include <optional>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    std::string script;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<unsigned long long> seed;
    std::optional<double> fixedDt;
    std::string scene = "Menu";
    std::string assets;            // the asset folder; found by itself when empty
    std::string screenshot;        // write a PNG of the picture and exit
    double screenshotAt = 1.0;     // seconds after the start
    std::string ads = "ok";        // how the local advert service behaves: ok, no-fill, offline, slow
    std::string settings;          // the player's settings file; windowed runs use the XDG place without it
    bool screenshotAtGiven = false;
    std::string stateFile;         // written on SIGUSR1: what the window shows, for tests from outside
    bool help = false;
};

// Parses argv; on a bad option returns false with a message naming it.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usageText();
