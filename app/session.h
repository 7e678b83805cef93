#pragma once
// Setting up a world for the game: the asset folder, the first scene, the console's extra commands.
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/console.h"
#include "engine/core/world.h"
#include "qa/autoplay.h"

// The assets folder: --assets, else $HEXHOUSE_ASSETS, else next to the executable's build folder, else the
// source tree's (built in).
std::string findAssetRoot(const std::string& fromOptions, const char* argv0);

class RunWatch;

struct Session {
    std::unique_ptr<hex::World> world;
    std::unique_ptr<hex::Console> console;
};

// Makes the world and loads the first scene; returns false after printing the load errors. A watch (a
// recording, state hashes) is given the run from its very start.
bool startSession(const Options& o, const std::string& assetRoot, Session& s, RunWatch* watch = nullptr);

// Runs the script (if any) and the frames or seconds asked for; returns the process exit code.
int runHeadless(const Options& o, Session& s);

// How the bot plays, from the options that tell it.
BotOptions botOptions(const Options& o);
