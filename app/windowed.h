#pragma once
// Windowed play as a frame loop the caller turns: the window, the renderer, sound, input and the testers'
// tools around the world's frames, held on the heap so that a browser (which calls a tick each frame and
// gives back control in between) can drive it as well as the native loop does.
//
//   int code = 0;
//   auto run = WindowedRun::start(options, session, assetRoot, code); // nullptr: over already (code says)
//   while (run && run->tick()) {}                                      // one frame each
//   code = run ? run->exitCode() : code;
#include <memory>
#include <string>

#include "app/options.h"

struct Session;
namespace hex {
class Console;
}

class WindowedRun {
  public:
    // Opens the window, starts the renderer and the tools and runs --script; nullptr with `code` set when
    // that fails or the script quits.
    static std::unique_ptr<WindowedRun> start(const Options& o, Session& s, const std::string& assetRoot,
                                              int& code);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // One frame: events, the bot, the world's frame (which draws), the requests from outside. Returns false
    // once the run is over (the window closed, the game quit, the frames or picture asked for done).
    bool tick();
    int exitCode() const { return code_; }
    // The console the testers' tools type into (a browser page's queries go there too).
    hex::Console& console();

  private:
    struct State;
    explicit WindowedRun(std::unique_ptr<State> s);
    std::unique_ptr<State> s_;
    int code_ = 0;
};

// The native loop: start, tick until over.
int runWindowed(const Options& o, Session& s, const std::string& assetRoot);
